#pragma once
// A triangle mesh collider for static and kinematic geometry (track platforms, moving
// obstacles). It collides with `sharedMesh`, or, while that is unset, with the mesh of the
// MeshFilter on the same object. The mesh is read when the collider is enabled or `sharedMesh`
// is set, and again
// whenever the mesh's version changes (a platform sweeping a new mesh); the object's scale is
// baked in. On a dynamic Rigidbody the mesh collides as the hull of its vertices.
#include <memory>

#include "engine/mesh/Mesh.h"
#include "engine/physics/Collider.h"

namespace engine {

class TriangleMeshShape;

class MeshCollider : public Collider {
public:
    const std::shared_ptr<Mesh>& sharedMesh() const { return _sharedMesh; }
    void sharedMesh(std::shared_ptr<Mesh> mesh);
    bool BuildShape(ShapeSettings& out, Vector3 scale) override;
    // Rebuilds when the mesh changed since the last build (called each physics step).
    void CheckMeshVersion();
    void CheckShapeSource() override { CheckMeshVersion(); }

    bool convex = false;  // authored; only the hull is used for dynamic bodies either way
    // Behind the accessors (public for registration: copies share the mesh).
    std::shared_ptr<Mesh> _sharedMesh;

private:
    std::shared_ptr<Mesh> Source() const;

    std::shared_ptr<Mesh> _source;  // what the built shape came from
    std::shared_ptr<TriangleMeshShape> _built;
    const Mesh* _builtFrom = nullptr;
    uint64_t _builtVersion = 0;
    Vector3 _builtScale;
};

}  // namespace engine
