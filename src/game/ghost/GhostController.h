#pragma once
// GhostController: the ghost race of a race level (component on the level object). Ranks
// the player against the ghost balls; the level-complete payout reads the player's final
// rank from ghostPositionMovingBall.ballPosition.
#include "engine/scene/Behaviour.h"
#include "game/ghost/GhostPosition.h"

namespace com::quivo::game {

class GhostController : public engine::Behaviour {
public:
    GhostPosition ghostPositionMovingBall;  // the player's standing
    int ghostBallCount = 2;                 // number of ghosts
};

}  // namespace com::quivo::game
