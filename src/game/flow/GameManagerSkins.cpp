// GameManager: the skin panels, the carousels and the chest room put skins on the player's
// ball through here.
#include "game/ball/MovingBall.h"
#include "game/flow/GameManager.h"

namespace com::quivo::game {

void GameManager::SetBall(engine::GameObject* ball) {
    if (movingBall) movingBall->SetBall(ball);
}

void GameManager::SetTrail(engine::GameObject* trail) {
    if (movingBall) movingBall->SetTrail(trail);
}

}  // namespace com::quivo::game
