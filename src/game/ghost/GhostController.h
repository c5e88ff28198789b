#pragma once
// GhostController: the ghost race of a race level (component on the level's root). When the
// level is built it creates the ghosts, each with another ball skin, another recorded run
// and another starting rank; from the first frame of play it replays them and ranks the
// player and the ghosts every tenth frame against the level's way points, and keeps every
// racer's rank label beside its ball facing the camera. A bullet that hits the player (via
// PoolManager::ExplodeBall) blows the ball up: back to the checkpoint, then three seconds
// of blinking during which it cannot blow up again. The payout reads the player's final
// rank from ghostPositionMovingBall.ballPosition.
//
// Files: GhostController.cpp (start, ghosts, per-frame update, labels),
// GhostControllerRanking.cpp (standings and ranks), GhostControllerExplode.cpp (the player's
// explosion and blinking).
#include <memory>
#include <vector>

#include "engine/core/Ref.h"
#include "engine/scene/Behaviour.h"
#include "engine/time/Routine.h"
#include "game/ghost/GhostPosition.h"
#include "game/ghost/GhostRecords.h"

class GhostBall;

namespace engine {
class GameObject;
class Prefab;
class Text;
class Transform;
}  // namespace engine

namespace com::quivo::game {

class MovingBall;
class WayPoint;

class GhostController : public engine::Behaviour {
public:
    // --- Authored ---
    std::shared_ptr<GhostRecords> ghostRecords;        // the level's runs
    std::shared_ptr<engine::Prefab> ghostBallPrefab;   // carries a GhostBall
    engine::Ref<engine::GameObject> ghostBallsParent;  // activated once the ghosts exist
    int ghostBallCount = 2;
    engine::Ref<engine::Text> text;  // the player's rank label
    engine::Ref<engine::Transform> textPosition;
    engine::Ref<engine::Transform> explodeFx;  // the player ball's explosion
    float time = 3.0f;                         // blinking after an explosion, seconds

    // --- Run-time state ---
    GhostPosition ghostPositionMovingBall;  // the player's standing
    std::vector<engine::Ref<GhostBall>> ghostBalls;
    std::vector<engine::Ref<WayPoint>> waypoints;  // the course, in hierarchy order
    int ghostFrameWaitCountPos = 0;                // 0 … 9; ranks are computed at 0
    bool isStart = false;                          // the race is running
    bool enableCollision = true;                   // the player ball may blow up
    float timer = 0.0f;                            // blinking time so far

    MovingBall* movingBall() const;

    void GhostStart();
    void CreateGhostBalls(int count);
    void GhostUpdate();
    void GhostPositionsUpdate();
    // The standing of a racer at p against the way points.
    void SetStanding(GhostPosition& standing, engine::Vector3 p) const;
    static bool IsAhead(const GhostPosition& q, const GhostPosition& r);
    void ExplodeBall();

    void Awake() override;
    void Start() override;
    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;
    void Update() override;
    void LateUpdate() override;

private:
    engine::Routine ExplodeRoutine();
    void EndBlinking();
    engine::GameObject* BallVisual() const;

    engine::Coroutine explodeRoutine;
};

}  // namespace com::quivo::game
