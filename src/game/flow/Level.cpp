/*
 * Exposes the four public fields of Level to the type registry, each under its C++ name.
 */
#include "game/flow/Level.h"

#include "engine/reflect/TypeRegistry.h"

namespace com::quivo::game {

CIRRUS_REFLECT(Level) {
    t.Field("levelId", &Level::levelId)
        .Field("levelType", &Level::levelType)
        .Field("checkPointFirst", &Level::checkPointFirst)
        .Field("groundAngle", &Level::groundAngle);
}

}  // namespace com::quivo::game
