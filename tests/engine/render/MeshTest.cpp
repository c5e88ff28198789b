/*
 * Checks the mesh container on the CPU alone, with no graphics context: versions, derived normals
 * and bounds, rejected input, combining, blend shapes and index width. Most tests start from the
 * same four-vertex quad, change it through its setters and read the result back. Setters that can
 * refuse input return false and must leave the earlier data as it was. Combining appends the
 * vertices of its pieces in order and shifts their indices to match, which is why many expected
 * values start at 4.
 */
#include <gtest/gtest.h>

#include "engine/mesh/Mesh.h"

using namespace engine;

namespace {
// A unit quad in the XZ plane facing +Y (two triangles).
Mesh Quad(float x0 = 0.0f) {
    Mesh m("quad");
    // The corners run clockwise seen from above, and the two triangles share the diagonal from 0
    // to 2. The expected normals and the index lists below depend on this order.
    m.vertices({{x0, 0, 0}, {x0, 0, 1}, {x0 + 1, 0, 1}, {x0 + 1, 0, 0}});
    m.SetUVs(0, {{0, 0}, {0, 1}, {1, 1}, {1, 0}});
    m.SetTriangles({0, 1, 2, 2, 3, 0}, 0);
    return m;
}
}  // namespace

TEST(Mesh, EveryChangeBumpsTheVersion) {
    Mesh m = Quad();
    uint64_t v = m.version();
    // Moves the mark up to the current version after each check, so every call has to raise it by
    // itself and cannot pass on an earlier change.
    auto bumped = [&](const char* what) {
        EXPECT_GT(m.version(), v) << what;
        v = m.version();
    };
    // Writing back the same vertices still counts as a change: the version follows calls, not
    // differences in content.
    m.vertices(m.vertices());
    bumped("vertices");
    m.normals({{0, 1, 0}, {0, 1, 0}, {0, 1, 0}, {0, 1, 0}});
    bumped("normals");
    m.SetUVs(1, {{0, 0}, {0, 0}, {0, 0}, {0, 0}});
    bumped("uv2");
    m.SetTriangles({0, 1, 2}, 1);
    bumped("triangles");
    m.RecalculateNormals();
    bumped("normals recomputed");
    m.RecalculateBounds();
    bumped("bounds");
    m.Clear();
    bumped("clear");
}

TEST(Mesh, NormalsAndBoundsFollowTheTriangles) {
    Mesh m = Quad();
    m.RecalculateNormals();
    for (const Vector3& n : m.normals()) {
        EXPECT_NEAR(n.y, 1.0f, 1e-6f);  // clockwise from above faces up
    }
    // The bounds are right here although RecalculateBounds was not called.
    EXPECT_EQ(m.bounds().min(), Vector3(0, 0, 0));
    EXPECT_EQ(m.bounds().max(), Vector3(1, 0, 1));
    // Reversed winding faces down.
    m.SetTriangles({0, 2, 1, 2, 0, 3}, 0);
    m.RecalculateNormals();
    EXPECT_NEAR(m.normals()[0].y, -1.0f, 1e-6f);
}

TEST(Mesh, BadTriangleListsAreRejectedAndLeaveTheMeshAlone) {
    Mesh m = Quad();
    const auto before = m.GetTriangles(0);
    // Four vertices allow indices 0 to 3, so 4 is the first one out of range.
    EXPECT_FALSE(m.SetTriangles({0, 1, 4}, 0));  // index past the vertices
    EXPECT_FALSE(m.SetTriangles({0, 1}, 0));     // not whole triangles
    EXPECT_FALSE(m.triangles(std::vector<uint32_t>{9, 9, 9}));
    EXPECT_EQ(m.GetTriangles(0), before);
    EXPECT_EQ(m.subMeshCount(), 1);
    // Reading a submesh or UV channel that does not exist gives an empty list, not an error.
    EXPECT_TRUE(m.GetTriangles(5).empty());
    EXPECT_TRUE(m.uv(12).empty());
}

TEST(Mesh, CombinePlacesPiecesAndOffsetsIndices) {
    Mesh a = Quad(), b = Quad();
    b.SetTriangles({0, 1, 2}, 1);  // a second submesh on the same vertices
    Mesh out;
    // Vertices 0 to 3 come from a and 4 to 7 from b, with 2 + 2 + 1 triangles. The piece without a
    // mesh and the one naming a submesh that a lacks are skipped without failing the rest.
    out.CombineMeshes({{&a, 0, Matrix4x4::identity()},
                       {&b, 0, Matrix4x4::Translate({5, 0, 0})},
                       {&b, 1, Matrix4x4::Translate({5, 0, 0})},
                       {nullptr, 0, Matrix4x4::identity()},
                       {&a, 3, Matrix4x4::identity()}});
    // b's two submeshes share one copy of its vertices.
    ASSERT_EQ(out.vertexCount(), 8);
    ASSERT_EQ(out.subMeshCount(), 1);
    EXPECT_EQ(out.triangleCount(), 5);
    const auto& t = out.GetTriangles(0);
    // The first six indices are a's own. After them come b's two lists, each raised by 4: 0 1 2 2
    // 3 0 becomes 4 5 6 6 7 4, and 0 1 2 becomes 4 5 6.
    EXPECT_EQ(std::vector<uint32_t>(t.begin() + 6, t.end()),
              (std::vector<uint32_t>{4, 5, 6, 6, 7, 4, 4, 5, 6}));
    EXPECT_EQ(out.vertices()[4], Vector3(5, 0, 0));
    EXPECT_EQ(out.uv(0).size(), 8u);
    EXPECT_EQ(out.bounds().max(), Vector3(6, 0, 1));

    Mesh split;
    // With false each piece keeps its own submesh, but the vertices still go into one list, so the
    // second piece's indices are shifted all the same.
    split.CombineMeshes({{&a, 0, Matrix4x4::identity()}, {&b, 1, Matrix4x4::identity()}}, false);
    EXPECT_EQ(split.subMeshCount(), 2);
    EXPECT_EQ(split.GetTriangles(1), (std::vector<uint32_t>{4, 5, 6}));
}

TEST(Mesh, CombineFillsChannelsMissingFromSomePieces) {
    Mesh a = Quad();
    Mesh b("bare");
    b.vertices({{0, 0, 0}, {1, 0, 0}, {0, 1, 0}});
    b.SetTriangles({0, 1, 2}, 0);
    a.colors({{1, 0, 0}, {1, 0, 0}, {1, 0, 0}, {1, 0, 0}});
    Mesh out;
    out.CombineMeshes({{&b, 0, {}}, {&a, 0, {}}});
    EXPECT_EQ(out.uv(0).size(), 7u);
    EXPECT_EQ(out.colors().size(), 7u);
    // Output vertex 1 belongs to the bare piece and gets a zero UV. Vertex 4 is the quad's vertex
    // 1, after three bare ones, and keeps its (0, 1).
    EXPECT_EQ(out.uv(0)[1], Vector2(0, 0));
    EXPECT_EQ(out.uv(0)[4], Vector2(0, 1));
    // A channel that no piece has stays empty and is not filled in.
    EXPECT_TRUE(out.normals().empty());
}

TEST(Mesh, BlendShapeFramesMustMatchTheVertexCount) {
    Mesh m = Quad();
    std::vector<Vector3> d(4, {0, 1, 0});
    EXPECT_TRUE(m.AddBlendShapeFrame("lift", 100.0f, d, {}, {}));
    // Frames are gathered by shape name, so this one joins "lift" as its second frame, even though
    // its weight is below the first one's.
    EXPECT_TRUE(m.AddBlendShapeFrame("lift", 50.0f, d, d, {}));
    EXPECT_FALSE(m.AddBlendShapeFrame("bad", 1.0f, std::vector<Vector3>(3), {}, {}));
    ASSERT_EQ(m.blendShapeCount(), 1);
    EXPECT_EQ(m.blendShapes()[0].frames.size(), 2u);
}

TEST(Mesh, LargeMeshesSwitchTo32BitIndices) {
    Mesh m;
    m.vertices(std::vector<Vector3>(70000));
    // 70000 vertices are more than the 65536 a 16-bit index can tell apart, so the later request
    // for UInt16 has no effect.
    EXPECT_EQ(m.indexFormat(), IndexFormat::UInt32);
    m.indexFormat(IndexFormat::UInt16);
    EXPECT_EQ(m.indexFormat(), IndexFormat::UInt32);
}
