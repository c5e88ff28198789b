#include "engine/mesh/MeshFilter.h"

namespace engine {

Mesh* MeshFilter::mesh() {
    if (!_mesh) _mesh = std::make_shared<Mesh>();
    return _mesh.get();
}

}  // namespace engine

#include "engine/reflect/TypeRegistry.h"
#include "engine/scene/GameObject.h"

namespace engine {

// Meshes are made at run time (track platforms sweep theirs); copies share the mesh.
CIRRUS_REFLECT(MeshFilter) { t.Field("mesh", &MeshFilter::_mesh); }

}  // namespace engine
