#pragma once
// Base of the collider components. A collider under a Rigidbody (on its object or a child)
// becomes a shape of that body; one without a Rigidbody is static geometry that follows its
// transform when something moves it. Trigger colliders report overlaps and push nothing.
// Disabling the component or its object takes the shape out of the world.
#include <memory>

#include "engine/core/Ref.h"
#include "engine/physics/PhysicMaterial.h"
#include "engine/physics/PhysicsBody.h"
#include "engine/scene/Behaviour.h"

namespace engine {

class PhysicsScene;
class Rigidbody;

class Collider : public Behaviour {
public:
    ~Collider() override;

    bool isTrigger() const { return _isTrigger; }
    void isTrigger(bool v);
    const std::shared_ptr<PhysicMaterial>& sharedMaterial() const { return _sharedMaterial; }
    void sharedMaterial(std::shared_ptr<PhysicMaterial> m);
    // The Rigidbody this collider moves with, or null for static geometry.
    Rigidbody* attachedRigidbody() const;

    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;

    // The shape in this collider's own frame, scaled by `scale`; false when there is nothing
    // to collide with (an empty mesh).
    virtual bool BuildShape(ShapeSettings& out, Vector3 scale) = 0;
    // Call after changing the shape's size, centre or mesh.
    void ShapeChanged();
    // Called each physics step: rebuild the shape if its source changed (a mesh collider's mesh).
    virtual void CheckShapeSource() {}

    // Serialised fields (authored names "isTrigger", "sharedMaterial").
    bool _isTrigger = false;
    std::shared_ptr<PhysicMaterial> _sharedMaterial;

private:
    friend class PhysicsScene;
    friend class Rigidbody;
    void Attach();
    void Detach();
    bool ShapeInFrameOf(const Transform* frame, ShapeSettings& out);
    void SyncOwnBody();

    std::shared_ptr<PhysicsScene> _physics;
    std::unique_ptr<PhysicsBody> _ownBody;  // static geometry, or a trigger riding a body
    Ref<Rigidbody> _rigidbody;              // the body this collider is attached to
    bool _inRigidbody = false;              // a shape of _rigidbody's own body
    Vector3 _syncedPosition, _syncedScale;
    Quaternion _syncedRotation;
    int _syncedLayer = 0;
    std::uint64_t _syncedChanges = ~std::uint64_t{0};  // Transform::changes() at the last sync
};

}  // namespace engine
