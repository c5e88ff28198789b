#pragma once
// Fills a mesh from a set of arrays, taking each array that is not given (null) from a
// source mesh: the way the track copies and patches meshes.
#include <cstdint>
#include <vector>

#include "engine/core/Color.h"
#include "engine/core/Vector.h"
#include "engine/mesh/Mesh.h"

namespace com::quivo::Utils {

class MeshUtility {
public:
    using Vec3s = std::vector<engine::Vector3>;
    using Vec2s = std::vector<engine::Vector2>;

    // Writes into submesh `submesh` (the submesh count becomes submesh + 1); copies hide
    // flags, index format and blend shapes from source. Returns mesh.
    static engine::Mesh& Update(engine::Mesh& mesh, const engine::Mesh& source, int submesh,
                                const Vec3s* vertices = nullptr, const Vec3s* normals = nullptr,
                                const std::vector<uint32_t>* triangles = nullptr,
                                const std::vector<engine::Color>* colors = nullptr, const Vec2s* uv = nullptr,
                                const Vec2s* uv2 = nullptr, const Vec2s* uv3 = nullptr,
                                const Vec2s* uv4 = nullptr, const Vec2s* uv5 = nullptr,
                                const Vec2s* uv6 = nullptr, const Vec2s* uv7 = nullptr,
                                const Vec2s* uv8 = nullptr);
};

}  // namespace com::quivo::Utils
