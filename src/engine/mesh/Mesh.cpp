/*
 * Stores the arrays the setters hand over, checks triangle and blend shape input against the
 * current vertex count, and derives bounds, normals and combined meshes. Accepted changes end in
 * Touch(), which bumps the version and has Recount() measure the memory held; rejected input
 * returns before it. Triangles and blend shapes are checked against the vertices present at the
 * call, so vertices must be set first. Setting vertices leaves normals and bounds as they were
 * until they are set or recalculated.
 */
#include "engine/mesh/Mesh.h"

#include <limits>

#include "engine/core/Log.h"

namespace engine {

namespace {
// Counts capacity rather than size, so spare room is charged too: a uint32_t list with capacity 6
// and 3 entries counts 24 bytes.
template <typename T>
std::int64_t Bytes(const std::vector<T>& v) {
    return std::int64_t(v.capacity() * sizeof(T));
}
}  // namespace

// Walks the arrays afresh on every Touch(), so the charge is an absolute total and no setter has
// to track differences. The _subMeshes term covers the list headers; the loop below adds the
// indices themselves.
void Mesh::Recount() {
    std::int64_t total = Bytes(_vertices) + Bytes(_normals) + Bytes(_colors) + Bytes(_subMeshes);
    for (const auto& uv : _uvs) total += Bytes(uv);
    for (const auto& list : _subMeshes) total += Bytes(list);
    for (const auto& shape : _blendShapes)
        for (const auto& f : shape.frames)
            total += Bytes(f.deltaVertices) + Bytes(f.deltaNormals) + Bytes(f.deltaTangents);
    arrayBytes.Set(total);
}

namespace {
const std::vector<Vector2> kNoUVs;
const std::vector<uint32_t> kNoTriangles;
constexpr size_t kMaxUInt16Vertices = 65535;
}  // namespace

// Only ever widens the index format: 65536 vertices switch to UInt32, and a smaller array set
// later leaves UInt32 in place until indexFormat() is called.
void Mesh::vertices(std::vector<Vector3> v) {
    _vertices = std::move(v);
    // 16-bit indices cannot address more vertices.
    if (_vertices.size() > kMaxUInt16Vertices) _indexFormat = IndexFormat::UInt32;
    Touch();
}

void Mesh::normals(std::vector<Vector3> n) {
    _normals = std::move(n);
    Touch();
}

void Mesh::colors(std::vector<Color> c) {
    _colors = std::move(c);
    Touch();
}

const std::vector<Vector2>& Mesh::uv(int channel) const {
    if (channel < 0 || channel >= kMaxUVChannels) return kNoUVs;
    return _uvs[channel];
}

void Mesh::SetUVs(int channel, std::vector<Vector2> uvs) {
    if (channel < 0 || channel >= kMaxUVChannels) {
        Log::Error("Mesh " + name + ": UV channel " + std::to_string(channel) + " is out of range 0..7");
        return;
    }
    _uvs[channel] = std::move(uvs);
    Touch();
}

void Mesh::indexFormat(IndexFormat f) {
    if (f == IndexFormat::UInt16 && _vertices.size() > kMaxUInt16Vertices) {
        Log::Error("Mesh " + name + ": " + std::to_string(_vertices.size()) +
                   " vertices need 32-bit indices; keeping UInt32");
        return;
    }
    _indexFormat = f;
    Touch();
}

void Mesh::subMeshCount(int count) {
    _subMeshes.resize(static_cast<size_t>(count < 0 ? 0 : count));
    Touch();
}

const std::vector<uint32_t>& Mesh::GetTriangles(int submesh) const {
    if (submesh < 0 || submesh >= subMeshCount()) return kNoTriangles;
    return _subMeshes[static_cast<size_t>(submesh)];
}

// All checks come before the first write, which keeps a rejected call free of side effects. An
// empty list passes and empties the submesh; on a mesh without vertices any index fails.
bool Mesh::SetTriangles(std::vector<uint32_t> tris, int submesh, bool calculateBounds) {
    if (submesh < 0) {
        Log::Error("Mesh " + name + ": negative submesh index");
        return false;
    }
    if (tris.size() % 3 != 0) {
        Log::Error("Mesh " + name + ": triangle list length " + std::to_string(tris.size()) +
                   " is not a multiple of 3");
        return false;
    }
    const uint32_t count = static_cast<uint32_t>(_vertices.size());
    for (uint32_t i : tris) {
        if (i >= count) {
            Log::Error("Mesh " + name + ": triangle index " + std::to_string(i) + " is out of range (" +
                       std::to_string(count) + " vertices)");
            return false;
        }
    }
    // With one submesh, setting index 3 makes four, and those at 1 and 2 hold no triangles.
    if (submesh >= subMeshCount()) _subMeshes.resize(static_cast<size_t>(submesh) + 1);
    _subMeshes[static_cast<size_t>(submesh)] = std::move(tris);
    if (calculateBounds) RecalculateBounds();
    Touch();
    return true;
}

std::vector<uint32_t> Mesh::triangles() const {
    std::vector<uint32_t> all;
    size_t total = 0;
    for (const auto& s : _subMeshes) total += s.size();
    all.reserve(total);
    for (const auto& s : _subMeshes) all.insert(all.end(), s.begin(), s.end());
    return all;
}

// The old lists are swapped out first so that SetTriangles grows a fresh single submesh. It never
// sees them, so on failure they must be swapped back here; the version has not moved by then. On
// success the default argument also recalculates the bounds.
bool Mesh::triangles(std::vector<uint32_t> t) {
    std::vector<std::vector<uint32_t>> old;
    old.swap(_subMeshes);
    if (!SetTriangles(std::move(t), 0)) {
        _subMeshes.swap(old);
        return false;
    }
    return true;
}

int Mesh::triangleCount() const {
    size_t total = 0;
    for (const auto& s : _subMeshes) total += s.size();
    return static_cast<int>(total / 3);
}

void Mesh::bounds(const Bounds& b) {
    _bounds = b;
    Touch();
}

void Mesh::RecalculateBounds() {
    if (_vertices.empty()) {
        _bounds = Bounds();
    } else {
        // Starting from the first vertex instead of zero keeps the origin out of the box: x values
        // 5 and 7 give 5 to 7.
        Vector3 lo = _vertices[0], hi = _vertices[0];
        for (const Vector3& v : _vertices) {
            lo = Vector3::Min(lo, v);
            hi = Vector3::Max(hi, v);
        }
        _bounds.SetMinMax(lo, hi);
    }
    Touch();
}

// Sums face vectors at each vertex across all submeshes, then normalises once. A right-angled face
// with legs of 2 adds a vector of length 4, one with legs of 1 a vector of length 1, so the first
// pulls four times as hard.
void Mesh::RecalculateNormals() {
    std::vector<Vector3> n(_vertices.size(), Vector3::zero());
    for (const auto& s : _subMeshes) {
        for (size_t i = 0; i + 2 < s.size(); i += 3) {
            const Vector3& a = _vertices[s[i]];
            const Vector3& b = _vertices[s[i + 1]];
            const Vector3& c = _vertices[s[i + 2]];
            // Unnormalised cross product: larger faces weigh more.
            Vector3 f = Vector3::Cross(b - a, c - a);
            n[s[i]] += f;
            n[s[i + 1]] += f;
            n[s[i + 2]] += f;
        }
    }
    for (Vector3& v : n) v = v.normalized();
    _normals = std::move(n);
    Touch();
}

void Mesh::Optimize() { Touch(); }

void Mesh::UploadMeshData(bool) { Touch(); }

// The flag is ignored and the index format stays. clear() keeps the vertex arrays' capacity, so
// they remain charged, while the inner triangle lists are destroyed and drop out.
void Mesh::Clear(bool) {
    _vertices.clear();
    _normals.clear();
    _colors.clear();
    for (auto& u : _uvs) u.clear();
    _subMeshes.clear();
    _blendShapes.clear();
    _bounds = Bounds();
    Touch();
}

// Position deltas are required for every vertex; the other two arrays may be empty. A frame with a
// known shape name is appended to that shape in call order, without sorting or comparing weights.
bool Mesh::AddBlendShapeFrame(const std::string& shapeName, float weight, std::vector<Vector3> dv,
                              std::vector<Vector3> dn, std::vector<Vector3> dt) {
    const size_t count = _vertices.size();
    if (dv.size() != count || (!dn.empty() && dn.size() != count) || (!dt.empty() && dt.size() != count)) {
        Log::Error("Mesh " + name + ": blend shape " + shapeName + " arrays do not match " +
                   std::to_string(count) + " vertices");
        return false;
    }
    BlendShape* shape = nullptr;
    for (auto& s : _blendShapes)
        if (s.name == shapeName) shape = &s;
    if (!shape) {
        _blendShapes.push_back({shapeName, {}});
        shape = &_blendShapes.back();
    }
    shape->frames.push_back({weight, std::move(dv), std::move(dn), std::move(dt)});
    Touch();
    return true;
}

void Mesh::ClearBlendShapes() {
    _blendShapes.clear();
    Touch();
}

// Works in three passes: collect vertex blocks with their offsets, copy vertex data block by
// block, then copy indices shifted by their block's offset. Results build up in local arrays and
// replace the members last, so this mesh may itself be a source.
void Mesh::CombineMeshes(const std::vector<CombineInstance>& combine, bool mergeSubMeshes, bool useMatrices) {
    // Instances of the same mesh and placement (several submeshes of one piece) share one
    // copy of its vertices.
    struct Block {
        const Mesh* mesh;
        const Matrix4x4* transform;
        uint32_t base;
    };
    std::vector<Block> blocks;
    blocks.reserve(combine.size());
    size_t vertexTotal = 0, indexTotal = 0;
    bool hasNormals = false, hasColors = false, hasUV[kMaxUVChannels] = {};
    for (const CombineInstance& ci : combine) {
        if (!ci.mesh || ci.subMeshIndex < 0 || ci.subMeshIndex >= ci.mesh->subMeshCount()) continue;
        indexTotal += ci.mesh->GetTriangles(ci.subMeshIndex).size();
        // Only the latest block is compared, so sharing needs adjacent instances: A, A, B, A makes
        // three blocks and copies A's vertices twice.
        bool shared = !blocks.empty() && blocks.back().mesh == ci.mesh &&
                      (!useMatrices || *blocks.back().transform == ci.transform);
        if (shared) continue;
        blocks.push_back({ci.mesh, &ci.transform, static_cast<uint32_t>(vertexTotal)});
        vertexTotal += ci.mesh->_vertices.size();
        hasNormals |= !ci.mesh->_normals.empty();
        hasColors |= !ci.mesh->_colors.empty();
        for (int c = 0; c < kMaxUVChannels; ++c) hasUV[c] |= !ci.mesh->_uvs[c].empty();
    }

    std::vector<Vector3> verts, norms;
    std::vector<Color> cols;
    std::vector<Vector2> uvs[kMaxUVChannels];
    verts.reserve(vertexTotal);
    if (hasNormals) norms.reserve(vertexTotal);
    if (hasColors) cols.reserve(vertexTotal);
    for (int c = 0; c < kMaxUVChannels; ++c)
        if (hasUV[c]) uvs[c].reserve(vertexTotal);

    for (const Block& b : blocks) {
        const Mesh& m = *b.mesh;
        const size_t n = m._vertices.size();
        const bool place = useMatrices && !(*b.transform == Matrix4x4::identity());
        for (const Vector3& v : m._vertices) verts.push_back(place ? b.transform->MultiplyPoint3x4(v) : v);
        // A source array whose length differs from the vertex count is treated as missing and
        // filled in, because the output arrays must stay parallel to verts. Normals and UVs get
        // zeros, colours get ones in all four components.
        if (hasNormals) {
            if (m._normals.size() == n) {
                for (const Vector3& v : m._normals)
                    norms.push_back(place ? b.transform->MultiplyVector(v).normalized() : v);
            } else {
                norms.insert(norms.end(), n, Vector3::zero());
            }
        }
        if (hasColors) {
            if (m._colors.size() == n)
                cols.insert(cols.end(), m._colors.begin(), m._colors.end());
            else
                cols.insert(cols.end(), n, Color(1, 1, 1, 1));
        }
        for (int c = 0; c < kMaxUVChannels; ++c) {
            if (!hasUV[c]) continue;
            if (m._uvs[c].size() == n)
                uvs[c].insert(uvs[c].end(), m._uvs[c].begin(), m._uvs[c].end());
            else
                uvs[c].insert(uvs[c].end(), n, Vector2::zero());
        }
    }

    std::vector<std::vector<uint32_t>> subs;
    if (mergeSubMeshes) {
        subs.resize(1);
        subs[0].reserve(indexTotal);
    }
    size_t blockIndex = 0;
    const Mesh* lastMesh = nullptr;
    // Applies the same skip and sharing tests as the first pass; if they differed, blockIndex
    // would pick the wrong base. Blocks of 4 and 3 vertices have bases 0 and 4, so index 2 of the
    // second becomes 6.
    for (const CombineInstance& ci : combine) {
        if (!ci.mesh || ci.subMeshIndex < 0 || ci.subMeshIndex >= ci.mesh->subMeshCount()) continue;
        // Walk the blocks in the same order they were made.
        bool shared = lastMesh == ci.mesh && blockIndex > 0 &&
                      (!useMatrices || *blocks[blockIndex - 1].transform == ci.transform);
        if (!shared) ++blockIndex;
        lastMesh = ci.mesh;
        const uint32_t base = blocks[blockIndex - 1].base;
        if (!mergeSubMeshes) subs.emplace_back();
        std::vector<uint32_t>& out = subs.back();
        for (uint32_t i : ci.mesh->GetTriangles(ci.subMeshIndex)) out.push_back(base + i);
    }

    _vertices = std::move(verts);
    _normals = std::move(norms);
    _colors = std::move(cols);
    for (int c = 0; c < kMaxUVChannels; ++c) _uvs[c] = std::move(uvs[c]);
    _subMeshes = std::move(subs);
    // Blend shape deltas belong to the replaced vertices, so they cannot carry over.
    _blendShapes.clear();
    _indexFormat = _vertices.size() > kMaxUInt16Vertices ? IndexFormat::UInt32 : _indexFormat;
    RecalculateBounds();
}

}  // namespace engine
