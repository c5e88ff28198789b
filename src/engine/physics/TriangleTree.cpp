/*
 * Builds, in one pass over plain vertex and index arrays, the quantised box tree that Bullet walks
 * to find the triangles near a shape. The constructor makes one leaf per triangle and hands the
 * full range to BuildRange, which splits it recursively and writes nodes depth first into one
 * contiguous array. SplitAxis picks where to cut and Partition reorders the leaves around the cut.
 * Boxes are merged on the way back up from the children's results, so no level scans its leaves
 * again for them.
 */
#include "engine/physics/TriangleTree.h"

#include <algorithm>
#include <utility>

namespace engine {

// Needs at least one triangle, since an empty range would never reach the one-leaf case that ends
// the recursion. The given box must enclose every vertex used, because it sets the grid the
// corners are quantised on.
TriangleTree::TriangleTree(const Vector3* vertices, const int* indices, int triangleCount,
                           const btVector3& aabbMin, const btVector3& aabbMax) {
    m_useQuantization = true;
    setQuantizationValues(aabbMin, aabbMax);

    // Leaves in triangle order: each triangle's box, widened where it is flatter than 2 mm
    // along an axis, as Bullet's leaf pass does.
    const btScalar minSize = btScalar(0.002), halfWiden = btScalar(0.001);
    m_quantizedLeafNodes.reserve(triangleCount);
    _centres.reserve(triangleCount);
    _merged.reserve(triangleCount);
    for (int t = 0; t < triangleCount; ++t) {
        btVector3 lo(BT_LARGE_FLOAT, BT_LARGE_FLOAT, BT_LARGE_FLOAT);
        btVector3 hi(-BT_LARGE_FLOAT, -BT_LARGE_FLOAT, -BT_LARGE_FLOAT);
        for (int k = 0; k < 3; ++k) {
            const Vector3& v = vertices[indices[3 * t + k]];
            const btVector3 p(v.x, v.y, v.z);
            lo.setMin(p);
            hi.setMax(p);
        }
        for (int axis = 0; axis < 3; ++axis)
            if (hi[axis] - lo[axis] < minSize) {
                hi[axis] = hi[axis] + halfWiden;
                lo[axis] = lo[axis] - halfWiden;
            }
        btQuantizedBvhNode leaf;
        // The last argument sets the rounding: 0 rounds down for a minimum, 1 rounds up for a
        // maximum, so the stored box never shrinks.
        quantize(leaf.m_quantizedAabbMin, lo, 0);
        quantize(leaf.m_quantizedAabbMax, hi, 1);
        leaf.m_escapeIndexOrTriangleIndex = t;  // part 0
        m_quantizedLeafNodes.push_back(leaf);

        // Inner nodes merge leaf boxes that have been unquantised and quantised again, as Bullet
        // does, and that round trip can differ from the leaf's own values. The result is kept once
        // per leaf here.
        const btVector3 boxMin = unQuantize(leaf.m_quantizedAabbMin),
                        boxMax = unQuantize(leaf.m_quantizedAabbMax);
        _centres.push_back(btScalar(0.5) * (boxMax + boxMin));
        Box merged;
        quantize(merged.min, boxMin, 0);
        quantize(merged.max, boxMax, 1);
        _merged.push_back(merged);
    }

    // A binary tree over n leaves has 2n - 1 nodes: 3 triangles fill 5 of these 6 slots.
    m_quantizedContiguousNodes.resize(2 * triangleCount);
    m_curNodeIndex = 0;
    BuildRange(0, triangleCount);
    if (m_SubtreeHeaders.size() == 0) {  // the whole tree fits one subtree
        btBvhSubtreeInfo& subtree = m_SubtreeHeaders.expand();
        subtree.setAabbFromQuantizeNode(m_quantizedContiguousNodes[0]);
        subtree.m_rootNodeIndex = 0;
        // A leaf keeps its triangle index in the field where an inner node keeps its escape index,
        // so its size has to be given as 1.
        subtree.m_subtreeSize =
            m_quantizedContiguousNodes[0].isLeafNode() ? 1 : m_quantizedContiguousNodes[0].getEscapeIndex();
    }
    m_subtreeHeaderCount = m_SubtreeHeaders.size();
    m_quantizedLeafNodes.clear();
    _centres = {};
    _merged = {};
}

TriangleTree::Box TriangleTree::BuildRange(int start, int end) {
    const int nodeIndex = m_curNodeIndex;
    if (end - start == 1) {
        assignInternalNodeFromLeafNode(nodeIndex, start);
        ++m_curNodeIndex;
        return _merged[start];
    }
    btVector3 means;
    const int axis = SplitAxis(start, end, means);
    const int split = Partition(start, end, axis, means[axis]);
    // An inner node starts from the inverted tree box and grows by every leaf below it.
    setInternalNodeAabbMin(nodeIndex, m_bvhAabbMax);
    setInternalNodeAabbMax(nodeIndex, m_bvhAabbMin);
    ++m_curNodeIndex;
    // The left child directly follows its parent, and the right child starts where the left
    // subtree ended.
    const int left = m_curNodeIndex;
    const Box a = BuildRange(start, split);
    const int right = m_curNodeIndex;
    const Box b = BuildRange(split, end);

    Box range;
    btQuantizedBvhNode& node = m_quantizedContiguousNodes[nodeIndex];
    for (int k = 0; k < 3; ++k) {
        range.min[k] = std::min(a.min[k], b.min[k]);
        range.max[k] = std::max(a.max[k], b.max[k]);
        node.m_quantizedAabbMin[k] = std::min(node.m_quantizedAabbMin[k], range.min[k]);
        node.m_quantizedAabbMax[k] = std::max(node.m_quantizedAabbMax[k], range.max[k]);
    }
    // Nodes in this subtree, itself included: the step a query takes to skip it when its box
    // misses.
    const int escape = m_curNodeIndex - nodeIndex;
    if (escape * static_cast<int>(sizeof(btQuantizedBvhNode)) > MAX_SUBTREE_SIZE_IN_BYTES)
        updateSubtreeHeaders(left, right);
    setInternalNodeEscapeIndex(nodeIndex, escape);
    return range;
}

// The axis along which the leaves' centres spread most (largest variance), and their mean.
int TriangleTree::SplitAxis(int start, int end, btVector3& means) const {
    const int count = end - start;
    btVector3 variance(0, 0, 0);
    means.setValue(0, 0, 0);
    for (int i = start; i < end; ++i) means += _centres[i];
    means *= btScalar(1.) / static_cast<btScalar>(count);
    for (int i = start; i < end; ++i) {
        btVector3 d = _centres[i] - means;
        d = d * d;
        variance += d;
    }
    // Dividing by count - 1 is sound because BuildRange handles single leaves before calling this.
    variance *= btScalar(1.) / (static_cast<btScalar>(count) - 1);
    return variance.maxAxis();
}

// Leaves whose centre lies beyond the mean (`splitValue`) along `axis` go first; a split
// that leaves less than a third on one side falls back to halving the range.
int TriangleTree::Partition(int start, int end, int axis, btScalar splitValue) {
    const int count = end - start;
    int split = start;
    for (int i = start; i < end; ++i)
        if (_centres[i][axis] > splitValue) SwapLeaves(i, split++);
    // With 10 leaves from 0, third is 3, so only splits 4 and 5 stand and others become 5. If all
    // centres coincide nothing moves forward and the range is halved, so both sides always keep a
    // leaf and the recursion ends.
    const int third = count / 3;
    if (split <= start + third || split >= end - 1 - third) split = start + (count >> 1);
    return split;
}

// The three arrays share one index per leaf and must move together; the triangle number travels
// inside the leaf node.
void TriangleTree::SwapLeaves(int a, int b) {
    std::swap(m_quantizedLeafNodes[a], m_quantizedLeafNodes[b]);
    std::swap(_centres[a], _centres[b]);
    std::swap(_merged[a], _merged[b]);
}

}  // namespace engine
