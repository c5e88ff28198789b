#pragma once
// Private to engine/physics: the bounding-volume tree of a static triangle mesh, built the way
// Bullet builds its quantized tree (btOptimizedBvh::build), node for node, but several times
// faster. Bullet's builder re-derives every triangle's box centre from the 16-bit boxes at
// every level of the split (three passes per level) and re-merges every box into each
// parent; this one derives the centres and merged boxes once per triangle and hands them up
// the recursion. The tree is the same array of nodes, so queries and contacts come out in
// the same order as with Bullet's own build.
#include <btBulletDynamicsCommon.h>

#include <vector>

#include "engine/core/Vector.h"

namespace engine {

class TriangleTree final : public btOptimizedBvh {
public:
    // Builds the tree over `triangleCount` triangles (three in-range indices each) inside the
    // box [aabbMin, aabbMax] (the shape's local box). At least one triangle.
    TriangleTree(const Vector3* vertices, const int* indices, int triangleCount, const btVector3& aabbMin,
                 const btVector3& aabbMax);

private:
    struct Box {
        unsigned short min[3], max[3];
    };
    // Returns the box Bullet would merge into the parent for these leaves.
    Box BuildRange(int start, int end);
    int SplitAxis(int start, int end, btVector3& means) const;
    int Partition(int start, int end, int axis, btScalar splitValue);
    void SwapLeaves(int a, int b);

    std::vector<btVector3> _centres;  // per leaf, in the leaves' current order
    std::vector<Box> _merged;         // per leaf: its box as a parent merges it
};

}  // namespace engine
