#pragma once
// Private to engine/physics: the table of inner edges of a triangle mesh shape, which keeps a
// rolling sphere from catching on the edges between neighbouring triangles.
//
// Bullet's own builder (btGenerateInternalEdgeInfo) asks the mesh's tree for every triangle's
// neighbours and tests each hit: about 70 ms for the 35k triangles of a long level. This
// builder finds neighbours through shared vertex positions instead (a grid over the vertices,
// then the triangles around each vertex) and applies the same per-pair rule, so the table it
// fills is the one Bullet would fill, in a few milliseconds. Where an edge has more than one
// neighbour (a fence standing on the deck's rim) the last neighbour Bullet visits sets the
// edge's angle; those triangles ask the tree as Bullet does, so they come out the same too.
#include <btBulletDynamicsCommon.h>
#include <BulletCollision/CollisionShapes/btTriangleInfoMap.h>

#include "engine/core/Vector.h"

namespace engine {

class InternalEdgeTable {
public:
    // Fills `table` for `shape` (single part; its tree already built over these arrays, three
    // indices per triangle, all in range) and hands the table to the shape, as
    // btGenerateInternalEdgeInfo does. The table's thresholds are read from `table`. Does
    // nothing when the shape already has a table.
    static void Generate(btBvhTriangleMeshShape* shape, const Vector3* vertices, int vertexCount, const int* indices,
                         int triangleCount, btTriangleInfoMap* table);
};

}  // namespace engine
