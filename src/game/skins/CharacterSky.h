#pragma once
// A sky skin: the sky material and, for the fixed looks of the extra level types, the
// level themes shown with it (the first one is used).
#include <memory>
#include <vector>

#include "game/presentation/LevelTheme.h"
#include "game/skins/Character.h"

namespace engine {
class Material;
}

namespace com::quivo::game {

class CharacterSky : public Character {
public:
    std::shared_ptr<engine::Material> material;  // "asset:skies/Sky_<id>"; shared
    std::vector<LevelTheme> levelThemes;         // empty for the ordinary skies
};

}  // namespace com::quivo::game
