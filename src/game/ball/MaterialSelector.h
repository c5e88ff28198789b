#pragma once
// Switches a renderer between authored materials from an event (Select(index)); indices out
// of range are ignored.
#include <memory>
#include <vector>

#include "engine/core/Ref.h"
#include "engine/scene/Behaviour.h"

namespace engine {
class Material;
class MeshRenderer;
}  // namespace engine

namespace com::quivo::game {

class MaterialSelector : public engine::Behaviour {
public:
    std::vector<std::shared_ptr<engine::Material>> materials;
    engine::Ref<engine::MeshRenderer> meshRenderer;

    void Select(int index);
};

}  // namespace com::quivo::game
