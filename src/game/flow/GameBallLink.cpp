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

void GameBallLink::RestartAnimations(bool useCameraFirsRotation) {
    AutoAnimation::RestartAll(level(), useCameraFirsRotation);
}

bool GameBallLink::IsAnimatedObstacle(engine::GameObject* object) {
    return AutoAnimation::IsAnimatedObstacle(object);
}

void GameBallLink::ShowInfoMenuUI(int id) { game.ShowInfoMenuUI(id); }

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
