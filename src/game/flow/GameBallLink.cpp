/*
 * Passes the requests of the ball and the level's zones on to the GameManager that owns this link,
 * keeping no state besides the reference to it. Most calls go straight through; the rest look up a
 * component on the object handed in or supply the current level. The search for the start
 * checkpoint, a GameManager method, is also defined here and is what the link's own
 * FirstCheckPoint returns.
 */
#include "game/flow/GameBallLink.h"

#include "engine/scene/GameObject.h"
#include "game/ball/AutoAnimation.h"
#include "game/ball/DetectionZone.h"
#include "game/flow/GameManager.h"

namespace com::quivo::game {

engine::GameObject* GameBallLink::level() { return game.level ? game.level->gameObject() : nullptr; }

LevelType GameBallLink::levelType() { return game.levelType; }

engine::GameObject* GameBallLink::FirstCheckPoint() { return game.FirstCheckPoint(); }

void GameBallLink::PortalCheckPointReset(engine::GameObject* checkPoint) {
    if (!checkPoint) return;
    if (auto* zone = checkPoint->GetComponent<DetectionZone>()) zone->PortalCheckPointReset();
}

// Without a level, level() is null and RestartAll receives that null.
void GameBallLink::RestartAnimations(bool useCameraFirstRotation) {
    AutoAnimation::RestartAll(level(), useCameraFirstRotation);
}

bool GameBallLink::IsAnimatedObstacle(engine::GameObject* object) {
    return AutoAnimation::IsAnimatedObstacle(object);
}

void GameBallLink::ShowInfoMenuUI(int id) { game.ShowInfoMenuUI(id); }

// Null when the manager has no ball, so callers have to test it.
MovingBall* GameBallLink::ball() { return game.movingBall.get(); }
void GameBallLink::SetBallScaleBig(float radius) { game.SetBallScaleBig(radius); }
void GameBallLink::SetBallScaleSmall(float radius) { game.SetBallScaleSmall(radius); }
void GameBallLink::SetBallScaleBigAdd(float radius) { game.SetBallScaleBigAdd(radius); }
void GameBallLink::SetBallScaleSmallAdd(float radius) { game.SetBallScaleSmallAdd(radius); }
void GameBallLink::RestartEvent() { game.RestartEvent(); }
void GameBallLink::Restart(RewardCoin* rewardCoin) { game.Restart(rewardCoin); }
void GameBallLink::CheckPoint(engine::GameObject* go) { game.CheckPoint(go); }
void GameBallLink::CoinsAddManegerOrUI(int coin, bool ui, bool skins) {
    game.CoinsAddManegerOrUI(coin, ui, skins);
}
void GameBallLink::AddKey() { game.AddKey(); }
void GameBallLink::AddBall() { game.AddBall(); }
void GameBallLink::AddPortal() { game.AddPortal(); }
void GameBallLink::GameComplete(float time, int superBonusRewardMultiply) {
    game.GameComplete(time);
    game.superBonusRewardMultiply = superBonusRewardMultiply;
}
void GameBallLink::BreakCamera(engine::Transform* target) { game.BreakCamera(target); }
void GameBallLink::HealthUp() { game.HealthUp(); }
void GameBallLink::HealthDown() { game.HealthDown(); }

// The loop can't stop at the first plain checkpoint, because a zone marked as first may still
// follow. With a plain zone A before a marked zone B, B is returned; with plain zones A and C
// only, A is. A reference set on the level itself skips the search.
engine::GameObject* GameManager::FirstCheckPoint() {
    if (!level) return nullptr;
    if (level->checkPointFirst) return level->checkPointFirst.get();
    DetectionZone* any = nullptr;
    for (DetectionZone* zone : level->gameObject()->GetComponentsInChildren<DetectionZone>()) {
        if (zone->checkPointFirst) return zone->gameObject();
        if (!any && zone->checkPoint) any = zone;
    }
    return any ? any->gameObject() : nullptr;
}

}  // namespace com::quivo::game
