// GhostController: the race standings. Every tenth frame each racer is placed against the
// way points (the one it is heading for and its distance to it) and ranked.
#include <limits>

#include "engine/scene/Transform.h"
#include "game/ball/MovingBall.h"
#include "game/ball/WayPoint.h"
#include "game/flow/GameManager.h"
#include "game/ghost/GhostBall.h"
#include "game/ghost/GhostController.h"

namespace com::quivo::game {

void GhostController::SetStanding(GhostPosition& standing, engine::Vector3 p) const {
    const WayPoint* best = waypoints.front().get();
    float bestD = std::numeric_limits<float>::infinity();
    const std::size_t n = waypoints.size();
    for (std::size_t i = 0; i < n; ++i) {
        const engine::Vector3 w = waypoints[i]->position();
        const float d = (w - p).magnitude();
        if (d >= bestD) continue;
        // A way point counts only while the racer has not passed it: it is still farther
        // from the next one than this one is.
        bool ahead = i + 1 == n;
        if (!ahead) {
            const engine::Vector3 next = waypoints[i + 1]->position();
            ahead = (next - w).magnitude() < (next - p).magnitude();
        }
        if (ahead) {
            best = waypoints[i].get();
            bestD = d;
        }
    }
    standing.wpId = best->id;
    standing.wpDistance = bestD;
}

bool GhostController::IsAhead(const GhostPosition& q, const GhostPosition& r) {
    return r.wpId < q.wpId || (r.wpId == q.wpId && r.wpDistance > q.wpDistance);
}

void GhostController::GhostPositionsUpdate() {
    if (waypoints.empty()) return;
    GameManager* game = GameManager::Instance();
    if (game && game->isGameComplete()) return;
    const bool rank = ghostFrameWaitCountPos == 0;
    ghostFrameWaitCountPos = (ghostFrameWaitCountPos + 1) % 10;
    if (!rank) return;

    for (auto& ghost : ghostBalls)
        if (ghost && ghost->positionGO) SetStanding(ghost->ghostPosition, ghost->positionGO->position());
    if (MovingBall* ball = movingBall()) SetStanding(ghostPositionMovingBall, ball->transform()->position());

    int player = 1;
    for (auto& ghost : ghostBalls)
        if (ghost && IsAhead(ghost->ghostPosition, ghostPositionMovingBall)) ++player;
    // A ghost's rank counts the ghosts ahead of it, and the player when the player is ahead
    // too, so no two racers share a rank unless they stand exactly level.
    for (auto& k : ghostBalls) {
        if (!k) continue;
        int l = 1;
        for (auto& m : ghostBalls)
            if (m && IsAhead(m->ghostPosition, k->ghostPosition)) ++l;
        if (l >= player) ++l;
        k->ghostPosition.ballPosition = l;
    }
    ghostPositionMovingBall.ballPosition = player;
}

}  // namespace com::quivo::game
