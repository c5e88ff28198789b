#pragma once
// BallPlayDriver: runs the ball the way the game manager does in play, for scenes without
// one (the sandbox, tests, benchmarks): at creation Awaked, at start Restart(true) at the
// checkpoint and Started; each fixed step InputDriver then FixedUpdated; after each frame
// LateUpdated. The game manager takes over this job in the full game.
#include <functional>

#include "engine/core/Ref.h"
#include "engine/scene/Behaviour.h"

namespace com::quivo::game {

class MovingBall;

class BallPlayDriver : public engine::Behaviour {
public:
    // The ball to drive; when empty, the MovingBall on this object.
    engine::Ref<MovingBall> movingBall;
    // Skips the input driver (as on levels where the finish rolls the ball on its own).
    bool skipInput = false;
    // Called at the start of each fixed step, before the ball's own step, with the state the
    // last simulation step and its contacts left (telemetry, tests). May be empty.
    std::function<void(MovingBall&)> onStep;
    // Called after the input driver and before the motion model (the steering input of
    // this step is in place). May be empty.
    std::function<void(MovingBall&)> afterInput;
    // Called after the ball's own step, before the simulation step. May be empty.
    std::function<void(MovingBall&)> afterStep;

    void Awake() override;
    void Start() override;
    void FixedUpdate() override;
    void LateUpdate() override;

private:
    MovingBall* target();
};

}  // namespace com::quivo::game
