#pragma once
// Holds the mesh its object shows (MeshRenderer draws it) and that mesh colliders may
// share. The mesh is shared: track platforms hand theirs here after sweeping it.
#include <memory>

#include "engine/mesh/Mesh.h"
#include "engine/scene/Component.h"

namespace engine {

class MeshFilter : public Component {
public:
    const std::shared_ptr<Mesh>& sharedMesh() const { return _mesh; }
    void sharedMesh(std::shared_ptr<Mesh> mesh) { _mesh = std::move(mesh); }
    // The mesh to edit in place; an empty one is made when there is none.
    Mesh* mesh();

    // Behind the accessors (public for registration: copies share the mesh).
    std::shared_ptr<Mesh> _mesh;
};

}  // namespace engine
