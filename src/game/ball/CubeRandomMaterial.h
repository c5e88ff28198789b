#pragma once
// A finish cube that takes a random pair of the current theme's cube materials: one for the
// big cube, its partner for the small cubes around it.
#include "engine/core/Ref.h"
#include "engine/scene/Behaviour.h"

namespace engine {
class Transform;
}

namespace com::quivo::game {

class CubeRandomMaterial : public engine::Behaviour {
public:
    bool useRandomMaterials = true;
    engine::Ref<engine::Transform> smallCupesParent;  // parent of the small cubes

    void Start() override;
};

}  // namespace com::quivo::game
