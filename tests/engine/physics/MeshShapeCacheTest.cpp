// Colliders of one mesh share its collision shape while the mesh, its version and the scale
// stay the same; anything else gets a shape of its own.
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "engine/mesh/Mesh.h"
#include "engine/physics/MeshShapeCache.h"
#include "engine/physics/TriangleMeshShape.h"

using namespace engine;

namespace {

// `quads` unit squares in a row along x, faces up.
std::shared_ptr<Mesh> Row(int quads) {
    std::vector<Vector3> v;
    std::vector<uint32_t> idx;
    for (int i = 0; i <= quads; ++i) v.insert(v.end(), {{float(i), 0, 0}, {float(i), 0, 1}});
    for (uint32_t i = 0; i < static_cast<uint32_t>(quads); ++i)
        idx.insert(idx.end(), {2 * i, 2 * i + 1, 2 * i + 2, 2 * i + 2, 2 * i + 1, 2 * i + 3});
    auto mesh = std::make_shared<Mesh>("row");
    mesh->vertices(std::move(v));
    mesh->triangles(std::move(idx));
    return mesh;
}

}  // namespace

TEST(MeshShapeCacheTest, SameMeshVersionAndScaleShareOneShape) {
    auto mesh = Row(3);
    const auto a = MeshShapeCache::Get(mesh, Vector3::one());
    ASSERT_TRUE(a && a->valid());
    EXPECT_EQ(MeshShapeCache::Get(mesh, Vector3::one()), a);
    EXPECT_NE(MeshShapeCache::Get(mesh, {2, 1, 1}), a) << "another scale bakes other vertices";
    EXPECT_NE(MeshShapeCache::Get(Row(3), Vector3::one()), a) << "an equal mesh is still another mesh";
    EXPECT_EQ(MeshShapeCache::Get(nullptr, Vector3::one()), nullptr);

    mesh->vertices(mesh->vertices());  // any change bumps the version
    const auto changed = MeshShapeCache::Get(mesh, Vector3::one());
    EXPECT_NE(changed, a);
    EXPECT_EQ(MeshShapeCache::Get(mesh, Vector3::one()), changed);
}

TEST(MeshShapeCacheTest, ReleasedShapesAndDestroyedMeshesAreNotReused) {
    auto mesh = Row(2);
    std::weak_ptr<TriangleMeshShape> released = MeshShapeCache::Get(mesh, Vector3::one());
    EXPECT_TRUE(released.expired()) << "the cache does not keep shapes alive";
    EXPECT_EQ(MeshShapeCache::Get(mesh, Vector3::one())->triangleCount(), 4);

    // A shape still held by a collider outlives its mesh; a new mesh (perhaps at the same
    // address) must not be handed the old mesh's shape.
    const auto held = MeshShapeCache::Get(mesh, Vector3::one());
    mesh.reset();
    auto other = Row(5);
    EXPECT_EQ(MeshShapeCache::Get(other, Vector3::one())->triangleCount(), 10);
    EXPECT_EQ(held->triangleCount(), 4);
}
