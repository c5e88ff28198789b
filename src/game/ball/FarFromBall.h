#pragma once
// Work nobody can see waits: beyond the camera's far plane (410 units) and the fog's end
// (400) from the ball, a level's guns hold their fire and its doors stop swinging, so a
// long level costs each step what its part near the ball costs. Every shipped level lies
// within this reach of the ball wherever it rolls.
#include "engine/core/Vector.h"

namespace engine {
class Transform;
}

namespace com::quivo::game {

class FarFromBall {
public:
    static constexpr float kReach = 420.0f;

    // The ball in play (MovingBall sets itself when it wakes; held weakly).
    static void SetBall(engine::Transform* ball);
    // True when a ball is in play and `position` lies beyond kReach from it.
    static bool Is(engine::Vector3 position);
};

}  // namespace com::quivo::game
