/*
 * Registers the authored list of level templates with the reflection system.
 */
#include "game/flow/LevelContainer.h"

#include "engine/reflect/TypeRegistry.h"

namespace com::quivo::game {

CIRRUS_REFLECT(LevelContainer) { t.Field("levels", &LevelContainer::levels); }

}  // namespace com::quivo::game
