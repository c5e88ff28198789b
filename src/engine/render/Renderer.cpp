#include "engine/render/Renderer.h"

namespace engine {

namespace {
// Enabled renderers in the order they were enabled. A renderer leaving empties its slot
// (a coin picked up, a level taken down: no walk over thousands of others); the slots are
// closed up when the list is next read.
struct Registry {
    std::vector<Renderer*> slots;
    std::size_t holes = 0;
};
Registry& TheRegistry() {
    static Registry registry;
    return registry;
}
}  // namespace

void Renderer::Unregister() {
    if (_registryIndex < 0) return;
    Registry& r = TheRegistry();
    r.slots[static_cast<std::size_t>(_registryIndex)] = nullptr;
    ++r.holes;
    _registryIndex = -1;
}

Renderer::~Renderer() {
    Unregister();
    // Whoever slept until this was drawn may now have nothing left to wait for.
    _seenSleepers.WakeAll();
}

bool Renderer::WakeWhenSeen(Component* sleeper) {
    _seenSleepers.Add(sleeper);
    return true;
}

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

void Renderer::OnEnable() {
    if (_registryIndex >= 0) return;
    Registry& r = TheRegistry();
    _registryIndex = static_cast<int>(r.slots.size());
    r.slots.push_back(this);
}

void Renderer::OnDisable() { Unregister(); }

const std::vector<Renderer*>& Renderer::all() {
    Registry& r = TheRegistry();
    if (r.holes > 0) {
        std::size_t out = 0;
        for (Renderer* each : r.slots) {
            if (!each) continue;
            each->_registryIndex = static_cast<int>(out);
            r.slots[out++] = each;
        }
        r.slots.resize(out);
        r.holes = 0;
    }
    return r.slots;
}

}  // namespace engine

#include "engine/reflect/TypeRegistry.h"

namespace engine {

CIRRUS_REFLECT(Renderer) {
    t.Field("materials", &Renderer::_materials)
        .Field("castShadows", &Renderer::_castShadows)
        .Field("receiveShadows", &Renderer::_receiveShadows);
}

}  // namespace engine
