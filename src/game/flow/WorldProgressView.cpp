/*
 * Splits a 0-based progress index into a world number and a place within that world, and shows
 * both. OnEnable passes in the level manager's current id, or 0 when there is no manager.
 */
#include "game/flow/WorldProgressView.h"

#include <algorithm>
#include <string>

#include "engine/reflect/TypeRegistry.h"
#include "engine/scene/Transform.h"
#include "engine/ui/Text.h"
#include "game/flow/LevelManager.h"
#include "game/presentation/Localization.h"

namespace com::quivo::game {

void WorldProgressView::Show(int levelId) {
    // A negative index counts as 0. Index 6 gives world 1, shown as 2, and step 2: the first two
    // children are marked passed and the third current.
    levelId = std::max(levelId, 0);
    const int world = levelId / LEVELS_PER_WORLD;
    const int step = levelId % LEVELS_PER_WORLD;
    if (worldText) worldText->text(Localization::Format("world_n", std::to_string(world + 1)));
    if (!steps) return;
    engine::Transform* row = steps->transform();
    for (int i = 0; i < row->childCount(); ++i) {
        engine::Transform* level = row->GetChild(i);
        // The childCount checks let a step object have fewer than two markers.
        if (level->childCount() > 0) level->GetChild(0)->gameObject()->SetActive(i < step);
        if (level->childCount() > 1) level->GetChild(1)->gameObject()->SetActive(i == step);
    }
}

void WorldProgressView::OnEnable() {
    LevelManager* levels = LevelManager::Instance();
    Show(levels ? levels->levelId() : 0);
}

CIRRUS_REFLECT(WorldProgressView) {
    t.Field("worldText", &WorldProgressView::worldText).Field("steps", &WorldProgressView::steps);
}

}  // namespace com::quivo::game
