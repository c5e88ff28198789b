/*
 * Checks the small value types of the track on their own, without a scene: samples along a curve,
 * the vertices bent through them, the points of a shape's profile, and a parabola. Samples are
 * built from plain angles, then interpolated, placed in a parent frame and used to bend vertices,
 * and the results are held against numbers worked out by hand. Computed values get a tolerance,
 * while values that should pass through untouched are compared exactly.
 */
#include <gtest/gtest.h>

#include "TrackTestUtil.h"
#include "game/track/CurveParabola.h"
#include "game/track/CurveSample.h"
#include "game/track/MeshVertexData.h"
#include "game/track/PlatformShapeVertex.h"
#include "game/track/SplineExpressions.h"

using namespace com::quivo::BezierCurve;
using engine::Quaternion;
using engine::Vector2;
using engine::Vector3;
using tracktest::Near;

namespace {
// Builds the rotation as a turn about the up axis and the roll as a separate turn about the right
// axis, both in degrees. Keeping them apart is what lets the tests see which results use the roll.
CurveSample Sample(Vector3 p, float yawDeg, float rollDeg, Vector3 scale, float d) {
    return CurveSample(p, Quaternion::AngleAxis(yawDeg, Vector3::up()),
                       Quaternion::AngleAxis(rollDeg, Vector3::right()), scale, d);
}
}  // namespace

TEST(CurveSample, DirectionsComeFromTheRotationWithoutTheRoll) {
    CurveSample s = Sample({0, 0, 0}, 90, 45, {1, 1, 1}, 0);
    // A turn of 90 degrees about up takes +x to -z and +z to +x, which gives the binormal and the
    // tangent. A roll of 45 that leaked in would tip the normal away from straight up.
    EXPECT_TRUE(Near(s.binormal, {0, 0, -1}, 1e-6f));
    EXPECT_TRUE(Near(s.normal, {0, 1, 0}, 1e-6f));
    EXPECT_TRUE(Near(s.tangent, {1, 0, 0}, 1e-6f));
}

TEST(CurveSample, LerpClampsAndInterpolatesStoredDirections) {
    CurveSample a = Sample({0, 0, 0}, 0, 0, {1, 1, 1}, 0);
    CurveSample b = Sample({2, 0, 0}, 90, 30, {1, 3, 5}, 1);
    struct Case {
        float t, expect;
    } cases[] = {{1.7f, 1.0f}, {-1.0f, 0.0f}, {0.5f, 0.5f}};
    // The parameters 1.7 and -1 must act as 1 and 0. At 0.5 the z scale, which runs from 1 to 5,
    // is 1 + 4 * 0.5 = 3.
    for (const Case& c : cases) {
        CurveSample r = CurveSample::Lerp(a, b, c.t);
        EXPECT_NEAR(r.position.x, 2.0f * c.expect, 1e-6f) << c.t;
        EXPECT_NEAR(r.distance, c.expect, 1e-6f) << c.t;
        EXPECT_NEAR(r.scale.z, 1.0f + 4.0f * c.expect, 1e-6f) << c.t;
    }
    // Half way the stored directions are averaged (not renormalised from the rotation).
    CurveSample mid = a.Lerp(b, 0.5f);
    EXPECT_TRUE(Near(mid.binormal, {0.5f, 0, -0.5f}, 1e-6f));
    // The rotation is a proper half turn between the two, 45 of 90 degrees, and the roll 15 of 30.
    // Deriving the binormal from it would give about (0.707, 0, -0.707), not the averaged value
    // above.
    EXPECT_TRUE(Near(mid.rotation, Quaternion::AngleAxis(45, Vector3::up()), 1e-5f));
    EXPECT_TRUE(Near(mid.roll, Quaternion::AngleAxis(15, Vector3::right()), 1e-5f));
}

TEST(CurveSample, TransformPlacesInAParentFrame) {
    CurveSample s = Sample({1, 0, 0}, 0, 10, {1, 2, 3}, 0.4f);
    // With no turn and a scale of one, the parent just shifts the sample: (1, 0, 0) + (5, 6, 7) =
    // (6, 6, 7). The distance along the curve is left alone.
    CurveSample moved =
        s.Transform({5, 6, 7}, Quaternion::identity(), Quaternion::identity(), Vector3::one());
    EXPECT_TRUE(Near(moved.position, {6, 6, 7}, 1e-6f));
    EXPECT_EQ(moved.distance, 0.4f);
    CurveSample turned = CurveSample::Transform(s, {0, 0, 0}, Quaternion::AngleAxis(90, Vector3::up()),
                                                Quaternion::AngleAxis(20, Vector3::right()), {2, 2, 2});
    // The turn takes (1, 0, 0) to (0, 0, -1). The parent's scale of 2 does not stretch the
    // position; it multiplies the sample's scale, (1, 2, 3) to (2, 4, 6). The rolls share an axis,
    // so 10 and 20 add up to 30.
    EXPECT_TRUE(Near(turned.position, {0, 0, -1}, 1e-6f));
    EXPECT_TRUE(Near(turned.tangent, {1, 0, 0}, 1e-6f));
    EXPECT_TRUE(Near(turned.roll, Quaternion::AngleAxis(30, Vector3::right()), 1e-6f));
    EXPECT_TRUE(Near(turned.scale, {2, 4, 6}, 1e-6f));
}

TEST(CurveSample, BentPlacesTheCrossSectionAndIgnoresX) {
    // The scale turns the profile point (1, 2) into (2, 6) before the rotation, and the sample's
    // position is added last: (2, -6, 0) + (1, 0, 0) = (3, -6, 0).
    CurveSample s = Sample({1, 0, 0}, 90, 90, {0, 2, 3}, 0);
    MeshVertexData a = s.Bent(MeshVertexData({5, 1, 2}, {0, 1, 0}, {0.25f, 0.75f}));
    MeshVertexData b = CurveSample::Bent(s, MeshVertexData({0, 1, 2}, {0, 1, 0}));
    EXPECT_EQ(a.position, b.position);
    EXPECT_EQ(a.uv, Vector2(0.25f, 0.75f));
    // By hand:
    // R = Ry(90)·Rx(90); R·(0,2,6) = Ry(90)·(0,-6,2) = (2,-6,0).
    EXPECT_TRUE(Near(a.position, {3, -6, 0}, 1e-5f));
    EXPECT_TRUE(
        Near(a.normal,
             (Quaternion::AngleAxis(90, Vector3::up()) * Quaternion::AngleAxis(90, Vector3::right())) *
                 Vector3(0, 1, 0),
             1e-6f));
    // The extra vector is an origin that is subtracted from the bent position, which expresses the
    // vertex relative to that point.
    MeshVertexData p = s.Bent(MeshVertexData({0, 1, 2}, {0, 1, 0}), {1, 1, 1});
    EXPECT_TRUE(Near(p.position, a.position - Vector3(1, 1, 1), 1e-6f));
}

TEST(SplineExpressions, ApproximatelyIsStrictAndComponentWise) {
    // The tolerance lies between 5e-6, which still passes, and 2e-5, which does not.
    EXPECT_TRUE(SplineExpressions::Approximately(1.0f, 1.0f + 5e-6f));
    EXPECT_FALSE(SplineExpressions::Approximately(0.0f, 2e-5f));
    EXPECT_TRUE(SplineExpressions::Approximately(Vector3(1, 2, 3), Vector3(1, 2, 3.000001f)));
    EXPECT_FALSE(SplineExpressions::Approximately(Vector3(1, 2, 3), Vector3(1, 2.001f, 3)));
    EXPECT_FALSE(SplineExpressions::Approximately(Vector2(0, 0), Vector2(0, 1)));
    // The two quaternions describe the same rotation with opposite signs. They count as different
    // because the components are compared, not the turns.
    EXPECT_FALSE(SplineExpressions::Approximately(Quaternion(0, 0, 0, 1), Quaternion(0, 0, 0, -1)));
}

TEST(MeshVertexData, ApproximateIgnoresUvExactEqualityDoesNot) {
    MeshVertexData a({1, 2, 3}, {0, 1, 0}, {0, 0}), b({1, 2, 3.000001f}, {0, 1, 0}, {1, 1});
    EXPECT_TRUE(a.Approximately(b));
    EXPECT_FALSE(a == b);
    MeshVertexData c = a;
    EXPECT_TRUE(c.Equals(a));
    // Equal vertices must give equal hashes, or a hashed lookup would miss a vertex that is
    // already stored.
    EXPECT_EQ(c.GetHashCode(), a.GetHashCode());
    EXPECT_EQ(MeshVertexData({0, 0, 0}, {0, 0, 0}).uv, Vector2(0, 0));
}

TEST(PlatformShapeVertex, LerpMergesPointsAndFlags) {
    PlatformShapeVertex a({0, 0}, {0, 1}, 0.0f, true), b({2, 4}, {1, 0}, 1.0f, false);
    // Set on both points, so it has to survive the merge. The border flag, which the first point
    // alone carries, is dropped.
    a.uVZero = b.uVZero = true;
    PlatformShapeVertex m = PlatformShapeVertex::Lerp(a, b, 0.5f);
    EXPECT_EQ(m.point, Vector2(1, 2));
    // The mean of the two unit normals is not brought back to unit length: (0.5, 0.5) is about
    // 0.707 long.
    EXPECT_EQ(m.normal, Vector2(0.5f, 0.5f));
    EXPECT_FLOAT_EQ(m.uCoord, 0.5f);
    EXPECT_FALSE(m.border);
    EXPECT_TRUE(m.uVZero);
    EXPECT_EQ(PlatformShapeVertex::Lerp(a, b, 3.0f).point, Vector2(2, 4));
}

TEST(CurveParabola, ArcLengthAndBothDirectionsOfTheCurve) {
    // The curve starts at x = 1 on height 2, rises to 4 at x = 3 and returns to 2 at x = 5.
    CurveParabola p(4.0f, 1.0f, 2.0f);
    // Span 4, peak 2: the closed form against a fine polyline.
    double len = 0;
    // Sums 20000 straight chords, each 0.0002 wide in x. Chords cut the bends slightly short,
    // which the tolerance of 1e-3 allows for.
    for (int i = 0; i < 20000; ++i) {
        double x0 = 1 + 4.0 * i / 20000, x1 = 1 + 4.0 * (i + 1) / 20000;
        double dy = p.PositionY(static_cast<float>(x1)) - p.PositionY(static_cast<float>(x0));
        len += std::sqrt((x1 - x0) * (x1 - x0) + dy * dy);
    }
    EXPECT_NEAR(p.GetLength(), len, 1e-3);
    EXPECT_FLOAT_EQ(p.PositionY(1.0f), 2.0f);
    EXPECT_FLOAT_EQ(p.PositionY(3.0f), 4.0f);  // peak at half the span
    EXPECT_FLOAT_EQ(p.PositionY(5.0f), 2.0f);
    EXPECT_NEAR(p.PositionX(2.0f), 5.0f, 1e-5f);  // the descending side
    // A height below the peak is met on both sides, and PositionX answers with the later one. So
    // 4.2 survives the round trip, while its mirror image 1.8 would also come back as 4.2.
    EXPECT_NEAR(p.PositionX(p.PositionY(4.2f)), 4.2f, 1e-4f);
    EXPECT_NEAR(p.PositionX(4.0f), 3.0f, 1e-5f);
    EXPECT_TRUE(std::isfinite(p.PositionX(5.0f)));  // above the peak: no NaN
}
