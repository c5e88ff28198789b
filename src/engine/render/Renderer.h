#pragma once
// Base of everything the cameras draw (MeshRenderer, ParticleSystem): its materials, shadow
// flags and per-renderer property overrides. While enabled and active it is on the list the
// scene renderer walks each frame.
#include <memory>
#include <vector>

#include "engine/core/Bounds.h"
#include "engine/render/Material.h"
#include "engine/render/MaterialPropertyBlock.h"
#include "engine/scene/Behaviour.h"
#include "engine/scene/UpdateSleepers.h"

namespace engine {

class Camera;
struct DrawItem;

class Renderer : public Behaviour {
public:
    ~Renderer() override;

    // One material per submesh; a submesh past the end uses the last material.
    const std::vector<std::shared_ptr<Material>>& sharedMaterials() const { return _materials; }
    void sharedMaterials(std::vector<std::shared_ptr<Material>> m) { _materials = std::move(m); }
    std::shared_ptr<Material> sharedMaterial() const { return _materials.empty() ? nullptr : _materials[0]; }
    void sharedMaterial(std::shared_ptr<Material> m);
    // This renderer's own copy of its first material, made on first use (changing it
    // changes no other renderer).
    Material* material();

    bool castShadows() const { return _castShadows; }
    void castShadows(bool v) { _castShadows = v; }
    bool receiveShadows() const { return _receiveShadows; }
    void receiveShadows(bool v) { _receiveShadows = v; }

    void SetPropertyBlock(const MaterialPropertyBlock& block) { _block = block; }
    void GetPropertyBlock(MaterialPropertyBlock& out) const { out = _block; }
    const MaterialPropertyBlock* propertyBlock() const { return _block.isEmpty() ? nullptr : &_block; }

    // World-space bounds, for culling.
    virtual Bounds bounds() const = 0;
    // Adds what this renderer draws for the camera.
    virtual void Collect(const Camera& camera, std::vector<DrawItem>& out) = 0;
    // Drawn by some camera in the last frame.
    bool isVisible() const { return _visibleFrame >= 0 && _visibleFrame + 1 >= lastRenderedFrame; }
    std::optional<bool> seenLastFrame() const override { return isVisible(); }
    bool WakeWhenSeen(Component* sleeper) override;
    // Drawn in `frame`: wakes whoever asked to hear of it.
    void MarkVisible(long long frame) {
        _visibleFrame = frame;
        if (!_seenSleepers.empty()) _seenSleepers.WakeAll();
    }
    static inline long long lastRenderedFrame = 0;

    void OnEnable() override;
    void OnDisable() override;
    // Enabled renderers of every scene, in the order they were enabled. A renderer disabled
    // while the list is walked leaves a null in its place until the next call.
    static const std::vector<Renderer*>& all();

    // Authored values behind the accessors (public for registration).
    std::vector<std::shared_ptr<Material>> _materials;
    bool _castShadows = true;
    bool _receiveShadows = true;

protected:
    bool _ownsFirstMaterial = false;
    MaterialPropertyBlock _block;
    long long _visibleFrame = -1;

private:
    void Unregister();
    int _registryIndex = -1;  // slot in the enabled list, -1 while not on it
    UpdateSleepers _seenSleepers;
};

}  // namespace engine
