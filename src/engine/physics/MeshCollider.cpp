/*
 * Supplies a collider's triangle mesh shape, taken from its own mesh or else from the object's
 * MeshFilter. BuildShape gets the shape from a shared cache and records the mesh, version and
 * scale it used; CheckMeshVersion compares that record with the current mesh and reports a change.
 */
#include "engine/physics/MeshCollider.h"

#include "engine/mesh/MeshFilter.h"
#include "engine/physics/MeshShapeCache.h"
#include "engine/physics/TriangleMeshShape.h"
#include "engine/reflect/TypeRegistry.h"
#include "engine/scene/GameObject.h"

namespace engine {

CIRRUS_REFLECT(MeshCollider) {
    t.Base<Collider>().Field("convex", &MeshCollider::convex).Field("sharedMesh", &MeshCollider::_sharedMesh);
}

void MeshCollider::sharedMesh(std::shared_ptr<Mesh> mesh) {
    _sharedMesh = std::move(mesh);
    ShapeChanged();
}

std::shared_ptr<Mesh> MeshCollider::Source() const {
    if (_sharedMesh) return _sharedMesh;
    const MeshFilter* filter = gameObject() ? GetComponent<MeshFilter>() : nullptr;
    return filter ? filter->sharedMesh() : nullptr;
}

bool MeshCollider::BuildShape(ShapeSettings& out, Vector3 scale) {
    // Holding a share keeps the mesh alive, so a new mesh can't reuse the address that _builtFrom
    // is compared with.
    _source = Source();
    const Mesh* mesh = _source.get();
    if (!mesh || mesh->triangleCount() == 0) {
        _built.reset();
        // An empty or missing mesh is recorded too; otherwise CheckMeshVersion would see a change
        // at every step.
        _builtFrom = mesh;
        _builtVersion = mesh ? mesh->version() : 0;
        return false;
    }
    if (!_built || _builtFrom != mesh || _builtVersion != mesh->version() || !(_builtScale == scale)) {
        _built = MeshShapeCache::Get(_source, scale);
        _builtFrom = mesh;
        _builtVersion = mesh->version();
        _builtScale = scale;
    }
    out.kind = ShapeSettings::Kind::Mesh;
    out.mesh = _built;
    return _built->valid();
}

void MeshCollider::CheckMeshVersion() {
    // Every step for every mesh collider: looks without taking a share of the mesh.
    const Mesh* mesh = _sharedMesh.get();
    if (!mesh && gameObject())
        if (const MeshFilter* filter = GetComponent<MeshFilter>()) mesh = filter->sharedMesh().get();
    if (mesh != _builtFrom || (mesh && mesh->version() != _builtVersion)) ShapeChanged();
}

}  // namespace engine
