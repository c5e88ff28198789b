// Building triangle mesh shapes: our tree and inner-edge table must be the very ones Bullet's
// own builders make (the ball's contacts depend on every node, angle and flag in them), on
// swept platforms of every kind and on awkward hand-made meshes; and a ball rolled over
// either build must take the same path.
// White-box: trees and tables are read through the private Bullet layer of engine/physics.
#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "engine/assets/AssetDatabase.h"
#include "engine/mesh/Mesh.h"
#include "engine/physics/BulletInternal.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/TriangleMeshShape.h"
#include "game/track/CurvePlatform.h"
#include "support/SweepKit.h"
#include "support/TestPaths.h"

using namespace engine;
using Build = TriangleMeshShape::Build;

namespace {

struct MeshData {
    std::string name;
    std::vector<Vector3> vertices;
    std::vector<uint32_t> indices;
};

bool SameBits(float a, float b) {
    return std::bit_cast<uint32_t>(a) == std::bit_cast<uint32_t>(b) || (std::isnan(a) && std::isnan(b));
}

// The two trees have the same nodes, byte for byte, and the same subtree headers.
void ExpectSameTrees(btOptimizedBvh& a, btOptimizedBvh& b) {
    ASSERT_EQ(a.getQuantizedNodeArray().size(), b.getQuantizedNodeArray().size());
    int mismatches = 0;
    for (int i = 0; i < b.getQuantizedNodeArray().size() && mismatches < 5; ++i)
        if (std::memcmp(&a.getQuantizedNodeArray()[i], &b.getQuantizedNodeArray()[i],
                        sizeof(btQuantizedBvhNode)) != 0) {
            ADD_FAILURE() << "tree node " << i << " differs";
            ++mismatches;
        }
    ASSERT_EQ(a.getSubtreeInfoArray().size(), b.getSubtreeInfoArray().size());
    for (int i = 0; i < b.getSubtreeInfoArray().size(); ++i) {
        const btBvhSubtreeInfo& x = a.getSubtreeInfoArray()[i];
        const btBvhSubtreeInfo& y = b.getSubtreeInfoArray()[i];
        EXPECT_EQ(x.m_rootNodeIndex, y.m_rootNodeIndex) << "subtree " << i;
        EXPECT_EQ(x.m_subtreeSize, y.m_subtreeSize) << "subtree " << i;
        EXPECT_EQ(std::memcmp(x.m_quantizedAabbMin, y.m_quantizedAabbMin, sizeof x.m_quantizedAabbMin), 0);
        EXPECT_EQ(std::memcmp(x.m_quantizedAabbMax, y.m_quantizedAabbMax, sizeof x.m_quantizedAabbMax), 0);
    }
}

// Same tree; every entry of one edge table is in the other with the same flags and
// bit-identical angles.
void ExpectSameShapes(const MeshData& m) {
    SCOPED_TRACE(m.name);
    TriangleMeshShape fast(m.vertices, m.indices, Build::Fast);
    TriangleMeshShape reference(m.vertices, m.indices, Build::Bullet);
    ASSERT_EQ(fast.valid(), reference.valid());
    if (!fast.valid()) return;
    ExpectSameTrees(*fast.impl()->shape->getOptimizedBvh(), *reference.impl()->shape->getOptimizedBvh());
    fast.CompleteEdgeTable();  // entries are otherwise made as contacts ask
    btTriangleInfoMap& a = *fast.impl()->edges;
    btTriangleInfoMap& b = *reference.impl()->edges;
    EXPECT_EQ(fast.impl()->shape->getTriangleInfoMap(), &a);
    ASSERT_EQ(a.size(), b.size());
    int mismatches = 0;
    for (int i = 0; i < b.size() && mismatches < 5; ++i) {
        const int key = b.getKeyAtIndex(i).getUid1();
        const btTriangleInfo* want = b.getAtIndex(i);
        const btTriangleInfo* got = a.find(key);
        if (!got) {
            ADD_FAILURE() << "triangle " << key << " has no entry";
            ++mismatches;
            continue;
        }
        const bool same = got->m_flags == want->m_flags &&
                          SameBits(got->m_edgeV0V1Angle, want->m_edgeV0V1Angle) &&
                          SameBits(got->m_edgeV1V2Angle, want->m_edgeV1V2Angle) &&
                          SameBits(got->m_edgeV2V0Angle, want->m_edgeV2V0Angle);
        if (!same) {
            ADD_FAILURE() << "triangle " << key << ": flags " << got->m_flags << " vs " << want->m_flags
                          << ", angles " << got->m_edgeV0V1Angle << " " << got->m_edgeV1V2Angle << " "
                          << got->m_edgeV2V0Angle << " vs " << want->m_edgeV0V1Angle << " "
                          << want->m_edgeV1V2Angle << " " << want->m_edgeV2V0Angle;
            ++mismatches;
        }
    }
}

// A grid of quads in the xz plane, `rows` × `cols` cells of `step`, lifted by `height(x, z)`.
// With `split`, every quad has its own four vertices (as a mesh with hard edges or per-face
// UVs has), so neighbours meet only by position.
MeshData Grid(std::string name, int rows, int cols, float step, bool split, float (*height)(float, float)) {
    MeshData m{std::move(name), {}, {}};
    auto at = [&](int r, int c) {
        const float x = c * step, z = r * step;
        return Vector3{x, height(x, z), z};
    };
    if (split) {
        for (int r = 0; r < rows; ++r)
            for (int c = 0; c < cols; ++c) {
                const uint32_t base = static_cast<uint32_t>(m.vertices.size());
                m.vertices.insert(m.vertices.end(), {at(r, c), at(r, c + 1), at(r + 1, c), at(r + 1, c + 1)});
                m.indices.insert(m.indices.end(), {base, base + 2, base + 1, base + 1, base + 2, base + 3});
            }
        return m;
    }
    for (int r = 0; r <= rows; ++r)
        for (int c = 0; c <= cols; ++c) m.vertices.push_back(at(r, c));
    for (int r = 0; r < rows; ++r)
        for (int c = 0; c < cols; ++c) {
            const uint32_t a = r * (cols + 1) + c, b = a + 1, d = a + cols + 1, e = d + 1;
            m.indices.insert(m.indices.end(), {a, d, b, b, d, e});
        }
    return m;
}

float Flat(float, float) { return 0.0f; }
// Ridges and valleys across the strip: convex and concave folds between neighbours.
float Folded(float, float z) { return std::fabs(std::fmod(z, 0.4f) - 0.2f) * 0.8f; }
float Wavy(float x, float z) { return 0.3f * std::sin(z * 2.1f) + 0.1f * std::cos(x * 3.0f); }

// A deck with a wall standing on one rim edge and a skirt hanging from it: the rim edges have
// three triangles each, so the order the neighbours are met in decides the deck's angle there.
MeshData DeckWithWallAndSkirt() {
    MeshData m = Grid("deck with a wall and a skirt on its rim", 6, 4, 0.25f, false, Flat);
    const uint32_t wall = static_cast<uint32_t>(m.vertices.size());
    for (int r = 0; r <= 6; ++r) m.vertices.push_back({0.0f, 0.5f, r * 0.25f});
    const uint32_t skirt = static_cast<uint32_t>(m.vertices.size());
    for (int r = 0; r <= 6; ++r) m.vertices.push_back({-0.3f, -0.3f, r * 0.25f});
    for (int r = 0; r < 6; ++r) {
        const uint32_t low0 = r * 5, low1 = (r + 1) * 5;  // the deck's x = 0 rim
        m.indices.insert(m.indices.end(), {low0, wall + r, low1, low1, wall + r, wall + r + 1});
        m.indices.insert(m.indices.end(), {low0, low1, skirt + r, low1, skirt + r + 1, skirt + r});
    }
    return m;
}

// Odd triangles: a duplicate of a deck triangle, a sliver with almost no area, corners a
// fraction of the weld distance apart, and a triangle with one corner index out of range.
MeshData Awkward() {
    MeshData m = Grid("duplicates, slivers, near-coincident corners", 3, 3, 0.5f, false, Flat);
    m.indices.insert(m.indices.end(), {m.indices[0], m.indices[1], m.indices[2]});
    const uint32_t base = static_cast<uint32_t>(m.vertices.size());
    m.vertices.push_back({0.0f, 0.0f, 0.0f});
    m.vertices.push_back({1.5f, 0.0f, 0.0f});
    m.vertices.push_back({0.75f, 0.00001f, 0.0f});  // a sliver along the deck's first edge
    m.indices.insert(m.indices.end(), {base, base + 2, base + 1});
    // A flap hinged on the deck's far edge through corners 40 µm off the deck's.
    const uint32_t flap = static_cast<uint32_t>(m.vertices.size());
    m.vertices.push_back({0.00004f, 0.0f, 1.50002f});
    m.vertices.push_back({0.5f, -0.00003f, 1.5f});
    m.vertices.push_back({0.25f, 0.3f, 1.8f});
    m.indices.insert(m.indices.end(), {flap, flap + 2, flap + 1});
    m.indices.insert(m.indices.end(), {flap, flap + 1, 9999});
    return m;
}

// The platforms of a long level: every kind of sweep the level generator makes.
std::vector<MeshData> SweptPlatforms() {
    using namespace com::quivo::BezierCurve;
    AssetDatabase db(CIRRUS_TEST_ASSETS);
    const cirrus::test::SweepKit kit(db);
    const auto &top = kit.top, &plain = kit.plain, &left = kit.left, &right = kit.right, &fence = kit.fence,
               &rail = kit.rail;
    const auto &capped = kit.capped, &none = kit.none, &wallL = kit.wallL, &wallR = kit.wallR,
               &railL = kit.railL;
    struct Kind {
        const char* name;
        CurveData path;
        std::vector<std::shared_ptr<const PlatformShape>> shapes;
        std::vector<PlatformShapeTransform> transforms;
    };
    const std::vector<Kind> kinds = {
        {"straight", {6, 0, 0, 0}, {top, left, right}, {capped, none, none}},
        {"banked turn", {4, -60, 0, 30}, {top, left, right}, {capped, none, none}},
        {"climb", {6, 40, 90, 0}, {top, left, right}, {capped, none, none}},
        {"walled bend", {8, 120, 0, 0}, {top, left, right, fence, fence}, {capped, none, none, wallL, wallR}},
        {"deck with a rail", {4, 0, 0, 0}, {plain, rail}, {capped, railL}},
        {"twisting deck", {3, 0, 0, 45}, {plain}, {capped}},
        {"fence", {5, 70, 0, 0}, {fence}, {wallL}},
    };
    std::vector<MeshData> out;
    for (const Kind& k : kinds) {
        CurvePlatform p;
        p.curveData = k.path;
        p.platformShapes = k.shapes;
        p.platformShapeTransforms = k.transforms;
        auto mesh = p.Setup();
        if (!mesh) {
            ADD_FAILURE() << k.name << " was not swept";
            continue;
        }
        out.push_back({k.name, mesh->vertices(), mesh->triangles()});
    }
    return out;
}

}  // namespace

TEST(TriangleMeshShapeBuildTest, SweptPlatformsGetBulletsTreeAndEdgeTable) {
    const std::vector<MeshData> platforms = SweptPlatforms();
    ASSERT_FALSE(platforms.empty());
    for (const MeshData& m : platforms) ExpectSameShapes(m);
}

TEST(TriangleMeshShapeBuildTest, AwkwardMeshesGetBulletsTreeAndEdgeTable) {
    const MeshData cases[] = {
        Grid("flat shared", 8, 6, 0.1f, false, Flat),
        Grid("flat split", 8, 6, 0.1f, true, Flat),
        Grid("folded split", 12, 3, 0.1f, true, Folded),
        Grid("wavy shared", 20, 10, 0.13f, false, Wavy),
        DeckWithWallAndSkirt(),
        Awkward(),
        {"empty", {}, {}},
    };
    for (const MeshData& m : cases) ExpectSameShapes(m);
}

// Neighbours found only by position still count: on a flat grid of separate quads every
// inner edge is known as flat (angle 0), the rim edges stay unknown (2π).
TEST(TriangleMeshShapeBuildTest, SplitVerticesAreJoinedByPosition) {
    const MeshData m = Grid("flat split", 4, 4, 0.25f, true, Flat);
    TriangleMeshShape shape(m.vertices, m.indices);
    shape.CompleteEdgeTable();
    const btTriangleInfoMap& table = *shape.impl()->edges;
    int flat = 0, open = 0;
    for (int t = 0; t < shape.triangleCount(); ++t) {
        const btTriangleInfo* info = table.find(t);
        ASSERT_NE(info, nullptr) << "triangle " << t;
        for (float angle : {info->m_edgeV0V1Angle, info->m_edgeV1V2Angle, info->m_edgeV2V0Angle}) {
            if (angle == 0.0f)
                ++flat;
            else if (angle == SIMD_2_PI)
                ++open;
            else
                ADD_FAILURE() << "triangle " << t << " has a bent edge: " << angle;
        }
    }
    // 32 triangles: 16 diagonals seen from both sides, 24 inner grid edges from both sides.
    EXPECT_EQ(flat, 2 * 16 + 2 * 24);
    EXPECT_EQ(open, 4 * 4);
}

namespace {

struct Roll {
    std::vector<Vector3> path;  // the ball's centre after each step
    int edgeEntries = 0;        // entries in the first floor's edge table afterwards
    int allEdgeEntries = 0;     // entries it has with every triangle worked out
};

// Rolls a ball of radius 0.5 from `start` at `velocity` for `steps` steps of 1/60 s over
// static copies of `floor` placed at `offsets`, their shapes built by `build`.
Roll RollOver(const MeshData& floor, const std::vector<Vector3>& offsets, Build build, Vector3 start,
              Vector3 velocity, int steps) {
    PhysicsWorld world;
    auto shape = std::make_shared<TriangleMeshShape>(floor.vertices, floor.indices, build);
    std::vector<std::unique_ptr<PhysicsBody>> floors;
    for (const Vector3& at : offsets) {
        BodySettings body;
        body.type = BodyType::Static;
        body.position = at;
        ShapeSettings mesh;
        mesh.kind = ShapeSettings::Kind::Mesh;
        mesh.mesh = shape;
        body.shapes = {mesh};
        floors.push_back(world.CreateBody(body));
    }
    BodySettings ball;
    ball.position = start;
    ball.maxAngularVelocity = 100.0f;
    ShapeSettings sphere;
    sphere.radius = 0.5f;
    ball.shapes = {sphere};
    auto body = world.CreateBody(ball);
    body->velocity(velocity);
    Roll roll;
    for (int i = 0; i < steps; ++i) {
        world.Step(1.0f / 60.0f);
        roll.path.push_back(body->position());
    }
    roll.edgeEntries = shape->impl()->edges->size();
    shape->CompleteEdgeTable();
    roll.allEdgeEntries = shape->impl()->edges->size();
    return roll;
}

void ExpectSamePath(const Roll& before, const Roll& after) {
    ASSERT_EQ(before.path.size(), after.path.size());
    for (size_t i = 0; i < before.path.size(); ++i) {
        const Vector3 b = before.path[i], a = after.path[i];
        ASSERT_TRUE(b == a) << "step " << i << ": (" << b.x << ", " << b.y << ", " << b.z << ") vs (" << a.x
                            << ", " << a.y << ", " << a.z << ")";
    }
}

}  // namespace

// A ball rolled across a seam-rich, wavy floor takes the same path step for step whichever
// code built the floor's shape, though ours works out inner edges only where the ball goes.
TEST(TriangleMeshShapeBuildTest, BallRollsTheSameOverEitherBuild) {
    const MeshData floor = Grid("rolling floor", 60, 12, 0.25f, true, Wavy);
    const Vector3 start{0.0f, 1.0f, 0.5f}, velocity{0.4f, 0, 8.0f};
    const Roll before = RollOver(floor, {{-1.5f, 0, 0}}, Build::Bullet, start, velocity, 100);
    const Roll after = RollOver(floor, {{-1.5f, 0, 0}}, Build::Fast, start, velocity, 100);
    EXPECT_GT(before.path.back().z, 5.0f) << "the ball should have rolled along the floor";
    ExpectSamePath(before, after);
    EXPECT_GT(after.edgeEntries, 0);
    EXPECT_LT(after.edgeEntries, after.allEdgeEntries / 2) << "edges away from the ball's path should wait";
    EXPECT_EQ(after.allEdgeEntries, before.edgeEntries);
}

// The same over two real swept platforms laid end to end: along the deck, across the seam
// between the two meshes and on along the second.
TEST(TriangleMeshShapeBuildTest, BallCrossesASeamBetweenPlatformsTheSameOverEitherBuild) {
    const std::vector<MeshData> platforms = SweptPlatforms();
    ASSERT_FALSE(platforms.empty());
    const MeshData& straight = platforms[0];
    Vector3 lo = straight.vertices[0], hi = lo;
    for (const Vector3& v : straight.vertices) {
        lo = Vector3::Min(lo, v);
        hi = Vector3::Max(hi, v);
    }
    const bool alongZ = hi.z - lo.z > hi.x - lo.x;
    const Vector3 axis = alongZ ? Vector3{0, 0, 1} : Vector3{1, 0, 0};
    const float length = alongZ ? hi.z - lo.z : hi.x - lo.x;
    const Vector3 centre = (lo + hi) * 0.5f;
    // Dropped just above the deck a unit from the start, pushed along the track.
    const Vector3 start = Vector3{centre.x, hi.y + 0.6f, centre.z} + axis * (1.0f - length * 0.5f);
    const std::vector<Vector3> offsets = {Vector3::zero(), axis * length};
    const Roll before = RollOver(straight, offsets, Build::Bullet, start, axis * 7.0f, 90);
    const Roll after = RollOver(straight, offsets, Build::Fast, start, axis * 7.0f, 90);
    EXPECT_GT(Vector3::Dot(before.path.back() - start, axis), length)
        << "the ball should have crossed the seam";
    EXPECT_LT(std::fabs(before.path.back().y - before.path[30].y), 0.05f)
        << "the ball should still be on the deck";
    ExpectSamePath(before, after);
}
