#include "engine/physics/InternalEdgeTable.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <vector>

namespace engine {

namespace {

using Lists = InternalEdgeTable::Lists;

// Bullet's key of a triangle: its part in the high bits, the index below; ours have one part.
int TriangleKey(int triangle) { return triangle; }

btVector3 Corner(const Vector3* vertices, const int* indices, int triangle, int k) {
    const Vector3& v = vertices[indices[3 * triangle + k]];
    return {v.x, v.y, v.z};
}

// The unit normal of a triangle, as Bullet's triangle shape computes it.
btVector3 FaceNormal(const btVector3& p0, const btVector3& p1, const btVector3& p2) {
    btVector3 n = (p1 - p0).cross(p2 - p0);
    n.normalize();
    return n;
}

bool Degenerate(const btVector3* t, const btTriangleInfoMap& table) {
    return ((t[1] - t[0]).cross(t[2] - t[0])).length2() <= table.m_zeroAreaThreshold;
}

// Which corners of A and B coincide, when exactly two pairs do (an edge shared by the two
// triangles), ordered so that A's edge runs v0→v1, v1→v2 or v2→v0. Every arithmetic step
// below is the one Bullet's connectivity rule takes, so the numbers agree to the bit.
struct SharedEdge {
    int a[2];
    int b[2];
    int edgeOfA() const { return a[0] + a[1]; }  // 1: v0v1, 2: v2v0, 3: v1v2
};

bool FindSharedEdge(const btVector3* a, const btVector3* b, const btTriangleInfoMap& table, SharedEdge& out) {
    if (Degenerate(b, table) || Degenerate(a, table)) return false;
    int shared = 0;
    for (int i = 0; i < 3; ++i)
        for (int j = 0; j < 3; ++j) {
            if ((a[i] - b[j]).length2() >= table.m_equalVertexThreshold) continue;
            if (shared == 2) return false;  // three coinciding corners: a duplicate triangle
            out.a[shared] = i;
            out.b[shared] = j;
            ++shared;
        }
    if (shared != 2) return false;
    if (out.a[0] == 0 && out.a[1] == 2) {
        out.a[0] = 2;
        out.a[1] = 0;
        std::swap(out.b[0], out.b[1]);
    }
    return true;
}

btTriangleInfo& EntryOf(int triangle, btTriangleInfoMap& table) {
    const int key = TriangleKey(triangle);
    if (btTriangleInfo* info = table.find(key)) return *info;
    table.insert(key, btTriangleInfo());
    return *table.find(key);
}

btScalar SwingAngle(const btVector3& reference0, const btVector3& reference1, const btVector3& swing) {
    return btAtan2(swing.dot(reference0), swing.dot(reference1));
}

// Writes the angle between A and its neighbour B across their shared edge into A's entry.
// `normalA` is FaceNormal(a[0], a[1], a[2]).
void RecordEdge(const btVector3* a, const btVector3& normalA, const btVector3* b, const SharedEdge& s,
                btTriangleInfo& info, const btTriangleInfoMap& table) {
    const int otherA = 3 - s.edgeOfA();
    const int otherB = 3 - (s.b[0] + s.b[1]);
    btVector3 edge = a[s.a[1]] - a[s.a[0]];
    const btVector3 normalB = FaceNormal(b[s.b[1]], b[s.b[0]], b[otherB]);
    edge.normalize();
    btVector3 edgeCrossA = edge.cross(normalA).normalize();
    if (edgeCrossA.dot(a[otherA] - a[s.a[0]]) < 0) edgeCrossA *= -1;
    btVector3 edgeCrossB = edge.cross(normalB).normalize();
    if (edgeCrossB.dot(b[otherB] - b[s.b[0]]) < 0) edgeCrossB *= -1;

    btVector3 calculatedEdge = edgeCrossA.cross(edgeCrossB);
    btScalar correctedAngle = 0;
    bool convex = false;
    if (calculatedEdge.length2() >= table.m_planarEpsilon) {
        calculatedEdge.normalize();
        btVector3 calculatedNormalA = calculatedEdge.cross(edgeCrossA);
        calculatedNormalA.normalize();
        const btScalar angle = SwingAngle(calculatedNormalA, edgeCrossA, edgeCrossB);
        const btScalar folded = SIMD_PI - angle;
        convex = normalA.dot(edgeCrossB) < 0;
        correctedAngle = convex ? folded : -folded;
    }

    struct Slot {
        int from, to;
        btScalar btTriangleInfo::*angle;
        int swapFlag, convexFlag;
    };
    static const Slot kSlots[] = {
        {0, 1, &btTriangleInfo::m_edgeV0V1Angle, TRI_INFO_V0V1_SWAP_NORMALB, TRI_INFO_V0V1_CONVEX},
        {2, 0, &btTriangleInfo::m_edgeV2V0Angle, TRI_INFO_V2V0_SWAP_NORMALB, TRI_INFO_V2V0_CONVEX},
        {1, 2, &btTriangleInfo::m_edgeV1V2Angle, TRI_INFO_V1V2_SWAP_NORMALB, TRI_INFO_V1V2_CONVEX},
    };
    const int edgeOfA = s.edgeOfA();
    if (edgeOfA < 1 || edgeOfA > 3) return;  // two corners of B on one corner of A: no edge
    const Slot& slot = kSlots[edgeOfA - 1];
    // Flat across the edge: the turn is by zero, which leaves normalA exactly as it is.
    const btVector3 turned =
        correctedAngle == 0 ? normalA
                            : quatRotate(btQuaternion(a[slot.from] - a[slot.to], -correctedAngle), normalA);
    if (turned.dot(normalB) < 0) info.m_flags |= slot.swapFlag;
    info.*slot.angle = -correctedAngle;
    if (convex) info.m_flags |= slot.convexFlag;
}

// One neighbour met in Bullet's own order (the tree's), for triangles whose edges have more
// than one neighbour.
struct TreeOrderConnector : btTriangleCallback {
    int triangle = 0;
    const btVector3* corners = nullptr;
    btTriangleInfoMap* table = nullptr;

    void processTriangle(btVector3* other, int partId, int index) override {
        if (partId == 0 && index == triangle) return;
        SharedEdge s;
        if (!FindSharedEdge(corners, other, *table, s)) return;
        RecordEdge(corners, FaceNormal(corners[0], corners[1], corners[2]), other, s,
                   EntryOf(triangle, *table), *table);
    }
};

// For every vertex, the vertices (itself included) that count as the same corner: closer
// than the table's threshold. A hash grid finds them; cells are much larger than the
// threshold, so only vertices near a cell's face look into the neighbouring cell.
Lists CoincidentVertices(const Vector3* vertices, int count, float threshold2) {
    const double reach = std::sqrt(static_cast<double>(threshold2)) * 1.01 + 1e-12;
    const double cell = std::max(0.0137, 16.0 * reach);  // not a round number: grid-aligned
    // vertices (x = 1.5) would all sit on cell faces
    uint32_t slots = 1;
    while (slots < 2u * static_cast<uint32_t>(count)) slots <<= 1;
    auto slotOf = [&](int64_t x, int64_t y, int64_t z) {
        uint64_t h = static_cast<uint64_t>(x) * 0x9E3779B97F4A7C15ull;
        h ^= static_cast<uint64_t>(y) * 0xC2B2AE3D27D4EB4Full + (h >> 29);
        h ^= static_cast<uint64_t>(z) * 0x165667B19E3779F9ull + (h >> 31);
        h ^= h >> 33;
        return static_cast<uint32_t>(h) & (slots - 1);
    };
    const double perCell = 1.0 / cell;
    std::vector<int64_t> cells(3 * static_cast<size_t>(count));
    std::vector<int> head(slots, -1), next(count, -1);
    for (int v = 0; v < count; ++v) {
        const Vector3& p = vertices[v];
        int64_t* c = &cells[3 * static_cast<size_t>(v)];
        c[0] = static_cast<int64_t>(std::floor(p.x * perCell));
        c[1] = static_cast<int64_t>(std::floor(p.y * perCell));
        c[2] = static_cast<int64_t>(std::floor(p.z * perCell));
        const uint32_t s = slotOf(c[0], c[1], c[2]);
        next[v] = head[s];
        head[s] = v;
    }
    Lists out;
    out.start.reserve(count + 1);
    out.items.reserve(count + count / 4);
    std::vector<int> found;
    for (int v = 0; v < count; ++v) {
        out.start.push_back(static_cast<int>(out.items.size()));
        const Vector3& p = vertices[v];
        const int64_t* c = &cells[3 * static_cast<size_t>(v)];
        // Per axis, the cells to look in: this one, and a neighbour when p is near that face.
        int64_t range[3][2];
        const double coords[3] = {p.x, p.y, p.z};
        for (int k = 0; k < 3; ++k) {
            const double f = coords[k] * perCell - static_cast<double>(c[k]);
            range[k][0] = c[k] - (f * cell < reach ? 1 : 0);
            range[k][1] = c[k] + ((1.0 - f) * cell < reach ? 1 : 0);
        }
        found.clear();
        const btVector3 bp(p.x, p.y, p.z);
        for (int64_t x = range[0][0]; x <= range[0][1]; ++x)
            for (int64_t y = range[1][0]; y <= range[1][1]; ++y)
                for (int64_t z = range[2][0]; z <= range[2][1]; ++z)
                    for (int u = head[slotOf(x, y, z)]; u >= 0; u = next[u]) {
                        const Vector3& q = vertices[u];
                        if ((bp - btVector3(q.x, q.y, q.z)).length2() < threshold2) found.push_back(u);
                    }
        if (found.size() > 1) {  // most vertices stand alone
            std::sort(found.begin(), found.end());
            found.erase(std::unique(found.begin(), found.end()), found.end());
        }
        out.items.insert(out.items.end(), found.begin(), found.end());
    }
    out.start.push_back(static_cast<int>(out.items.size()));
    return out;
}

// For every vertex, the triangles that have it as a corner.
Lists TrianglesAround(int vertexCount, const int* indices, int triangleCount) {
    Lists out;
    out.start.assign(vertexCount + 1, 0);
    for (int i = 0; i < 3 * triangleCount; ++i) ++out.start[indices[i] + 1];
    for (int v = 0; v < vertexCount; ++v) out.start[v + 1] += out.start[v];
    out.items.resize(3 * static_cast<size_t>(triangleCount));
    std::vector<int> fill(out.start.begin(), out.start.end() - 1);
    for (int i = 0; i < 3 * triangleCount; ++i) out.items[fill[indices[i]]++] = i / 3;
    return out;
}

}  // namespace

InternalEdgeTable::InternalEdgeTable(const Vector3* vertices, int vertexCount, const int* indices,
                                     int triangleCount, const btTriangleInfoMap& thresholds)
    : _vertices(vertices),
      _vertexCount(std::max(0, vertexCount)),
      _indices(indices),
      _triangleCount(std::max(0, triangleCount)),
      _thresholds(thresholds) {}

void InternalEdgeTable::Attach(btBvhTriangleMeshShape* shape, btTriangleInfoMap* table) {
    if (_shape || shape->getTriangleInfoMap()) return;
    _shape = shape;
    _table = table;
    shape->setTriangleInfoMap(table);
    shape->setUserPointer(this);
}

void InternalEdgeTable::EnsureAll() {
    for (int t = 0; t < _triangleCount; ++t) Ensure(t);
}

void InternalEdgeTable::Ensure(int t) {
    if (!_table || t < 0 || t >= _triangleCount) return;
    if (_done.empty()) {
        // First use: index the vertices (a tenth of a millisecond per thousand triangles).
        _done.assign(static_cast<size_t>(_triangleCount), 0);
        _coincident = CoincidentVertices(_vertices, _vertexCount, _thresholds.m_equalVertexThreshold);
        _around = TrianglesAround(_vertexCount, _indices, _triangleCount);
    }
    if (_done[static_cast<size_t>(t)]) return;
    _done[static_cast<size_t>(t)] = 1;
    const btTriangleInfoMap& thresholds = _thresholds;
    btVector3 a[3];
    for (int k = 0; k < 3; ++k) a[k] = Corner(_vertices, _indices, t, k);
    if (Degenerate(a, thresholds)) return;

    // A neighbour across an edge touches two of this triangle's corners, so it turns up at
    // least twice among the triangles around them. A dozen or so candidates: a short list.
    struct Candidate {
        int triangle, hits;
    };
    Candidate candidates[64];
    int candidateCount = 0;
    bool overflow = false;
    for (int k = 0; k < 3; ++k) {
        const int corner = _indices[3 * t + k];
        for (const int* u = _coincident.begin(corner); u != _coincident.end(corner); ++u)
            for (const int* n = _around.begin(*u); n != _around.end(*u); ++n) {
                if (*n == t) continue;
                int i = 0;
                while (i < candidateCount && candidates[i].triangle != *n) ++i;
                if (i < candidateCount) {
                    ++candidates[i].hits;
                } else if (candidateCount < 64) {
                    candidates[candidateCount++] = {*n, 1};
                } else {
                    overflow = true;  // a fan of dozens of triangles: let the tree list them
                }
            }
    }

    struct Match {
        int triangle;
        SharedEdge edge;
    };
    Match matches[64];
    int matchCount = 0;
    int edgesSeen = 0;
    bool ambiguous = overflow;
    for (int c = 0; c < candidateCount && !ambiguous; ++c) {
        if (candidates[c].hits < 2) continue;
        btVector3 b[3];
        for (int k = 0; k < 3; ++k) b[k] = Corner(_vertices, _indices, candidates[c].triangle, k);
        Match& m = matches[matchCount];
        if (!FindSharedEdge(a, b, thresholds, m.edge)) continue;
        m.triangle = candidates[c].triangle;
        ++matchCount;
        const int bit = 1 << m.edge.edgeOfA();
        ambiguous = (edgesSeen & bit) != 0;
        edgesSeen |= bit;
    }
    if (ambiguous) {
        // Several neighbours on one edge: the last one the tree reports sets its angle.
        btVector3 lo(BT_LARGE_FLOAT, BT_LARGE_FLOAT, BT_LARGE_FLOAT);
        btVector3 hi(-BT_LARGE_FLOAT, -BT_LARGE_FLOAT, -BT_LARGE_FLOAT);
        for (const btVector3& p : a) {
            lo.setMin(p);
            hi.setMax(p);
        }
        TreeOrderConnector connect;
        connect.triangle = t;
        connect.corners = a;
        connect.table = _table;
        _shape->processAllTriangles(&connect, lo, hi);
        return;
    }
    if (matchCount == 0) return;
    btTriangleInfo info;
    const btVector3 normal = FaceNormal(a[0], a[1], a[2]);
    for (int i = 0; i < matchCount; ++i) {
        btVector3 b[3];
        for (int k = 0; k < 3; ++k) b[k] = Corner(_vertices, _indices, matches[i].triangle, k);
        RecordEdge(a, normal, b, matches[i].edge, info, thresholds);
    }
    _table->insert(TriangleKey(t), info);
}

InternalEdgeTable* InternalEdgeTable::Of(const btCollisionShape* shape) {
    if (!shape || shape->getShapeType() != TRIANGLE_MESH_SHAPE_PROXYTYPE) return nullptr;
    return static_cast<InternalEdgeTable*>(shape->getUserPointer());
}

}  // namespace engine
