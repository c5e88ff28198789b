// GameManager: the skin panels, the carousels and the chest room put skins on the player's
// ball through here; the chest room hands back to the level flow here.
#include "game/ball/MovingBall.h"
#include "game/economy/KeyManager.h"
#include "game/flow/GameManager.h"

namespace com::quivo::game {

void GameManager::SetBall(engine::GameObject* ball) {
    if (movingBall) movingBall->SetBall(ball);
}

void GameManager::SetTrail(engine::GameObject* trail) {
    if (movingBall) movingBall->SetTrail(trail);
}

void GameManager::ChestRoomClosed() {
    if (KeyManager* keys = KeyManager::Instance()) keysCurrent(keys->keys());
    if (uiID == 55) SetMenuUI(5);
}

}  // namespace com::quivo::game
