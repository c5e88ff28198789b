/*
 * Spreads this object's children along z in random order. RandomPosition draws child indices
 * without repeats, and Slot turns the order of drawing into a depth.
 */
#include "game/ball/LevelFinishCubeRandomPosition.h"

#include <vector>

#include "engine/core/Random.h"
#include "engine/reflect/TypeRegistry.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Transform.h"

namespace com::quivo::game {

CIRRUS_REFLECT(LevelFinishCubeRandomPosition) {
    t.Field("positionRangeZ", &LevelFinishCubeRandomPosition::positionRangeZ)
        .Field("cubesParent", &LevelFinishCubeRandomPosition::cubesParent);
}

int LevelFinishCubeRandomPosition::Slot(int i) {
    static const int slots[] = {0, 6, 1, 5, 2, 4};
    // The seventh draw and any later one get the middle slot.
    return i < 6 ? slots[i] : 3;
}

void LevelFinishCubeRandomPosition::RandomPosition() {
    if (!cubesParent) return;
    const int n = cubesParent->transform()->childCount();
    engine::Transform* own = transform();
    std::vector<int> remaining;
    for (int i = 0; i < n; ++i) remaining.push_back(i);
    for (int i = 0; i < n; ++i) {
        const int pick = engine::Random::Range(0, static_cast<int>(remaining.size()));
        const int index = remaining[static_cast<size_t>(pick)];
        remaining.erase(remaining.begin() + pick);
        // cubesParent sets the number of draws but the cubes moved are this object's children; an
        // index beyond them uses up its slot.
        if (index >= own->childCount()) continue;
        engine::Transform* cube = own->GetChild(index);
        engine::Vector3 p = cube->localPosition();
        // With an offset of 0.25, slot 0 lies at -0.25, slot 3 at 0.5 and slot 6 at 1.25.
        p.z = static_cast<float>(Slot(i)) * 0.25f - positionRangeZ;
        cube->localPosition(p);
    }
}

}  // namespace com::quivo::game
