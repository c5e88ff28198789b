#pragma once
// What the ball needs from the game around it: the level being played, its checkpoint
// zones and animated obstacles, and the notice shown when a checkpoint is reached. The game
// manager implements it for real play; the sandbox and the tests bring small
// implementations of their own. MovingBall works without one (no level, no feedback).
#include "game/flow/LevelType.h"

namespace engine {
class GameObject;
}

namespace com::quivo::game {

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
    virtual void RestartAnimations(bool useCameraFirsRotation) = 0;
    // True when the object carries an animated obstacle (contacts with it push back less).
    virtual bool IsAnimatedObstacle(engine::GameObject* object) = 0;
    // Shows info notice `id` on the playing screen (2: a checkpoint was reached).
    virtual void ShowInfoMenuUI(int id) = 0;
};

}  // namespace com::quivo::game
