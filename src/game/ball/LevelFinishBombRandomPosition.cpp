/*
 * Shows a random selection of the bombs under bombsParent and scatters them at start. The
 * no-argument RandomPosition settles how many to show and draws them without repeats, then passes
 * each one to the overload that moves it.
 */
#include "game/ball/LevelFinishBombRandomPosition.h"

#include <vector>

#include "engine/core/Random.h"
#include "engine/reflect/TypeRegistry.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Transform.h"

namespace com::quivo::game {

CIRRUS_REFLECT(LevelFinishBombRandomPosition) {
    t.Field("positionRangeX", &LevelFinishBombRandomPosition::positionRangeX)
        .Field("positionRangeZ", &LevelFinishBombRandomPosition::positionRangeZ)
        .Field("bombsParent", &LevelFinishBombRandomPosition::bombsParent);
}

void LevelFinishBombRandomPosition::RandomPosition() {
    if (!bombsParent) return;
    engine::Transform* bombs = bombsParent->transform();
    const int n = bombs->childCount();
    engine::Transform* own = transform();
    for (int i = 0; i < n && i < own->childCount(); ++i) own->GetChild(i)->gameObject()->SetActive(false);
    // Up to seven bombs, the count is fixed: 4 gives 4, 7 gives 6. Above that it is random, from 6
    // up.
    const int count = n <= 7 ? std::min(6, n) : engine::Random::Range(6, n);
    std::vector<int> remaining;
    for (int i = 0; i < n; ++i) remaining.push_back(i);
    for (int k = 0; k < count && !remaining.empty(); ++k) {
        const int pick = engine::Random::Range(0, static_cast<int>(remaining.size()));
        engine::Transform* bomb = bombs->GetChild(remaining[static_cast<size_t>(pick)]);
        // Removing the drawn index keeps the same bomb from being picked twice.
        remaining.erase(remaining.begin() + pick);
        bomb->gameObject()->SetActive(true);
        RandomPosition(bomb);
    }
}

void LevelFinishBombRandomPosition::RandomPosition(engine::Transform* bomb) {
    engine::Vector3 p = bomb->localPosition();
    // x is shifted from its present value while z is replaced, so calling again moves x further
    // but not z.
    p.x += engine::Random::Range(-positionRangeX, positionRangeX);
    p.z = engine::Random::Range(-positionRangeZ, positionRangeZ);
    bomb->localPosition(p);
}

}  // namespace com::quivo::game
