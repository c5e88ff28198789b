#pragma once
// Drives a hinged door or pendulum with the joint's motor: it swings with a slowly rising
// speed towards one limit, stops 1° short of it, pauses, and swings back.
#include "engine/core/Quaternion.h"
#include "engine/core/Ref.h"
#include "engine/scene/Behaviour.h"

namespace engine {
class HingeJoint;
}

namespace com::quivo::game {

class HingeJointAnimator : public engine::Behaviour {
public:
    engine::Ref<engine::HingeJoint> hinge;
    bool useMotor = true;          // not consulted: the motor is always on
    float motorVelocity = 200.0f;  // degrees/s
    float motorForce = 200.0f;
    bool useLimits = true;                          // without limits the animator does nothing after start
    float limitsMin = -180.0f, limitsMax = 180.0f;  // degrees
    bool waitForSecondsFirst = true;  // pause at both ends, else only before the starting direction
    float waitForSeconds = 0.5f;
    float waitTimer = 0.0f;
    engine::Quaternion firstRotation = engine::Quaternion::identity();
    int dir = 1;
    bool firstStep = false;
    bool waiting = false;
    int waitDir = 1;
    float velocity = 0.0f;
    bool restingFar = false;  // put to sleep out of the ball's reach (FarFromBall)

    void Awake() override;
    void Start() override;
    void FixedUpdate() override;
    void OnDisable() override;

private:
    void StopMotor(bool wait);
};

}  // namespace com::quivo::game
