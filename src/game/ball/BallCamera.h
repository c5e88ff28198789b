#pragma once
// What the ball hands to, and reads from, its follow camera. The follow camera component
// implements this next to being a component; MovingBall finds it through its
// `smoothFollowCamera` reference. Without a camera every call is skipped.
#include "engine/core/Quaternion.h"

namespace engine {
class Transform;
}

namespace com::quivo::game {

class BallCamera {
public:
    virtual ~BallCamera() = default;

    // The camera is breaking away from the ball (the finish, a fall): forward drags stop.
    virtual bool breakCamera() const = 0;
    // After every frame: the ball's velocity relative to what carries it, its current speed
    // limit (units per second) and whether it touches ground.
    virtual void LateUpdated(engine::Vector3 velocity, float maxSpeed, bool onGround) = 0;
    // The ball was put at a checkpoint; useFirstRotation resets the camera's angle as well.
    virtual void Restart(engine::Vector3 position, engine::Quaternion rotation, bool useFirstRotation) = 0;
    virtual void BreakCamera(bool value, engine::Transform* target) = 0;
    // The ball is on a scripted ride, and past its approach onto the ride's path.
    virtual void splineAnimation(bool value) = 0;
    virtual void splineAnimationFirstOk(bool value) = 0;
};

}  // namespace com::quivo::game
