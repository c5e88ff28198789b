/*
 * Shares one weakly held ball among all callers: SetBall replaces it, and Is measures from
 * wherever it is now.
 */
#include "game/ball/FarFromBall.h"

#include "engine/core/Ref.h"
#include "engine/scene/Transform.h"

namespace com::quivo::game {

namespace {
engine::Ref<engine::Transform>& Ball() {
    static engine::Ref<engine::Transform> ball;
    return ball;
}
}  // namespace

void FarFromBall::SetBall(engine::Transform* ball) { Ball() = ball; }

bool FarFromBall::Is(engine::Vector3 position) {
    const engine::Transform* ball = Ball().get();
    // Squared lengths avoid a square root; exactly 420 units still counts as near.
    return ball && (position - ball->position()).sqrMagnitude() > kReach * kReach;
}

}  // namespace com::quivo::game
