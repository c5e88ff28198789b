#pragma once
// Mesh data: positions, normals, up to eight UV channels, colours, triangle lists per
// submesh, bounds and blend shapes. Drawing and collision live elsewhere; they cache
// GPU buffers and collision shapes by version(), which every change bumps.
//
// Winding: a triangle (a, b, c) faces the side Cross(b - a, c - a) points to, which is
// clockwise seen from the front in the game's left-handed world. RecalculateNormals uses
// the same rule.
#include <cstdint>
#include <string>
#include <vector>

#include "engine/core/Bounds.h"
#include "engine/core/Color.h"
#include "engine/core/Matrix4x4.h"
#include "engine/core/MemoryTally.h"
#include "engine/core/Vector.h"

namespace engine {

class Mesh;

enum class IndexFormat { UInt16 = 0, UInt32 = 1 };

// Editor and lifetime flags carried by assets and generated meshes.
namespace HideFlags {
constexpr uint32_t None = 0;
constexpr uint32_t HideInHierarchy = 1;
constexpr uint32_t HideInInspector = 2;
constexpr uint32_t DontSaveInEditor = 4;
constexpr uint32_t NotEditable = 8;
constexpr uint32_t DontSaveInBuild = 16;
constexpr uint32_t DontUnloadUnusedAsset = 32;
constexpr uint32_t DontSave = DontSaveInEditor | DontSaveInBuild | DontUnloadUnusedAsset;
constexpr uint32_t HideAndDontSave = HideInHierarchy | HideInInspector | NotEditable | DontSave;
}  // namespace HideFlags

struct BlendShapeFrame {
    float weight = 0.0f;
    std::vector<Vector3> deltaVertices, deltaNormals, deltaTangents;
};

struct BlendShape {
    std::string name;
    std::vector<BlendShapeFrame> frames;
};

// One source of CombineMeshes: a submesh of a mesh placed by a matrix.
struct CombineInstance {
    const Mesh* mesh = nullptr;
    int subMeshIndex = 0;
    Matrix4x4 transform = Matrix4x4::identity();
};

class Mesh {
public:
    static constexpr int kMaxUVChannels = 8;

    Mesh() = default;
    explicit Mesh(std::string meshName) : name(std::move(meshName)) {}

    std::string name;
    uint32_t hideFlags = HideFlags::None;

    // Monotonic change counter: any setter, Clear, Combine or Recalculate bumps it.
    uint64_t version() const { return _version; }

    int vertexCount() const { return static_cast<int>(_vertices.size()); }
    const std::vector<Vector3>& vertices() const { return _vertices; }
    void vertices(std::vector<Vector3> v);
    const std::vector<Vector3>& normals() const { return _normals; }
    void normals(std::vector<Vector3> n);
    const std::vector<Color>& colors() const { return _colors; }
    void colors(std::vector<Color> c);
    // Channel 0 is the main texture coordinate. Out-of-range channels read empty.
    const std::vector<Vector2>& uv(int channel = 0) const;
    void SetUVs(int channel, std::vector<Vector2> uvs);

    IndexFormat indexFormat() const { return _indexFormat; }
    void indexFormat(IndexFormat f);

    int subMeshCount() const { return static_cast<int>(_subMeshes.size()); }
    // Grows with empty submeshes or drops the last ones.
    void subMeshCount(int count);
    const std::vector<uint32_t>& GetTriangles(int submesh) const;
    // Sets one submesh's triangle list (three indices per triangle), growing the submesh
    // count if needed. Indices must be below vertexCount(); bad lists are rejected with an
    // error in the log and leave the mesh unchanged (returns false).
    bool SetTriangles(std::vector<uint32_t> triangles, int submesh, bool calculateBounds = true);
    // All submeshes' triangles in order.
    std::vector<uint32_t> triangles() const;
    // Replaces every submesh by one list.
    bool triangles(std::vector<uint32_t> t);
    int triangleCount() const;

    const Bounds& bounds() const { return _bounds; }
    void bounds(const Bounds& b);
    void RecalculateBounds();
    // Area-weighted vertex normals from the triangles (see winding above).
    void RecalculateNormals();
    // Reorders nothing today: the data is already compact. Kept so callers state intent.
    void Optimize();
    // Marks the data final for upload; the mesh stays readable.
    void UploadMeshData(bool markNoLongerReadable);
    void Clear(bool keepVertexLayout = true);

    int blendShapeCount() const { return static_cast<int>(_blendShapes.size()); }
    const std::vector<BlendShape>& blendShapes() const { return _blendShapes; }
    // Arrays must be vertexCount() long (empty normals/tangents allowed).
    bool AddBlendShapeFrame(const std::string& shapeName, float weight, std::vector<Vector3> deltaVertices,
                            std::vector<Vector3> deltaNormals, std::vector<Vector3> deltaTangents);
    void ClearBlendShapes();

    // Replaces this mesh by the given pieces. mergeSubMeshes: one submesh holding every
    // triangle; otherwise one submesh per instance. useMatrices: positions and normals are
    // placed by each instance's transform. Missing meshes and submeshes are skipped.
    // Channels present in only some pieces are zero-filled for the others.
    void CombineMeshes(const std::vector<CombineInstance>& combine, bool mergeSubMeshes = true,
                       bool useMatrices = true);

private:
    void Touch() {
        ++_version;
        Recount();
    }
    void Recount();

    std::vector<Vector3> _vertices;
    std::vector<Vector3> _normals;
    std::vector<Color> _colors;
    std::vector<Vector2> _uvs[kMaxUVChannels];
    std::vector<std::vector<uint32_t>> _subMeshes;
    std::vector<BlendShape> _blendShapes;
    IndexFormat _indexFormat = IndexFormat::UInt16;
    Bounds _bounds;
    uint64_t _version = 0;
    MemoryCharge arrayBytes{MemoryKind::MeshArrays};
};

}  // namespace engine
