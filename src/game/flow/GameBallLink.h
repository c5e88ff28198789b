#pragma once
// What the player ball and the level's zones ask of the game manager: the level being
// played, its start checkpoint, the portal reset at a checkpoint, the feedback when a
// checkpoint is reached (its notice; the ball plays the sound itself) and the zones' coins,
// keys, size changes, restarts and finish. Owned by GameManager, which hands it to its ball
// at creation and is the playing link while it lives.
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
    void RestartAnimations(bool useCameraFirstRotation) override;
    bool IsAnimatedObstacle(engine::GameObject* object) override;
    void ShowInfoMenuUI(int id) override;

    MovingBall* ball() override;
    void SetBallScaleBig(float radius) override;
    void SetBallScaleSmall(float radius) override;
    void SetBallScaleBigAdd(float radius) override;
    void SetBallScaleSmallAdd(float radius) override;
    void RestartEvent() override;
    void Restart(RewardCoin* rewardCoin) override;
    void CheckPoint(engine::GameObject* go) override;
    void CoinsAddManegerOrUI(int coin, bool ui, bool skins) override;
    void AddKey() override;
    void AddBall() override;
    void AddPortal() override;
    void GameComplete(float time, int superBonusRewardMultiply) override;
    void BreakCamera(engine::Transform* target) override;
    void HealthUp() override;
    void HealthDown() override;

private:
    GameManager& game;
};

}  // namespace com::quivo::game
