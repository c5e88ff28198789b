#include "engine/render/Renderer.h"

#include <algorithm>

namespace engine {

namespace {
std::vector<Renderer*>& Registry() {
    static std::vector<Renderer*> list;
    return list;
}
}  // namespace

Renderer::~Renderer() { std::erase(Registry(), this); }

void Renderer::sharedMaterial(std::shared_ptr<Material> m) {
    if (_materials.empty())
        _materials.push_back(std::move(m));
    else
        _materials[0] = std::move(m);
    _ownsFirstMaterial = false;
}

Material* Renderer::material() {
    if (_materials.empty()) _materials.push_back(std::make_shared<Material>());
    if (!_materials[0]) _materials[0] = std::make_shared<Material>();
    if (!_ownsFirstMaterial) {
        auto copy = std::make_shared<Material>(*_materials[0]);
        copy->name = _materials[0]->name + " (Instance)";
        _materials[0] = std::move(copy);
        _ownsFirstMaterial = true;
    }
    return _materials[0].get();
}

void Renderer::OnEnable() { Registry().push_back(this); }

void Renderer::OnDisable() { std::erase(Registry(), this); }

const std::vector<Renderer*>& Renderer::all() { return Registry(); }

}  // namespace engine

#include "engine/reflect/TypeRegistry.h"

namespace engine {

CIRRUS_REFLECT(Renderer) {
    t.Field("materials", &Renderer::_materials)
        .Field("castShadows", &Renderer::_castShadows)
        .Field("receiveShadows", &Renderer::_receiveShadows);
}

}  // namespace engine
