/*
 * Checks the path mathematics beneath the platforms: sampling a spline, joining segments, bending
 * meshes along it and assembling the result. PathOf turns four path values into a Spline through
 * CurvePlatform, and the spline tests then read it by distance with GetSample or as one flat list
 * with GetSamples. The mesh tests bend a small strip with PathDeform, rotate texture coordinates
 * and merge given arrays with a source mesh through MeshUtility::Update.
 */
#include <gtest/gtest.h>

#include <stdexcept>

#include "TrackTestUtil.h"
#include "engine/mesh/Mesh.h"
#include "game/track/CurvePlatform.h"
#include "game/track/MeshUtility.h"
#include "game/track/Spline.h"
#include "game/track/SplineExpressions.h"

using namespace com::quivo::BezierCurve;
using engine::AnimationCurve;
using engine::Mesh;
using engine::Quaternion;
using engine::Vector2;
using engine::Vector3;
using tracktest::Near;

namespace {
// Goes through CurvePlatform::GetSpline, so the tests cover the same route from curve data to
// spline that the platform sweep uses.
Spline PathOf(int length, float angle, float direction = 0, float tilt = 0) {
    CurvePlatform p;
    p.curveData = {length, angle, direction, tilt};
    return p.GetSpline();
}
}  // namespace

TEST(Spline, PlatformPathsMatchTheReference) {
    auto lines = tracktest::ReadJsonLines("platform_paths.jsonl");
    ASSERT_FALSE(lines.empty());
    for (const auto& line : lines) {
        const auto& cd = line["curveData"];
        const int n = cd["length"].get<int>();
        Spline s =
            PathOf(n, cd["angle"].get<float>(), cd["directionAngle"].get<float>(), cd["tilt"].get<float>());
        SCOPED_TRACE(cd.dump());
        EXPECT_EQ(s.length(), static_cast<float>(n));
        // Errors add up from segment to segment, so the allowance grows with the length: 1e-4 for
        // one segment, 5e-4 for five.
        const float tol = 1e-4f * static_cast<float>(n);
        for (const auto& ref : line["samples"]) {
            const CurveSample got = s.GetSample(ref["at"].get<float>());
            EXPECT_TRUE(Near(got.position, tracktest::V3(ref["position"]), tol)) << "at " << ref["at"];
            EXPECT_TRUE(Near(got.rotation, tracktest::Q(ref["rotation"]), tol)) << "at " << ref["at"];
            EXPECT_TRUE(Near(got.roll, tracktest::Q(ref["roll"]), tol)) << "at " << ref["at"];
        }
    }
}

TEST(Spline, ThreeStraightSegments) {
    Spline s = PathOf(3, 0);
    EXPECT_EQ(s.length(), 3.0f);
    EXPECT_TRUE(Near(s.GetSample(2.5f).position, {2.5f, 0, 0}, 1e-5f));
    CurveSample end = s.GetSample(3.0f);
    EXPECT_EQ(end.position, s.samples.back().back().position);
    EXPECT_EQ(end.distance, 1.0f);  // the stored sample, with its own segment distance
    auto flat = s.GetSamples();
    // Ten steps for each of three segments plus the starting point. The sample at a joint is
    // stored by both neighbours but appears only once in the flat list.
    ASSERT_EQ(flat.size(), 31u);
    for (size_t i = 0; i < flat.size(); ++i)
        EXPECT_NEAR(flat[i].distance, 0.1f * static_cast<float>(i), 1e-5f);
    // The flat list counts distance from the start of the whole path, unlike the stored sample
    // above, which reads 1.0 within its own segment.
    EXPECT_EQ(flat.back().distance, 3.0f);
    for (const auto& c : flat) EXPECT_EQ(c.scale, Vector3(1, 1, 1));
}

TEST(Spline, FourQuarterTurnsCloseTheSquare) {
    // The direction tilts the plane in which the path turns. Four equal quarter turns must return
    // to the start in any such plane, including one not aligned with an axis.
    for (float direction : {0.0f, 90.0f, 37.0f}) {
        Spline s;
        s.AddCurves(std::vector<CurveData>(4, CurveData{1, 90, direction, 0}));
        CurveSample end = s.GetSample(4.0f);
        EXPECT_TRUE(Near(end.position, {0, 0, 0}, 4e-4f)) << direction;
        EXPECT_TRUE(Near(end.rotation, Quaternion::identity(), 4e-4f)) << direction;
    }
}

TEST(Spline, SegmentsContinueFromTheirPredecessor) {
    Spline s = PathOf(5, 150, 20, 75);
    for (size_t k = 1; k < s.samples.size(); ++k) {
        // Each segment keeps its own samples, so a joint exists twice: as the end of one and the
        // start of the next. A difference here would show as a gap or a kink in the swept mesh.
        const CurveSample &end = s.samples[k - 1].back(), &start = s.samples[k].front();
        EXPECT_TRUE(Near(start.position, end.position, 1e-6f)) << k;
        EXPECT_TRUE(Near(start.rotation, end.rotation, 1e-6f)) << k;
        EXPECT_TRUE(Near(start.roll, end.roll, 1e-6f)) << k;
    }
    // Banking never steers: the same path without tilt has the same positions.
    Spline flat = PathOf(5, 150, 20, 0);
    EXPECT_TRUE(Near(s.GetSample(4.3f).position, flat.GetSample(4.3f).position, 1e-6f));
    // The tilt builds up over the whole path, so the end carries the full 75 degrees, as a
    // negative turn about the forward x axis. The bend does not enter into roll.
    EXPECT_TRUE(Near(s.GetSample(5).roll, Quaternion::AngleAxis(-75, Vector3::right()), 1e-4f));
}

TEST(Spline, OffsetLiftsASegmentAlongThePreviousUp) {
    Curve a(0, 0, 0), b(0, 0, 0);
    b.offset(0.5f);
    Spline s;
    // The null entry is skipped, leaving two curves. Half way through the second one the height is
    // already the full 0.5, so the offset lifts the entire segment instead of ramping up.
    s.AddCurves(std::vector<const Curve*>{&a, nullptr, &b});
    ASSERT_EQ(s.curves().size(), 2u);
    EXPECT_TRUE(Near(s.GetSample(1.5f).position, {1.5f, 0.5f, 0}, 1e-6f));
}

TEST(Spline, OutsideThePathFailsAndEmptyPathsHaveNoSamples) {
    Spline s = PathOf(2, 30);
    // A few millionths past either end are accepted, which absorbs rounding when distances are
    // added up; 2.5 on a path of 2 is an error.
    EXPECT_NO_THROW(s.GetSample(2.000005f));
    EXPECT_NO_THROW(s.GetSample(-0.000005f));
    try {
        s.GetSample(2.5f);
        ADD_FAILURE();
    } catch (const std::invalid_argument& e) {
        EXPECT_STREQ(e.what(), "Length = 2 Distance = 2.5");
    }
    Spline empty;
    empty.UpdateCurves();
    EXPECT_EQ(empty.length(), 0.0f);
    // With no segments even distance 0 has nothing to return, so callers must check for an empty
    // path first, while GetSamples simply gives an empty list.
    EXPECT_THROW(empty.GetSample(0), std::invalid_argument);
    EXPECT_TRUE(empty.GetSamples().empty());
    struct Case {
        float in, out;
    } cases[] = {{-1, 0}, {0, 0}, {1.25f, 1.25f}, {3, 2}};
    // Limits a distance to the path's range from 0 to 2: -1 becomes 0, 3 becomes 2, and values in
    // between pass through.
    for (const Case& c : cases) EXPECT_EQ(s.clampLength(c.in), c.out);
}

TEST(Spline, ScaleCurvesShapeTheFlatSamples) {
    Spline s = PathOf(2, 0);
    // Passing null curves is not the same as passing none: the scale's x is 0 here but 1 in the
    // call without arguments.
    for (const auto& c : s.GetSamples(nullptr, nullptr)) EXPECT_EQ(c.scale, Vector3(0, 1, 1));
    AnimationCurve rise = AnimationCurve::Linear(0, 0, 1, 1), two = AnimationCurve::Constant(0, 1, 2);
    auto flat = s.GetSamples(&rise, &two);
    ASSERT_EQ(flat.size(), 21u);
    // The first curve drives y and the second z, both over the whole path from 0 to 1. Sample 10
    // of 20 lies half way, so the rising curve gives 0.5.
    EXPECT_NEAR(flat[10].scale.y, 0.5f, 1e-6f);
    EXPECT_NEAR(flat[10].distance, 1.0f, 1e-6f);
    EXPECT_EQ(flat[20].scale, Vector3(0, 1, 2));
    AnimationCurve none;  // no keys counts as no curve
    EXPECT_EQ(s.GetSamples(&none, nullptr)[3].scale.y, 1.0f);
}

namespace {
// A strip one unit long (x from -1 to 0) and 2 wide, facing up.
Mesh Strip() {
    Mesh m("strip");
    m.vertices({{-1, 0, -1}, {-1, 0, 1}, {0, 0, 1}, {0, 0, -1}});
    m.normals({{0, 1, 0}, {0, 1, 0}, {0, 1, 0}, {0, 1, 0}});
    m.SetUVs(0, {{0, 0}, {0, 1}, {1, 1}, {1, 0}});
    m.SetTriangles({0, 1, 2, 2, 3, 0}, 0);
    return m;
}
}  // namespace

TEST(SplineExpressions, PathDeformBendsAndClampsToThePath) {
    Spline s = PathOf(2, 180);
    Mesh src = Strip();
    // The shift is added to each vertex's x before sampling, which moves the strip's range from
    // -1..0 to 0..1. Triangles and texture coordinates are carried over as they are.
    auto bent = SplineExpressions::PathDeform(s, src, {1, 0, 0});
    EXPECT_EQ(bent->name, "strip");
    ASSERT_EQ(bent->vertexCount(), 4);
    EXPECT_EQ(bent->GetTriangles(0), src.GetTriangles(0));
    EXPECT_EQ(bent->uv(0), src.uv(0));
    // The copy lies on the first unit: its ends are the path's samples at 0 and 1.
    for (int i = 0; i < 4; ++i) {
        const Vector3 v = src.vertices()[static_cast<size_t>(i)];
        const CurveSample at = s.GetSample(1 + v.x);
        EXPECT_TRUE(Near(bent->vertices()[static_cast<size_t>(i)],
                         at.Bent(MeshVertexData(v, {0, 1, 0})).position, 1e-6f));
        EXPECT_TRUE(Near(bent->normals()[static_cast<size_t>(i)], at.normal, 1e-6f));
    }
    EXPECT_TRUE(bent->bounds().Contains(bent->vertices()[2]));
    // Past either end the vertices flatten onto the end cross-section.
    auto before = SplineExpressions::PathDeform(s, src, {-5, 0, 0});
    // All distances are negative and clamp to 0, so the strip loses its length but keeps its
    // width: z is still 1 at vertex 2 and -1 at vertex 0.
    EXPECT_TRUE(Near(before->vertices()[2], {0, 0, 1}, 1e-6f));
    EXPECT_TRUE(Near(before->vertices()[0], {0, 0, -1}, 1e-6f));
    auto after = SplineExpressions::PathDeform(s, src, {9, 0, 0});
    EXPECT_TRUE(Near(after->vertices()[0],
                     s.GetSample(2).position + s.GetSample(2).rotation * Vector3(0, 0, -1), 1e-5f));
}

TEST(SplineExpressions, RotateUVsTurnsAboutTheTextureCentre) {
    std::vector<Vector2> uv = {{1, 0.5f}, {0.5f, 0.5f}, {0, 0}};
    // A quarter turn about (0.5, 0.5): (1, 0.5) lies 0.5 to the right of the centre and moves to
    // 0.5 above it, giving (0.5, 1). The centre stays put and (0, 0) goes to (1, 0).
    SplineExpressions::RotateUVs(uv, engine::Mathf::PI * 0.5f);
    EXPECT_NEAR(uv[0].x, 0.5f, 1e-6f);
    EXPECT_NEAR(uv[0].y, 1.0f, 1e-6f);
    EXPECT_EQ(uv[1], Vector2(0.5f, 0.5f));
    EXPECT_NEAR(uv[2].x, 1.0f, 1e-6f);
    EXPECT_NEAR(uv[2].y, 0.0f, 1e-6f);
}

TEST(MeshUtility, TakesWhatIsGivenAndTheRestFromTheSource) {
    Mesh src = Strip();
    src.hideFlags = engine::HideFlags::DontSave;
    src.colors(std::vector<engine::Color>(4, engine::Color(1, 0, 0)));
    src.AddBlendShapeFrame("dip", 100, std::vector<Vector3>(4, {0, -1, 0}), {}, {});
    std::vector<Vector3> moved = {{0, 1, 0}, {0, 1, 1}, {1, 1, 1}, {1, 1, 0}};
    std::vector<uint32_t> tris = {0, 1, 2};
    Mesh out;
    // Vertices and triangles are supplied, while the null normals fall back to the source. Writing
    // to submesh 1 makes the result grow to two submeshes.
    Mesh& r = com::quivo::Utils::MeshUtility::Update(out, src, 1, &moved, nullptr, &tris);
    EXPECT_EQ(&r, &out);
    EXPECT_EQ(out.hideFlags, engine::HideFlags::DontSave);
    EXPECT_EQ(out.vertices(), moved);
    EXPECT_EQ(out.normals(), src.normals());
    EXPECT_EQ(out.colors().size(), 4u);
    EXPECT_EQ(out.subMeshCount(), 2);
    EXPECT_EQ(out.GetTriangles(1), tris);
    EXPECT_EQ(out.uv(0), src.uv(0));
    ASSERT_EQ(out.blendShapeCount(), 1);
    // The frame was added with position deltas only; the empty normal deltas are filled up to one
    // for each of the four vertices.
    EXPECT_EQ(out.blendShapes()[0].frames[0].deltaNormals.size(), 4u);  // sized to the source
    // The bounds follow the moved vertices; those of the source would start at x = -1.
    EXPECT_EQ(out.bounds().min(), Vector3(0, 1, 0));
}
