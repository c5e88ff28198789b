#include "engine/physics/TriangleMeshShape.h"

#include "engine/physics/BulletInternal.h"
#include "engine/physics/TriangleTree.h"

namespace engine {

TriangleMeshShape::TriangleMeshShape(std::vector<Vector3> vertices, const std::vector<uint32_t>& indices,
                                     Build build)
    : _vertices(std::move(vertices)), _impl(std::make_unique<Impl>()) {
    const size_t count = _vertices.size();
    _indices.reserve(indices.size() - indices.size() % 3);
    for (size_t i = 0; i + 2 < indices.size(); i += 3) {
        const uint32_t a = indices[i], b = indices[i + 1], c = indices[i + 2];
        if (a >= count || b >= count || c >= count) continue;
        const Vector3 n = Vector3::Cross(_vertices[b] - _vertices[a], _vertices[c] - _vertices[a]);
        if (n.sqrMagnitude() < 1e-14f) continue;  // degenerate: no face to stand on
        _indices.push_back(static_cast<int>(a));
        _indices.push_back(static_cast<int>(b));
        _indices.push_back(static_cast<int>(c));
    }
    if (_indices.empty()) return;
    btIndexedMesh part;
    part.m_numTriangles = static_cast<int>(_indices.size() / 3);
    part.m_triangleIndexBase = reinterpret_cast<const unsigned char*>(_indices.data());
    part.m_triangleIndexStride = 3 * sizeof(int);
    part.m_numVertices = static_cast<int>(_vertices.size());
    part.m_vertexBase = reinterpret_cast<const unsigned char*>(_vertices.data());
    part.m_vertexStride = sizeof(Vector3);
    part.m_indexType = PHY_INTEGER;
    part.m_vertexType = PHY_FLOAT;
    _impl->arrays = std::make_unique<btTriangleIndexVertexArray>();
    _impl->arrays->addIndexedMesh(part, PHY_INTEGER);
    _impl->edges = std::make_unique<btTriangleInfoMap>();
    // With no margin, a sphere resting exactly on a flat mesh has a bounding box that only
    // just touches the triangles', and rounding sometimes drops every contact for a step
    // (the ball falls for one step). A millimetre of margin keeps the boxes overlapping.
    if (build == Build::Bullet) {
        _impl->shape = std::make_unique<btBvhTriangleMeshShape>(_impl->arrays.get(), true, true);
        _impl->shape->setMargin(kMargin);
        btGenerateInternalEdgeInfo(_impl->shape.get(), _impl->edges.get());
        return;
    }
    // The box of the corners, which is what the shape would find with six passes over every
    // triangle (one per axis and direction).
    btVector3 lo(BT_LARGE_FLOAT, BT_LARGE_FLOAT, BT_LARGE_FLOAT);
    btVector3 hi(-BT_LARGE_FLOAT, -BT_LARGE_FLOAT, -BT_LARGE_FLOAT);
    for (const int i : _indices) {
        const btVector3 p = ToBt(_vertices[i]);
        lo.setMin(p);
        hi.setMax(p);
    }
    _impl->arrays->setPremadeAabb(lo, hi);
    _impl->shape = std::make_unique<btBvhTriangleMeshShape>(_impl->arrays.get(), true, false);
    _impl->shape->setMargin(kMargin);

    _impl->tree =
        std::make_unique<TriangleTree>(_vertices.data(), _indices.data(), triangleCount(),
                                       _impl->shape->getLocalAabbMin(), _impl->shape->getLocalAabbMax());
    _impl->shape->setOptimizedBvh(_impl->tree.get());
    // The edge table fills in as contacts touch triangles (see InternalEdgeTable.h).
    _impl->lazyEdges =
        std::make_unique<InternalEdgeTable>(_vertices.data(), static_cast<int>(_vertices.size()),
                                            _indices.data(), triangleCount(), *_impl->edges);
    _impl->lazyEdges->Attach(_impl->shape.get(), _impl->edges.get());
}

TriangleMeshShape::~TriangleMeshShape() = default;

bool TriangleMeshShape::valid() const { return _impl && _impl->shape != nullptr; }

void TriangleMeshShape::CompleteEdgeTable() {
    if (_impl->lazyEdges) _impl->lazyEdges->EnsureAll();
}

}  // namespace engine
