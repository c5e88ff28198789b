/*
 * Registers the marker component with reflection; it has no fields to list.
 */
#include "game/foundation/BareWorld.h"

#include "engine/reflect/TypeRegistry.h"

namespace com::quivo::game {

CIRRUS_REFLECT(BareWorld) {}

}  // namespace com::quivo::game
