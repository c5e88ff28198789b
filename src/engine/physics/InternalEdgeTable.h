#pragma once
// Private to engine/physics: the table of inner edges of a triangle mesh shape, which keeps a
// rolling sphere from catching on the edges between neighbouring triangles.
//
// Bullet's own builder (btGenerateInternalEdgeInfo) asks the mesh's tree for every triangle's
// neighbours and tests each hit: about 70 ms for the 35k triangles of a long level. This
// builder finds neighbours through shared vertex positions instead (a grid over the vertices,
// then the triangles around each vertex) and applies the same per-pair rule, so the table it
// fills is the one Bullet would fill, at under a microsecond per triangle. Where an edge has
// more than one neighbour (a fence standing on the deck's rim) the last neighbour Bullet
// visits sets the edge's angle; those triangles ask the tree as Bullet does, so they come out
// the same too.
#include <BulletCollision/CollisionShapes/btTriangleInfoMap.h>
#include <btBulletDynamicsCommon.h>

#include <cstdint>
#include <vector>

#include "engine/core/Vector.h"

namespace engine {

// Entries are worked out one triangle at a time, the first time a contact asks for one
// (Ensure, from the contact callback), so a level's build pays nothing for the table and
// play pays under a microsecond per triangle the first time something touches it. The
// vertex index is made on the first Ensure (~0.1 ms per 1k vertices). An entry comes out the same whenever it
// is made. The arrays (three in-range indices per triangle, one part) must outlive the object; the thresholds
// are copied from `thresholds`.
class InternalEdgeTable {
public:
    InternalEdgeTable(const Vector3* vertices, int vertexCount, const int* indices, int triangleCount,
                      const btTriangleInfoMap& thresholds);
    // Hands `table` (empty; outlives this) to `shape`, as btGenerateInternalEdgeInfo does, and
    // marks the shape as ours (its user pointer), so contacts can find this object. Nothing
    // when the shape already has a table. `shape`'s tree must be built over the arrays.
    void Attach(btBvhTriangleMeshShape* shape, btTriangleInfoMap* table);
    // Puts triangle t's entry in the table if it has one and it is not there yet.
    void Ensure(int t);
    void EnsureAll();
    // The table behind a mesh shape built by us, or null (another shape, Bullet's build).
    static InternalEdgeTable* Of(const btCollisionShape* shape);

    // Compressed lists: the items of entry i are items[start[i] .. start[i + 1]).
    struct Lists {
        std::vector<int> start;
        std::vector<int> items;
        const int* begin(int i) const { return items.data() + start[i]; }
        const int* end(int i) const { return items.data() + start[i + 1]; }
    };

private:
    const Vector3* _vertices;
    int _vertexCount;
    const int* _indices;
    int _triangleCount;
    btTriangleInfoMap _thresholds;
    btBvhTriangleMeshShape* _shape = nullptr;
    btTriangleInfoMap* _table = nullptr;
    std::vector<uint8_t> _done;  // per triangle, once indexed
    Lists _coincident;           // per vertex: the vertices that count as the same corner
    Lists _around;               // per vertex: the triangles that have it as a corner
};

}  // namespace engine
