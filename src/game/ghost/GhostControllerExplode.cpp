// GhostController: the player ball blown up by a bullet. It bursts, comes back at its
// checkpoint a second later and blinks for `time` seconds, during which nothing can blow it
// up again.
#include "engine/core/Mathf.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Transform.h"
#include "engine/time/Time.h"
#include "engine/ui/Text.h"
#include "game/ball/ExplosionSoundType.h"
#include "game/ball/MovingBall.h"
#include "game/flow/GameManager.h"
#include "game/ghost/GhostController.h"

namespace com::quivo::game {

namespace {

void ShowLabel(engine::Text* text, bool visible) {
    if (text) text->gameObject()->SetActive(visible);
}

}  // namespace

engine::GameObject* GhostController::BallVisual() const {
    MovingBall* ball = movingBall();
    if (!ball || ball->transform()->childCount() < 2) return nullptr;
    return ball->transform()->GetChild(1)->gameObject();
}

void GhostController::ExplodeBall() {
    if (!enableCollision || !gameObject()->activeInHierarchy()) return;
    enableCollision = false;
    StopCoroutine(explodeRoutine);
    explodeRoutine = StartCoroutine(ExplodeRoutine());
}

engine::Routine GhostController::ExplodeRoutine() {
    MovingBall* ball = movingBall();
    ShowLabel(text.get(), false);
    if (explodeFx) {
        // The burst happens where the ball was hit.
        if (ball) explodeFx->position(ball->transform()->position());
        explodeFx->gameObject()->SetActive(true);
    }
    if (ball) ball->gameObject()->SetActive(false);
    PlayExplosionSound(ExplosionSoundType::Bomb, explodeFx ? explodeFx->gameObject() : gameObject());
    co_await engine::WaitForSeconds(1.0f);

    if (explodeFx) explodeFx->gameObject()->SetActive(false);
    ShowLabel(text.get(), true);
    if (GameManager* game = GameManager::Instance()) game->Restart(nullptr);

    while (timer < time) {
        timer += engine::Time::deltaTime();
        if (engine::GameObject* visual = BallVisual())
            visual->SetActive(engine::Mathf::PingPong(timer, 0.1f) >= 0.05f);
        co_await engine::NextFrame();
    }
    EndBlinking();
}

void GhostController::EndBlinking() {
    timer = 0.0f;
    if (engine::GameObject* visual = BallVisual()) visual->SetActive(true);
    enableCollision = true;
}

void GhostController::OnDisable() {
    // A level rebuilt mid-explosion must not leave the player's ball hidden or locked.
    if (enableCollision) return;
    StopCoroutine(explodeRoutine);
    explodeRoutine = {};
    if (explodeFx) explodeFx->gameObject()->SetActive(false);
    ShowLabel(text.get(), true);
    EndBlinking();
}

}  // namespace com::quivo::game
