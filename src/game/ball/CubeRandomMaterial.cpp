/*
 * Picks one index at start and uses it in both theme lists, so the big cube and the small cubes
 * match.
 */
#include "game/ball/CubeRandomMaterial.h"

#include "engine/core/Random.h"
#include "engine/reflect/TypeRegistry.h"
#include "engine/render/Renderer.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Transform.h"
#include "game/presentation/LevelThemeManager.h"

namespace com::quivo::game {

CIRRUS_REFLECT(CubeRandomMaterial) {
    t.Field("useRandomMaterials", &CubeRandomMaterial::useRandomMaterials)
        .Field("smallCupesParent", &CubeRandomMaterial::smallCupesParent);
}

void CubeRandomMaterial::Start() {
    if (!useRandomMaterials) return;
    // Without a theme (the generator's proving ground) the cubes keep their own colours.
    LevelThemeManager* theme = LevelThemeManager::InstanceIfAny();
    if (!theme || theme->cubeMaterials1.empty()) return;
    // The result indexes the list unchecked, so this relies on Range leaving out its upper bound.
    const int i = engine::Random::Range(0, static_cast<int>(theme->cubeMaterials1.size()));
    if (auto* renderer = GetComponent<engine::Renderer>()) renderer->sharedMaterial(theme->cubeMaterials1[i]);
    // A theme whose second list is shorter can leave the small cubes as they are: index 4 with
    // four partners changes only the big cube.
    if (!smallCupesParent || i >= static_cast<int>(theme->cubeMaterials2.size())) return;
    engine::Transform* parent = smallCupesParent.get();
    for (int c = 0; c < parent->childCount(); ++c)
        if (auto* renderer = parent->GetChild(c)->gameObject()->GetComponent<engine::Renderer>())
            renderer->sharedMaterial(theme->cubeMaterials2[i]);
}

}  // namespace com::quivo::game
