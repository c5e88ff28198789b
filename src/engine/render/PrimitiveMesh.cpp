/*
 * Gives an object a generated sphere, box or plane when it awakes. Awake finds or adds the
 * MeshFilter and, if that has no mesh yet, fills it from the cache in SharedShape, so changing the
 * settings afterwards does not alter the mesh.
 */
#include "engine/render/PrimitiveMesh.h"

#include <map>
#include <memory>
#include <tuple>

#include "engine/mesh/MeshFilter.h"
#include "engine/reflect/TypeRegistry.h"
#include "engine/render/Primitives.h"
#include "engine/scene/GameObject.h"

namespace engine {

CIRRUS_REFLECT(PrimitiveMesh) {
    t.Field("shape", &PrimitiveMesh::shape)
        .Field("radius", &PrimitiveMesh::radius)
        .Field("size", &PrimitiveMesh::size);
}

namespace {

std::shared_ptr<Mesh> SharedShape(PrimitiveShape shape, float radius, Vector3 size) {
    // Main thread only, like every scene object; the meshes live as long as the process.
    static std::map<std::tuple<int, float, float, float, float>, std::shared_ptr<Mesh>> cache;
    auto key = std::make_tuple(static_cast<int>(shape), radius, size.x, size.y, size.z);
    // The first lookup inserts a null entry, and assigning through the reference fills it in the
    // cache.
    auto& mesh = cache[key];
    if (!mesh) {
        switch (shape) {
            case PrimitiveShape::Sphere:
                mesh = Primitives::Sphere(radius);
                break;
            case PrimitiveShape::Box:
                mesh = Primitives::Box(size);
                break;
            case PrimitiveShape::Plane:
                mesh = Primitives::Plane(size.x, size.z);
                break;
        }
    }
    return mesh;
}

}  // namespace

void PrimitiveMesh::Awake() {
    MeshFilter* filter = gameObject()->GetComponent<MeshFilter>();
    if (!filter) filter = gameObject()->AddComponent<MeshFilter>();
    // Objects with equal settings get the same Mesh, so editing it in place changes them all.
    if (!filter->sharedMesh()) filter->sharedMesh(SharedShape(shape, radius, size));
}

}  // namespace engine
