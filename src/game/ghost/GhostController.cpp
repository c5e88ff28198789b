#include "game/ghost/GhostController.h"

#include "engine/reflect/TypeRegistry.h"

namespace com::quivo::game {

CIRRUS_REFLECT(GhostPosition) {
    t.Field("wpId", &GhostPosition::wpId)
        .Field("wpDistance", &GhostPosition::wpDistance)
        .Field("ballPosition", &GhostPosition::ballPosition);
}

CIRRUS_REFLECT(GhostController) {
    t.Field("ghostPositionMovingBall", &GhostController::ghostPositionMovingBall)
        .Field("ghostBallCount", &GhostController::ghostBallCount);
}

}  // namespace com::quivo::game
