#pragma once
// A static or kinematic triangle mesh prepared for collision: a bounding-volume tree over the
// triangles and the edge table that keeps rolling spheres from catching on inner edges. The
// tree is built at once; a triangle's entry in the edge table the first time a contact
// touches it, so the worlds that use one shape must step on one thread (as the game's do).
// Built once from plain arrays (the vertices already scaled into the collider's frame) and
// shared by every collider that uses the same data. Building takes ~0.2 ms per 1k triangles
// (docs/physics.md, "Build cost").
#include <cstdint>
#include <memory>
#include <vector>

#include "engine/core/Vector.h"

namespace engine {

class TriangleMeshShape {
public:
    // Collision margin of the triangles (units): boxes and capsules rest this much above.
    static constexpr float kMargin = 0.001f;

    // Which code builds the tree and the inner-edge table. Fast (the default) is ours;
    // Bullet is Bullet's own builders, about ten times slower, kept to check ours against.
    // Both give the same tree and the same table.
    enum class Build { Fast, Bullet };

    // Three indices per triangle; degenerate triangles are dropped. An empty or invalid mesh
    // gives an empty shape (valid() == false) that collides with nothing.
    TriangleMeshShape(std::vector<Vector3> vertices, const std::vector<uint32_t>& indices,
                      Build build = Build::Fast);
    ~TriangleMeshShape();
    TriangleMeshShape(const TriangleMeshShape&) = delete;
    TriangleMeshShape& operator=(const TriangleMeshShape&) = delete;

    bool valid() const;
    // Works out every inner edge now. Play never needs this (each triangle's edges are worked
    // out the first time something touches it); tools and benchmarks may want the full cost.
    void CompleteEdgeTable();
    int triangleCount() const { return static_cast<int>(_indices.size() / 3); }

    struct Impl;
    Impl* impl() const { return _impl.get(); }

private:
    std::vector<Vector3> _vertices;
    std::vector<int> _indices;
    std::unique_ptr<Impl> _impl;
};

}  // namespace engine
