#pragma once
// GhostPosition: the race standing of one racer (the player ball or a ghost).
namespace com::quivo::game {

struct GhostPosition {
    int wpId = 0;             // id of the waypoint the racer is heading for
    float wpDistance = 0.0f;  // distance to that waypoint
    int ballPosition = 1;     // rank, 1 = leader; a racer alone leads
};

}  // namespace com::quivo::game
