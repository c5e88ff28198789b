/*
 * Sweeps small hand-made profiles along CurvePlatform paths and checks the resulting meshes: ring
 * and triangle counts, winding, caps, borders, texture coordinates and fence ends. Most tests fill
 * a CurvePlatform directly and pass its fields through the local Build helper to
 * PlatformExtrusion::Build, which may write settings back into the transforms it is given. The
 * CurvePlatform tests instead activate a game object in a test scene, so the component runs the
 * sweep itself and hands the mesh to its filter and colliders. The closing test feeds
 * pseudo-random authored data and accepts either a consistent mesh or a refusal with a reason.
 */
#include <gtest/gtest.h>

#include <random>
#include <set>

#include "TrackTestUtil.h"
#include "engine/core/Log.h"
#include "engine/mesh/Mesh.h"
#include "engine/mesh/MeshFilter.h"
#include "engine/physics/MeshCollider.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Transform.h"
#include "game/track/CurvePlatform.h"
#include "game/track/PlatformExtrusion.h"
#include "support/SceneTestContext.h"

using namespace com::quivo::BezierCurve;
using engine::Mesh;
using engine::Vector2;
using engine::Vector3;
using tracktest::Near;

namespace {

// One profile row: point, normal and texture coordinate across the profile. The default for uVZero
// lets the tables below list five numbers and add a sixth only where the flag is wanted.
struct P {
    float x, y, nx, ny, u;
    bool uVZero = false;
};

// Keeps the rows in the order given, because neighbouring points become quads and their order
// decides which way the faces point. The shape is returned non-const so that callers can set its
// flags and offset afterwards.
std::shared_ptr<PlatformShape> ShapeOf(const std::vector<P>& pts) {
    auto s = std::make_shared<PlatformShape>();
    s->name = "test";
    for (const P& p : pts) {
        PlatformShapeVertex v({p.x, p.y}, {p.nx, p.ny}, p.u, false);
        v.uVZero = p.uVZero;
        s->platformShapeVertices.push_back(v);
    }
    return s;
}

// A walkable slab 2 wide and 0.3 deep: top left to right with three middle points, then
// hard edges down the right, along the bottom and up the left (clockwise from behind).
std::shared_ptr<PlatformShape> Slab() {
    // Corners appear twice, once with the normal of each side that meets there, so shading breaks
    // at the edge. That gives 5 top, 2 right, 2 bottom and 2 left vertices, 11 in all, and the
    // last point returns to the first one's position because the sweep does not close a profile by
    // itself.
    auto s = ShapeOf({{-1, 0, 0, 1, 0},
                      {-0.5f, 0, 0, 1, 0.25f},
                      {0, 0, 0, 1, 0.5f, true},
                      {0.5f, 0, 0, 1, 0.75f},
                      {1, 0, 0, 1, 1},
                      {1, 0, 1, 0, 0},
                      {1, -0.3f, 1, 0, 0.1f},
                      {1, -0.3f, 0, -1, 0},
                      {-1, -0.3f, 0, -1, 1},
                      {-1, -0.3f, -1, 0, 0},
                      {-1, 0, -1, 0, 0.1f}});
    s->isPlatform(true);
    return s;
}

// A round rail of 13 points (the last closes the loop), clockwise about the path's
// height so that its end caps face outwards.
std::shared_ptr<PlatformShape> Rail(int points = 13) {
    std::vector<P> pts;
    for (int i = 0; i < points; ++i) {
        // The step is fixed at 30 degrees whatever the number of points, and the minus sign makes
        // it clockwise. For i = 3 the angle is -90 degrees, giving point (0, -0.1), normal (0, -1)
        // and u = 0.25. With 12 points the loop stays open at -330 degrees, which the tests use as
        // a fence that is too short.
        float a = -engine::Mathf::PI * 2.0f * static_cast<float>(i) / 12.0f;
        pts.push_back(
            {0.1f * std::cos(a), 0.1f * std::sin(a), std::cos(a), std::sin(a), static_cast<float>(i) / 12});
    }
    auto s = ShapeOf(pts);
    s->isFence(true);
    return s;
}

// Collects log lines for as long as it lives. The sink holds a pointer to this object, so an
// instance must not be copied or moved; the destructor removes the sink before the lines vector is
// destroyed.
struct LogCapture {
    std::vector<std::string> lines;
    int id;
    LogCapture() {
        id = engine::Log::AddSink([this](engine::LogLevel, const std::string& l) { lines.push_back(l); });
    }
    ~LogCapture() { engine::Log::RemoveSink(id); }
    int Count(const std::string& s) const {
        int n = 0;
        // Compares whole lines, not substrings, so the text passed in must match the logged
        // message character for character.
        for (const auto& l : lines) n += l == s;
        return n;
    }
};

// The transforms go in by reference, so whatever the sweep writes back, such as caps for fenced
// ends or derived border settings, can be read from p afterwards. Pass an error string only when a
// refusal is expected or possible.
std::shared_ptr<Mesh> Build(CurvePlatform& p, std::string* error = nullptr) {
    return PlatformExtrusion::Build(p.platformShapes, p.platformShapeTransforms, p.curveData, p.GetSpline(),
                                    error);
}

// Every triangle's face points the way its vertex normals do, and no triangle is a sliver
// pointing backwards: the check for flipped faces.
void ExpectFacesAgreeWithNormals(const Mesh& m) {
    const auto& v = m.vertices();
    const auto& n = m.normals();
    const auto t = m.triangles();
    int flipped = 0;
    for (size_t i = 0; i < t.size(); i += 3) {
        // The cross product of two edges follows the winding, and its length is twice the
        // triangle's area. Triangles that collapse to almost nothing have no usable direction and
        // are skipped.
        Vector3 f = Vector3::Cross(v[t[i + 1]] - v[t[i]], v[t[i + 2]] - v[t[i]]);
        if (f.magnitude() < 1e-7f) continue;
        Vector3 avg = n[t[i]] + n[t[i + 1]] + n[t[i + 2]];
        // Only the sign matters, so the summed normals need no scaling. A face at exactly right
        // angles to its normals also counts as flipped.
        if (Vector3::Dot(f, avg) <= 0.0f) ++flipped;
    }
    EXPECT_EQ(flipped, 0) << "of " << t.size() / 3 << " triangles";
}

}  // namespace

// The larger of the two angles decides and they are not added up: 30 and 30 give step 3, just as
// 15.5 alone does. The table pins the upper ends of two ranges, since 15 still gives 4 and 30
// still gives 3, while 31 has dropped to 2 and 61 to 1.
TEST(PlatformExtrusion, QualityStepFollowsTheSharpestBendOrBank) {
    struct Case {
        float a, b;
        int q;
    } cases[] = {{0, 0, 4}, {15, 0, 4}, {15.5f, 0, 3}, {0, 31, 2}, {30, 30, 3}, {61, 0, 1}, {0, 90, 1}};
    for (const Case& c : cases) EXPECT_EQ(PlatformExtrusion::QualityStep(c.a, c.b), c.q) << c.a << "/" << c.b;
}

TEST(PlatformExtrusion, StraightEvenTopIsOneStripWithoutItsFlatMiddle) {
    LogCapture log;
    CurvePlatform p;
    // The values are length in segments, angle, directionAngle and tilt, in that order; a segment
    // is one unit long, so this path runs straight from x = 0 to x = 3.
    p.curveData = {3, 0, 0, 0};
    p.platformShapes = {Slab()};
    auto mesh = Build(p);
    ASSERT_TRUE(mesh);
    EXPECT_EQ(log.Count("poligon guality: 4"), 1);
    // Two rings of the eight edge and underside vertices; quads over the top, the right
    // side, the bottom and the left side.
    EXPECT_EQ(mesh->vertexCount(), 16);
    // Four quads of two triangles each. Keeping the three middle points of the top would give
    // seven quads and 14 triangles.
    EXPECT_EQ(mesh->triangleCount(), 8);
    EXPECT_TRUE(Near(mesh->bounds().min(), {0, -0.3f, -1}, 1e-5f));
    EXPECT_TRUE(Near(mesh->bounds().max(), {3, 0, 1}, 1e-5f));
    ExpectFacesAgreeWithNormals(*mesh);
    // Lateral z is the profile's x mirrored: the profile's right (+x) is the path's -z.
    EXPECT_TRUE(Near(mesh->vertices()[1], {0, 0, -1}, 1e-6f));
}

TEST(PlatformExtrusion, BendsKeepEveryQthSample) {
    LogCapture log;
    CurvePlatform p;
    p.curveData = {2, 100, 0, 0};  // 50 degrees per segment
    p.platformShapes = {Slab()};
    auto mesh = Build(p);
    ASSERT_TRUE(mesh);
    EXPECT_EQ(log.Count("poligon quality: 2"), 1);
    // Each segment is divided into ten sample steps, so two segments run from sample 0 to 20. A
    // step of 2 leaves 11 rings, and each carries all 11 slab vertices because nothing is dropped
    // from the top on a bend.
    EXPECT_EQ(mesh->vertexCount(), 11 * 11);  // samples 0, 2, ..., 20; the full profile
    ExpectFacesAgreeWithNormals(*mesh);
    // A narrowing width on a straight keeps the changing samples (and every fourth).
    CurvePlatform narrowing;
    narrowing.curveData = {2, 0, 0, 0};
    narrowing.platformShapes = {Slab()};
    narrowing.platformShapeTransforms.resize(1);
    // The width stays at 1 for the first half and then falls with slope -1 to 0.5. Half way along
    // two units is sample 10, so 12 is the first multiple of four inside the narrowing part.
    narrowing.platformShapeTransforms[0].scaleCurveZ =
        engine::AnimationCurve({{0, 1}, {0.5f, 1}, {1, 0.5f, -1, -1}});
    auto m2 = Build(narrowing);
    ASSERT_TRUE(m2);
    // Flat until half way (dropped), then narrowing: j = 0, 12, 16, 20, full profile.
    EXPECT_EQ(m2->vertexCount(), 4 * 11);
}

TEST(PlatformExtrusion, StartCapRingsAndSkippedStrips) {
    CurvePlatform p;
    p.curveData = {2, 0, 0, 0};
    const float d = 0.7071068f;  // corner normals
    // Each corner is a single point with a diagonal normal, unlike the slab's doubled corners, so
    // a ring has just four vertices and ring numbers are easy to work out.
    auto box =
        ShapeOf({{-1, 0.2f, -d, d, 0}, {1, 0.2f, d, d, 1}, {1, -0.2f, d, -d, 0}, {-1, -0.2f, -d, -d, 1}});
    p.platformShapes = {box};
    p.platformShapeTransforms.resize(1);
    p.platformShapeTransforms[0].startCap = true;
    p.platformShapeTransforms[0].offset = {0, 0.05f};
    auto mesh = Build(p);
    ASSERT_TRUE(mesh);
    const int m = 4;
    const auto& v = mesh->vertices();
    const auto& n = mesh->normals();
    // K = S0 S0 S0 S1 S2 S2 S20: rings 0-2 share the start sample.
    ASSERT_EQ(mesh->vertexCount(), 7 * m);
    // Rings 0 and 1 both face straight back along the path and form the flat cap. Ring 2 sits at
    // the same start sample but keeps the surface normals, which is what makes the edge between
    // cap and side hard.
    for (int j = 0; j < m; ++j) {
        EXPECT_NEAR(v[static_cast<size_t>(j)].y, 0.05f, 1e-6f) << "cap ring flat at offset.y";
        EXPECT_NEAR(v[static_cast<size_t>(m + j)].x, 0.0f, 1e-6f);
        EXPECT_NEAR(v[static_cast<size_t>(2 * m + j)].x, 0.0f, 1e-6f);
        EXPECT_TRUE(Near(n[static_cast<size_t>(j)], {-1, 0, 0}, 1e-6f));
        EXPECT_TRUE(Near(n[static_cast<size_t>(m + j)], {-1, 0, 0}, 1e-6f));
        EXPECT_FALSE(Near(n[static_cast<size_t>(2 * m + j)], {-1, 0, 0}, 1e-3f));
    }
    std::set<std::pair<uint32_t, uint32_t>> strips;  // (lower ring, upper ring) per triangle
    const auto t = mesh->triangles();
    for (size_t i = 0; i < t.size(); i += 3) {
        // Vertices are stored ring after ring, so dividing an index by m gives its ring: vertex 9
        // belongs to ring 2. The smallest and largest index of a triangle therefore name the two
        // rings it joins.
        uint32_t lo = std::min({t[i], t[i + 1], t[i + 2]}) / m, hi = std::max({t[i], t[i + 1], t[i + 2]}) / m;
        strips.insert({lo, hi});
    }
    EXPECT_TRUE(strips.count({0, 1}));   // the cap face
    // Rings 1 and 2 share a sample, and so do rings 4 and 5. Quads between them would have no
    // length, so the sweep leaves those strips out and the rings only separate normals or texture
    // coordinates.
    EXPECT_FALSE(strips.count({1, 2}));  // behind the cap
    EXPECT_TRUE(strips.count({2, 3}));
    EXPECT_FALSE(strips.count({4, 5}));  // the band's seam
    EXPECT_TRUE(strips.count({5, 6}));
    ExpectFacesAgreeWithNormals(*mesh);
}

// Borders derive their settings from the bordered top's transform, and the sign of the border's
// own offset.x picks the side. A border without a sideways offset has no path of its own, so its
// stored transform stays as authored.
TEST(PlatformExtrusion, BordersTakeTheTopsSettingsAlongTheirOwnPath) {
    CurvePlatform p;
    p.curveData = {2, 0, 0, 0};
    auto top = Slab();
    top->isbordered(true);
    auto right = ShapeOf({{0, 0, -1, 0, 0}, {0, 0.2f, 0, 1, 0.5f}, {0.1f, 0.2f, 1, 0, 1}});
    right->isBorder(true);
    right->offset = {0.05f, 0};
    auto left = ShapeOf({{-0.1f, 0.2f, -1, 0, 0}, {0, 0.2f, 0, 1, 0.5f}, {0, 0, 1, 0, 1}});
    left->isBorder(true);
    left->offset = {-0.05f, 0};
    auto centred = ShapeOf({{0, 0, 0, 1, 0}, {0.1f, 0, 0, 1, 1}});
    centred->isBorder(true);
    p.platformShapes = {top, right, left, centred};
    p.platformShapeTransforms.resize(4);
    p.platformShapeTransforms[0].offset = {0.2f, 0.1f};
    p.platformShapeTransforms[0].textureScale = {2, 3};
    p.platformShapeTransforms[3].textureScale = {7, 7};
    ASSERT_TRUE(Build(p));
    const auto& tr = p.platformShapeTransforms;
    EXPECT_TRUE(tr[1].useCurveOffset);
    // The top's offset 0.2 plus 0.9 gives 1.1 on the right, and the left border mirrors it with
    // 0.2 - 0.9 = -0.7. The height 0.1 and the texture scale are taken from the top unchanged.
    EXPECT_FLOAT_EQ(tr[1].offset.x, 1.1f);
    EXPECT_FLOAT_EQ(tr[1].offset.y, 0.1f);
    EXPECT_EQ(tr[1].textureScale, Vector2(2, 3));
    EXPECT_FLOAT_EQ(tr[2].offset.x, 0.2f - 0.9f);
    EXPECT_FALSE(tr[3].useCurveOffset);  // centred border: the copy is used, not stored
    EXPECT_EQ(tr[3].textureScale, Vector2(7, 7));
    EXPECT_FALSE(tr[0].useCurveOffset);
    // Building again derives the same settings (no drift from the stored copy).
    ASSERT_TRUE(Build(p));
    EXPECT_FLOAT_EQ(p.platformShapeTransforms[1].offset.x, 1.1f);
}

TEST(PlatformExtrusion, TextureCoordinates) {
    CurvePlatform p;
    p.curveData = {2, 10, 0, 0};
    auto top = Slab();
    top->isbordered(true);
    top->platformShapeVertices[2].uVZero = true;  // the middle point
    // The value 0.3 differs from both numbers expected below, so a 0 can only come from the uVZero
    // flag and a 0.5 only from the finish band. The slab's own 0.5 could not tell these apart.
    top->platformShapeVertices[2].uCoord = 0.3f;
    p.platformShapes = {top};
    p.platformShapeTransforms.resize(1);
    auto& tr = p.platformShapeTransforms[0];
    tr.startTrim = 0.5f;
    tr.textureScale = {1, 2};
    tr.textureOffset = {0, 1};
    tr.finishCap = true;
    auto mesh = Build(p);
    ASSERT_TRUE(mesh);
    const auto& uv = mesh->uv(0);
    const size_t m = top->platformShapeVertices.size();
    // Texture x runs along the path and y across the profile. The first ring sits at the start
    // trim of 0.5, to which the offset 1 is added before scaling by 2, so the texture does not
    // slide when an end is trimmed.
    EXPECT_NEAR(uv[0].x, 3.0f, 1e-5f);  // 2 * (1 + 0.5)
    const size_t rings = uv.size() / m;
    // The middle: uVZero gives 0; in the finish band (not the cap rings) it becomes 0.5.
    EXPECT_EQ(uv[2].y, 0.0f);
    // The last two rings belong to the cap, which makes rings - 3 the last ring of the finish
    // band.
    EXPECT_EQ(uv[(rings - 3) * m + 2].y, 0.5f);
    EXPECT_NEAR(uv[(rings - 3) * m + 1].y, 0.75f, 1e-6f);  // 0.25 lifted into the band's half
    EXPECT_NEAR(uv[(rings - 3) * m + 3].y, 0.75f, 1e-6f);  // 0.75 stays
    EXPECT_EQ(uv[(rings - 1) * m + 2].y, 0.0f);            // cap ring: no band shift
}

TEST(PlatformExtrusion, EqualPointsMakeAHardEdgeWithoutAQuad) {
    CurvePlatform p;
    p.curveData = {1, 0, 0, 0};
    // Points 1 and 2 share a position but not a normal. Of the three neighbouring pairs only two
    // have any width, and the last point is not joined back to the first.
    p.platformShapes = {ShapeOf({{-1, 0, 0, 1, 0}, {0, 0, 0, 1, 0}, {0, 0, 1, 0, 0}, {0, -1, 1, 0, 0}})};
    auto mesh = Build(p);
    ASSERT_TRUE(mesh);
    EXPECT_EQ(mesh->triangleCount(), 4);  // quads 0-1 and 2-3, none across the split normal
    // The border flag stops the surface after a vertex too.
    auto s = ShapeOf({{-1, 0, 0, 1, 0}, {0, 0, 0, 1, 0}, {1, 0, 0, 1, 0}, {1, -1, 0, 1, 0}});
    // Without the flag the three neighbouring pairs would give six triangles; marking vertex 0
    // removes the quad from 0 to 1.
    s->platformShapeVertices[0].border = true;
    p.platformShapes = {s};
    EXPECT_EQ(Build(p)->triangleCount(), 4);
}

TEST(PlatformExtrusion, FencesThinTheirProfileAndRoundOrCurlTheirEnds) {
    CurvePlatform p;
    p.curveData = {3, 0, 0, 0};
    p.platformShapes = {Rail()};
    p.platformShapeTransforms.resize(1);
    // Only the fence flags are set here. The sweep turns them into caps and stores that in the
    // transforms, which the checks below read back.
    p.platformShapeTransforms[0].startFence = true;
    p.platformShapeTransforms[0].finishFence = true;
    auto mesh = Build(p);
    ASSERT_TRUE(mesh);
    EXPECT_TRUE(p.IsFence());
    EXPECT_TRUE(p.platformShapeTransforms[0].startCap);  // written back
    EXPECT_TRUE(p.platformShapeTransforms[0].finishCap);
    // The 13 rail points are thinned to nine for each ring, so the total must divide by nine
    // however many rings the sweep keeps.
    EXPECT_EQ(mesh->vertexCount() % 9, 0);
    // Rounded ends dip along a quarter circle of radius 1 towards both ends.
    EXPECT_LT(mesh->bounds().min().y, -0.5f);
    ExpectFacesAgreeWithNormals(*mesh);

    // Raised fences curl instead: the path stays within a tenth of the arc of the anchor
    // one unit in, so nothing reaches back more than that plus the pitched profile.
    p.platformShapeTransforms.assign(1, {});
    p.platformShapeTransforms[0].startFence = true;
    // The height alone selects the kind of end: a fence at offset.y = 0 is rounded downwards, a
    // raised one curls.
    p.platformShapeTransforms[0].offset = {0, 0.1f};
    auto curled = Build(p);
    ASSERT_TRUE(curled);
    EXPECT_GT(curled->bounds().min().x, 1.0f - 0.07f - 0.2f);
    EXPECT_GT(curled->bounds().min().y, -0.07f - 0.1f);
    ExpectFacesAgreeWithNormals(*curled);
}

// Each case starts from a valid three-unit straight slab and spoils it in one way. A refusal must
// return no mesh, give a message containing the stated reason and leave the caps in the transform
// as they were.
TEST(PlatformExtrusion, AuthoringErrorsSkipThePlatformAndSayWhy) {
    struct Case {
        const char* name;
        std::function<void(CurvePlatform&)> setup;
        const char* reason;
    } cases[] = {
        {"short fence", [](CurvePlatform& p) { p.platformShapes = {Rail(12)}; }, "at least 13"},
        {"trim past the end", [](CurvePlatform& p) { p.platformShapeTransforms[0].lengthTrim = 3.5f; },
         "lengthTrim 3.5"},
        {"trim past after a start trim",
         [](CurvePlatform& p) {
             p.platformShapeTransforms[0].startTrim = 1;
             // The path is 3 units long and the start trim takes 1, so 2.5 units no longer fit in
             // the 2 that are left.
             p.platformShapeTransforms[0].lengthTrim = 2.5f;
         },
         "reaches past the 2 units"},
        {"rounded end too short",
         [](CurvePlatform& p) {
             // Half a unit covers about five sample steps at ten to the unit, too few for either a
             // rounded or a curled end.
             p.platformShapeTransforms[0].lengthTrim = 0.5f;
             p.platformShapeTransforms[0].finishFence = true;
         },
         "rounded finish needs 10"},
        {"curl too short",
         [](CurvePlatform& p) {
             p.platformShapes = {Rail()};
             p.platformShapeTransforms[0].lengthTrim = 0.5f;
             p.platformShapeTransforms[0].startFence = true;
             p.platformShapeTransforms[0].offset = {0, 0.5f};
         },
         "curled start needs 11"},
        {"no segments", [](CurvePlatform& p) { p.curveData.length = 0; }, "at least 1"},
        {"too many segments", [](CurvePlatform& p) { p.curveData.length = 1000000000; }, "at most 1000"},
    };
    for (const Case& c : cases) {
        CurvePlatform p;
        p.curveData = {3, 0, 0, 0};
        p.platformShapes = {Slab()};
        p.platformShapeTransforms.resize(1);
        // Runs after the defaults are in place, because most of the setups write to transform 0
        // and need it to exist.
        c.setup(p);
        // Taken after the setup and before the build, so it holds exactly what the author would
        // have entered.
        const auto before = p.platformShapeTransforms[0];
        std::string error;
        EXPECT_FALSE(Build(p, &error)) << c.name;
        EXPECT_NE(error.find(c.reason), std::string::npos) << c.name << ": " << error;
        EXPECT_EQ(p.platformShapeTransforms[0].startCap, before.startCap) << c.name;  // nothing written back
        EXPECT_EQ(p.platformShapeTransforms[0].finishCap, before.finishCap) << c.name;
    }
}

namespace {
// A level object holding one platform object with a mesh filter and two colliders.
struct PlatformInLevel {
    engine::GameObject* level;
    engine::GameObject* object;
    CurvePlatform* platform;
    PlatformInLevel(cirrus::test::SceneTestContext& ctx, CurveData path,
                    std::vector<std::shared_ptr<const PlatformShape>> shapes) {
        // The names matter: the error test below expects the level's name and the path from
        // beneath it, Platforms/Platform_7, in the logged message.
        level = ctx.Create("Level_3");
        auto* group = ctx.Create("Platforms", level->transform());
        object = ctx.Create("Platform_7", group->transform());
        // Filled while inactive, so the first sweep happens on activation as in a level build.
        object->SetActive(false);
        object->AddComponent<engine::MeshFilter>();
        object->AddComponent<engine::MeshCollider>();
        object->AddComponent<engine::MeshCollider>();
        platform = object->AddComponent<CurvePlatform>();
        platform->curveData = path;
        platform->platformShapes = std::move(shapes);
    }
};
}  // namespace

TEST(CurvePlatform, SweepsWhenEnabledAndHandsTheMeshToFilterAndColliders) {
    cirrus::test::SceneTestContext ctx;
    PlatformInLevel lvl(ctx, {4, 90, 0, 30}, {nullptr, Slab()});  // missing shapes are skipped
    EXPECT_FALSE(lvl.platform->isSetup);
    lvl.object->SetActive(true);
    ASSERT_TRUE(lvl.platform->isSetup);
    auto* filter = lvl.object->GetComponent<engine::MeshFilter>();
    auto mesh = filter->sharedMesh();
    ASSERT_TRUE(mesh);
    EXPECT_EQ(mesh->name, "Dynamic");
    EXPECT_EQ(mesh->hideFlags, engine::HideFlags::HideAndDontSave);
    EXPECT_EQ(mesh->subMeshCount(), 1);
    // Filter and both colliders must point at one and the same mesh, not at equal copies, so that
    // what is drawn and what is hit cannot differ.
    for (auto* c : lvl.object->GetComponents<engine::MeshCollider>()) EXPECT_EQ(c->sharedMesh(), mesh);
    EXPECT_FALSE(lvl.platform->IsFence());
    ExpectFacesAgreeWithNormals(*mesh);
    ctx.StepFrame();

    // Disabling leaves the mesh; enabling again sweeps a fresh one.
    lvl.platform->enabled(false);
    EXPECT_EQ(filter->sharedMesh(), mesh);
    lvl.platform->enabled(true);
    EXPECT_NE(filter->sharedMesh(), mesh);
    // Path and shapes have not changed in between, so the new mesh must repeat the old vertices
    // exactly.
    EXPECT_EQ(filter->sharedMesh()->vertices(), mesh->vertices());
}

TEST(CurvePlatform, AnAuthoringErrorLogsWhichPlatformOfWhichLevelAndBuildsNothing) {
    cirrus::test::SceneTestContext ctx;
    PlatformInLevel lvl(ctx, {3, 0, 0, 0}, {Rail(12)});
    // Created after the level is set up, so it hears only what activation and the following frame
    // log. The test reads the last line, so nothing may be logged after the refusal.
    LogCapture log;
    lvl.object->SetActive(true);
    ctx.StepFrame();
    EXPECT_FALSE(lvl.platform->isSetup);
    EXPECT_FALSE(lvl.object->GetComponent<engine::MeshFilter>()->sharedMesh());
    ASSERT_FALSE(log.lines.empty());
    EXPECT_NE(
        log.lines.back().find("Platform Platforms/Platform_7 of level Level_3 is not built: fence shape"),
        std::string::npos)
        << log.lines.back();
}

TEST(PlatformExtrusion, AuthoredMeshesAreBentOncePerSegment) {
    CurvePlatform p;
    p.curveData = {3, 60, 0, 0};
    p.platformShapes = {Slab()};
    p.platformShapeTransforms.resize(1);
    auto tile = std::make_shared<Mesh>("tile");
    tile->vertices({{-1, 0, -1}, {-1, 0, 1}, {0, 0, 1}, {0, 0, -1}});
    tile->normals(std::vector<Vector3>(4, {0, 1, 0}));
    tile->SetTriangles({0, 1, 2, 2, 3, 0}, 0);
    // With this flag the tile replaces the slab's profile: three segments take three copies of 4
    // vertices and 2 triangles, giving the 12 and 6 expected below.
    p.platformShapeTransforms[0].useplatformMesh = true;
    p.platformShapeTransforms[0].platformMesh = tile;
    auto mesh = Build(p);
    ASSERT_TRUE(mesh);
    EXPECT_EQ(mesh->vertexCount(), 12);
    EXPECT_EQ(mesh->triangleCount(), 6);
    Spline s = p.GetSpline();
    // Index 10 is vertex 2 of the third copy (2 * 4 + 2). That tile spans x from -1 to 0 and
    // covers the path from 2 to 3, so its x = 0 edge lands on the sample at 3.
    EXPECT_TRUE(Near(mesh->vertices()[10],
                     s.GetSample(3).position + s.GetSample(3).rotation * Vector3(0, 0, 1), 1e-5f));
}

// Arbitrary authored data never crashes or reads outside its arrays: each platform either
// builds a consistent mesh or is refused with a reason.
TEST(PlatformExtrusion, ArbitraryAuthoredDataBuildsOrIsRefused) {
    // The fixed seed makes a failing case repeat on the same toolchain. The standard leaves the
    // distribution's algorithm open, so other libraries may draw other cases, and the two limits
    // at the end are loose for that reason.
    std::mt19937 rng(20261223);
    auto uni = [&](float a, float b) { return std::uniform_real_distribution<float>(a, b)(rng); };
    auto coin = [&](float p) { return uni(0, 1) < p; };
    int built = 0, refused = 0;
    for (int n = 0; n < 300; ++n) {
        CurvePlatform p;
        // The cast cuts off the fraction, so lengths run from 0 to 4, and 0 covers the refusal of
        // a path without segments.
        p.curveData = {static_cast<int>(uni(0, 5)), uni(-400, 400), uni(-180, 180), uni(-400, 400)};
        const int shapes = static_cast<int>(uni(0, 4));
        for (int s = 0; s < shapes; ++s) {
            auto shape = std::make_shared<PlatformShape>();
            const int verts = static_cast<int>(uni(0, 20));
            for (int v = 0; v < verts; ++v) {
                PlatformShapeVertex vx({uni(-2, 2), uni(-1, 1)}, {uni(-1, 1), uni(-1, 1)}, uni(0, 1),
                                       coin(0.2f));
                vx.uVZero = coin(0.2f);
                // Repeats the previous position in about a fifth of the cases, which produces hard
                // edges and profile steps of zero width.
                if (v > 0 && coin(0.2f)) vx.point = shape->platformShapeVertices.back().point;
                shape->platformShapeVertices.push_back(vx);
            }
            shape->isPlatform(coin(0.5f));
            shape->isFence(coin(0.3f));
            shape->isbordered(coin(0.5f));
            shape->isBorder(coin(0.3f));
            shape->borderCount(static_cast<int>(uni(-1, 6)));
            shape->offset = {uni(-1, 1), uni(-0.2f, 0.2f)};
            p.platformShapes.push_back(coin(0.1f) ? nullptr : shape);
        }
        // Drawn separately from the number of shapes, so there may be fewer transforms than
        // shapes, or more.
        const int transforms = static_cast<int>(uni(0, 5));
        for (int t = 0; t < transforms; ++t) {
            PlatformShapeTransform tr;
            tr.useCurveOffset = coin(0.3f);
            tr.offset = {uni(-2, 2), uni(-0.1f, 0.5f)};
            tr.scale = {uni(0.5f, 2), uni(0.5f, 2)};
            if (coin(0.3f)) tr.scaleCurveZ = engine::AnimationCurve::Linear(0, uni(0, 2), 1, uni(0, 2));
            tr.useScaleCurveY = coin(0.3f);
            tr.startFence = coin(0.3f);
            tr.finishFence = coin(0.3f);
            tr.startCap = coin(0.4f);
            tr.finishCap = coin(0.4f);
            // Trims reach up to 5 while the longest path is 4, so some of them must run past the
            // end.
            tr.startTrim = coin(0.3f) ? uni(-1, 5) : -1.0f;
            tr.lengthTrim = coin(0.3f) ? uni(-1, 5) : -1.0f;
            p.platformShapeTransforms.push_back(tr);
        }
        std::string error;
        auto mesh = Build(p, &error);
        if (!mesh) {
            EXPECT_FALSE(error.empty()) << "case " << n;
            ++refused;
            continue;
        }
        ++built;
        const auto count = static_cast<uint32_t>(mesh->vertexCount());
        EXPECT_EQ(mesh->normals().size(), count) << "case " << n;
        EXPECT_EQ(mesh->uv(0).size(), count) << "case " << n;
        // Stops at the first index outside the vertex array, as one bad ring would otherwise
        // report thousands of failures.
        for (uint32_t i : mesh->triangles()) ASSERT_LT(i, count) << "case " << n;
    }
    // Guards the test itself: if nearly all cases were refused, or nearly all built, one of the
    // two branches would hardly be checked.
    EXPECT_GT(built, 50);
    EXPECT_GT(refused, 20);
}
