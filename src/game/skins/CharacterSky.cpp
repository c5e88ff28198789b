/*
 * Registers the sky skin's material and level themes with the type registry, on top of what
 * Character registers.
 */
#include "game/skins/CharacterSky.h"

#include "engine/reflect/TypeRegistry.h"
#include "engine/render/Material.h"
#include "engine/render/Texture2D.h"
#include "engine/scene/GameObject.h"

namespace com::quivo::game {

CIRRUS_REFLECT(CharacterSky) {
    t.Base<Character>()
        .Field("material", &CharacterSky::material)
        .Field("levelThemes", &CharacterSky::levelThemes);
}

}  // namespace com::quivo::game
