#pragma once
// What the player ball asks of the game manager: the level being played, its start
// checkpoint, the portal reset at a checkpoint and the feedback when a checkpoint is
// reached (its notice; the ball plays the sound itself). Owned by GameManager, which hands it to its ball at
// creation.
#include "game/ball/BallGameLink.h"

namespace com::quivo::game {

class GameManager;

class GameBallLink : public BallGameLink {
public:
    explicit GameBallLink(GameManager& game) : game(game) {}

    engine::GameObject* level() override;
    LevelType levelType() override;
    engine::GameObject* FirstCheckPoint() override;
    void PortalCheckPointReset(engine::GameObject* checkPoint) override;
    void RestartAnimations(bool useCameraFirsRotation) override;
    bool IsAnimatedObstacle(engine::GameObject* object) override;
    void ShowInfoMenuUI(int id) override;

private:
    GameManager& game;
};

}  // namespace com::quivo::game
