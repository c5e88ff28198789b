#pragma once
// What the ball needs from the game around it: the level being played, its checkpoint
// zones and animated obstacles, the notice shown when a checkpoint is reached, and what the
// level's zones tell the game (coins, keys, checkpoints, the finish). The game manager
// implements it for real play; the sandbox and the tests bring small implementations of
// their own. MovingBall works without one (no level, no feedback).
#include "game/foundation/LevelType.h"

namespace engine {
class GameObject;
class Transform;
}  // namespace engine

namespace com::quivo::game {

class MovingBall;
class RewardCoin;

class BallGameLink {
public:
    virtual ~BallGameLink() = default;

    // Root object of the level instance being played, or null.
    virtual engine::GameObject* level() = 0;
    // The type of that level.
    virtual LevelType levelType() = 0;
    // The level's start checkpoint: among its active checkpoint zones in hierarchy order the
    // first marked as the level's first, else the first checkpoint at all; null if none.
    virtual engine::GameObject* FirstCheckPoint() = 0;
    // The ball restarts at this checkpoint within the level (portal rings reset there).
    virtual void PortalCheckPointReset(engine::GameObject* checkPoint) = 0;
    // Every active animated obstacle of the level starts over.
    virtual void RestartAnimations(bool useCameraFirstRotation) = 0;
    // True when the object carries an animated obstacle (contacts with it push back less).
    virtual bool IsAnimatedObstacle(engine::GameObject* object) = 0;
    // Shows info notice `id` on the playing screen (2: a checkpoint was reached).
    virtual void ShowInfoMenuUI(int id) = 0;

    // The link of the game being played (the game manager's), or null in a world without
    // the game flow (the sandbox, bare scene tests): the level's zones report through it.
    static BallGameLink* Playing() { return playing; }
    static void Playing(BallGameLink* link) { playing = link; }

    // What the zones report. The defaults do nothing: only the game flow keeps a score.
    virtual MovingBall* ball() { return nullptr; }
    virtual void SetBallScaleBig(float radius) {}
    virtual void SetBallScaleSmall(float radius) {}
    virtual void SetBallScaleBigAdd(float radius) {}
    virtual void SetBallScaleSmallAdd(float radius) {}
    virtual void RestartEvent() {}
    virtual void Restart(RewardCoin* rewardCoin) {}
    virtual void CheckPoint(engine::GameObject* go) {}
    virtual void CoinsAddManegerOrUI(int coin, bool ui, bool skins) {}
    virtual void AddKey() {}
    virtual void AddBall() {}
    virtual void AddPortal() {}
    virtual void GameComplete(float time, int superBonusRewardMultiply) {}
    virtual void BreakCamera(engine::Transform* target) {}
    virtual void HealthUp() {}
    virtual void HealthDown() {}

private:
    static inline BallGameLink* playing = nullptr;
};

}  // namespace com::quivo::game
