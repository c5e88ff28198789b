#pragma once
// LevelContainer: an authored list of level templates (for tools and authors browsing a
// set); the game itself finds its levels by path.
#include <vector>

#include "engine/core/Ref.h"
#include "engine/scene/Behaviour.h"
#include "game/flow/Level.h"

namespace com::quivo::game {

class LevelContainer : public engine::Behaviour {
public:
    std::vector<engine::Ref<Level>> levels;
};

}  // namespace com::quivo::game
