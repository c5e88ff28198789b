#include "game/ball/MaterialSelector.h"

#include "engine/reflect/TypeRegistry.h"
#include "engine/render/Material.h"
#include "engine/render/MeshRenderer.h"
#include "engine/scene/GameObject.h"

namespace com::quivo::game {

CIRRUS_REFLECT(MaterialSelector) {
    t.Field("materials", &MaterialSelector::materials)
        .Field("meshRenderer", &MaterialSelector::meshRenderer)
        .Method("Select", &MaterialSelector::Select);
}

void MaterialSelector::Select(int index) {
    if (!meshRenderer || index < 0 || index >= static_cast<int>(materials.size())) return;
    // The renderer's own material, so other props sharing the old one keep their look.
    meshRenderer->sharedMaterial(std::make_shared<engine::Material>(*materials[static_cast<size_t>(index)]));
}

}  // namespace com::quivo::game
