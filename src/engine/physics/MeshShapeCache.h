#pragma once
// The collision shapes of the meshes in use, so that colliders of one mesh at one scale
// share one TriangleMeshShape (one tree, one edge table) instead of building one each. An
// entry lives as long as some collider holds its shape; a mesh that changed (a new version)
// or was destroyed gets a new shape. Safe to use from several threads.
#include <memory>

#include "engine/core/Vector.h"
#include "engine/mesh/Mesh.h"

namespace engine {

class TriangleMeshShape;

class MeshShapeCache {
public:
    // The shape of `mesh` with its vertices scaled by `scale`: a shared one when a live shape
    // of this mesh, version and scale exists, else a new one. Null mesh: null.
    static std::shared_ptr<TriangleMeshShape> Get(const std::shared_ptr<Mesh>& mesh, Vector3 scale);
};

}  // namespace engine
