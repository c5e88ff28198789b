/*
 * Rebuilds a mesh array by array, using the caller's array where one is passed and the source's
 * where the pointer is null. Triangles go to a single submesh, and blend shapes are replaced by
 * the source's. Bounds, optimisation and upload come last, once the arrays are in place.
 */
#include "game/track/MeshUtility.h"

namespace com::quivo::Utils {

using engine::Mesh;

Mesh& MeshUtility::Update(Mesh& mesh, const Mesh& source, int submesh, const Vec3s* vertices,
                          const Vec3s* normals, const std::vector<uint32_t>* triangles,
                          const std::vector<engine::Color>* colors, const Vec2s* uv, const Vec2s* uv2,
                          const Vec2s* uv3, const Vec2s* uv4, const Vec2s* uv5, const Vec2s* uv6,
                          const Vec2s* uv7, const Vec2s* uv8) {
    if (submesh < 0) submesh = 0;
    mesh.hideFlags = source.hideFlags;
    // Vertices first so that a large vertex set keeps its 32-bit indices.
    mesh.vertices(vertices ? *vertices : source.vertices());
    mesh.indexFormat(source.indexFormat());
    // The submesh has to exist before triangles are written to it. Passing 2 gives three
    // submeshes, of which the last is filled here.
    mesh.subMeshCount(submesh + 1);
    mesh.SetTriangles(triangles ? *triangles : source.GetTriangles(submesh), submesh, false);
    mesh.normals(normals ? *normals : source.normals());
    mesh.colors(colors ? *colors : source.colors());
    const Vec2s* channels[Mesh::kMaxUVChannels] = {uv, uv2, uv3, uv4, uv5, uv6, uv7, uv8};
    for (int c = 0; c < Mesh::kMaxUVChannels; ++c) mesh.SetUVs(c, channels[c] ? *channels[c] : source.uv(c));
    mesh.ClearBlendShapes();
    const size_t count = static_cast<size_t>(source.vertexCount());
    for (const engine::BlendShape& shape : source.blendShapes()) {
        for (const engine::BlendShapeFrame& f : shape.frames) {
            // Frames are sized to the source's vertex count.
            auto sized = [count](std::vector<engine::Vector3> v) {
                // An empty or short delta array is padded with default vectors, and a longer one
                // is cut.
                v.resize(count);
                return v;
            };
            mesh.AddBlendShapeFrame(shape.name, f.weight, sized(f.deltaVertices), sized(f.deltaNormals),
                                    sized(f.deltaTangents));
        }
    }
    mesh.RecalculateBounds();
    mesh.Optimize();
    mesh.UploadMeshData(false);
    return mesh;
}

}  // namespace com::quivo::Utils
