/*
 * Checks the rotation, scalar and matrix helpers against values worked out by hand or built from
 * simpler operations. Vectors are compared component by component, rotations by their dot product,
 * because two quaternions of opposite sign turn a vector alike. The early quaternion tests pin
 * down AngleAxis and the order of products, which the later ones then use to build their expected
 * results.
 */
#include <gtest/gtest.h>

#include "engine/core/Matrix4x4.h"
#include "engine/core/Quaternion.h"

using namespace engine;

namespace {

void ExpectNear(Vector3 a, Vector3 b, float eps = 1e-5f) {
    EXPECT_NEAR(a.x, b.x, eps);
    EXPECT_NEAR(a.y, b.y, eps);
    EXPECT_NEAR(a.z, b.z, eps);
}

// q and -q are the same rotation.
void ExpectSameRotation(Quaternion a, Quaternion b, float eps = 1e-5f) {
    // For unit quaternions this is the cosine of half the angle between them. It is flat near 1,
    // so an eps of 1e-5 still admits about half a degree.
    EXPECT_NEAR(std::fabs(Quaternion::Dot(a, b)), 1.0f, eps) << a << " vs " << b;
}

}  // namespace

TEST(Quaternion, RotationAboutYMapsXToCosZeroMinusSin) {
    for (float deg : {0.0f, 30.0f, 90.0f, 135.0f, -60.0f, 270.0f}) {
        // At 90 degrees, for example, x lands on (0, 0, -1).
        float t = deg * Mathf::Deg2Rad;
        ExpectNear(Quaternion::AngleAxis(deg, Vector3::up()) * Vector3::right(),
                   {std::cos(t), 0.0f, -std::sin(t)});
    }
}

TEST(Quaternion, AngleAxisHasHalfAngleComponents) {
    Quaternion q = Quaternion::AngleAxis(90.0f, {0, 0, 1});
    // A turn of 90 degrees stores the sine and cosine of 45, both about 0.7071.
    EXPECT_NEAR(q.z, std::sin(Mathf::PI / 4), 1e-6f);
    EXPECT_NEAR(q.w, std::cos(Mathf::PI / 4), 1e-6f);
}

TEST(Quaternion, RightFactorAppliesFirst) {
    Quaternion a = Quaternion::AngleAxis(90, Vector3::up());
    Quaternion b = Quaternion::AngleAxis(90, Vector3::right());
    Vector3 v{0, 0, 1};
    // With b first, (0, 0, 1) goes to (0, -1, 0) and a leaves it there; with a first the result
    // would be (1, 0, 0).
    ExpectNear((a * b) * v, a * (b * v));
}

TEST(Quaternion, EulerAppliesZThenXThenY) {
    struct Case {
        Vector3 e;
    };
    for (Case c : {Case{{30, 40, 50}}, Case{{-20, 170, 5}}, Case{{80, -30, 120}}}) {
        Quaternion expected = Quaternion::AngleAxis(c.e.y, Vector3::up()) *
                              Quaternion::AngleAxis(c.e.x, Vector3::right()) *
                              Quaternion::AngleAxis(c.e.z, Vector3::forward());
        ExpectSameRotation(Quaternion::Euler(c.e), expected);
        Vector3 v{0.3f, -0.5f, 0.8f};
        Vector3 byHand = Quaternion::AngleAxis(c.e.y, Vector3::up()) *
                         (Quaternion::AngleAxis(c.e.x, Vector3::right()) *
                          (Quaternion::AngleAxis(c.e.z, Vector3::forward()) * v));
        ExpectNear(Quaternion::Euler(c.e) * v, byHand);
    }
}

TEST(Quaternion, EulerAnglesRoundTrip) {
    // With x at 90 or 270 degrees the y and z turns share one axis, so many angle triples describe
    // the same rotation. That is why the rotations are compared below, not the angles.
    const Vector3 cases[] = {{10, 20, 30}, {0, 0, 0},      {45, 300, 10},
                             {89, 10, 0},  {270, 90, 180}, {-90, 45, 0}};
    for (Vector3 e : cases) {
        Quaternion q = Quaternion::Euler(e);
        Vector3 back = q.eulerAngles();
        for (int i = 0; i < 3; ++i) {
            EXPECT_GE(back[i], 0.0f);
            EXPECT_LT(back[i], 360.0f);
        }
        ExpectSameRotation(Quaternion::Euler(back), q, 1e-4f);
    }
}

TEST(Quaternion, LookRotationPointsForwardAndKeepsUp) {
    struct Case {
        Vector3 forward, up;
    };
    for (Case c : {Case{{1, 0, 0}, {0, 1, 0}}, Case{{0, 0, -1}, {0, 1, 0}}, Case{{1, 1, 1}, {0, 1, 0}},
                   Case{{0, 0, 1}, {1, 0, 0}}}) {
        Quaternion q = Quaternion::LookRotation(c.forward, c.up);
        ExpectNear(q * Vector3::forward(), c.forward.normalized());
        Vector3 up = q * Vector3::up();
        // The given up need not be perpendicular to forward, as with (1, 1, 1), so the result only
        // has to be perpendicular itself and lean to the same side.
        EXPECT_NEAR(Vector3::Dot(up, c.forward.normalized()), 0.0f, 1e-5f);
        EXPECT_GT(Vector3::Dot(up, c.up), 0.0f);
    }
    ExpectSameRotation(Quaternion::LookRotation({1, 0, 0}), Quaternion::AngleAxis(90, Vector3::up()));
    // Straight up: still a valid rotation that looks along it.
    ExpectNear(Quaternion::LookRotation({0, 1, 0}) * Vector3::forward(), {0, 1, 0});
}

TEST(Quaternion, FromToRotationIncludingOpposite) {
    // Equal and opposite pairs both have a zero cross product, so it gives no axis to turn about;
    // the opposite pair still needs a half turn.
    const std::pair<Vector3, Vector3> cases[] = {
        {{1, 0, 0}, {0, 1, 0}}, {{0, 0, 1}, {0, 0, 1}}, {{0, 0, 1}, {0, 0, -1}}, {{1, 2, 3}, {-3, 1, 0.5f}}};
    for (auto [from, to] : cases)
        ExpectNear(Quaternion::FromToRotation(from, to) * from.normalized(), to.normalized());
}

TEST(Quaternion, SlerpHalfwayAndAngle) {
    Quaternion a = Quaternion::identity();
    Quaternion b = Quaternion::AngleAxis(90, Vector3::up());
    ExpectSameRotation(Quaternion::Slerp(a, b, 0.5f), Quaternion::AngleAxis(45, Vector3::up()));
    ExpectSameRotation(Quaternion::Slerp(a, b, 2.0f), b);  // clamped
    EXPECT_NEAR(Quaternion::Angle(a, b), 90.0f, 1e-3f);
    ExpectSameRotation(Quaternion::Lerp(a, b, 1.0f), b);
    EXPECT_NEAR(Quaternion::Angle(b, Quaternion::Inverse(b) * b * b), 0.0f, 1e-3f);
}

TEST(Mathf, KnownValues) {
    // The value climbs to 2 and comes back: 3 is one past the peak, and 5 is one into the next
    // period of 4.
    EXPECT_FLOAT_EQ(Mathf::PingPong(3.0f, 2.0f), 1.0f);
    EXPECT_FLOAT_EQ(Mathf::PingPong(5.0f, 2.0f), 1.0f);
    // Negative input wraps upwards, -1 + 3 = 2, and a whole multiple such as 7.5 = 3 * 2.5 gives
    // 0, not the length.
    EXPECT_FLOAT_EQ(Mathf::Repeat(-1.0f, 3.0f), 2.0f);
    EXPECT_FLOAT_EQ(Mathf::Repeat(7.5f, 2.5f), 0.0f);
    EXPECT_FLOAT_EQ(Mathf::MoveTowards(0.0f, 10.0f, 3.0f), 3.0f);
    EXPECT_FLOAT_EQ(Mathf::MoveTowards(9.0f, 10.0f, 3.0f), 10.0f);
    EXPECT_FLOAT_EQ(Mathf::SmoothStep(0.0f, 1.0f, 0.5f), 0.5f);
    // 3 * 0.25^2 - 2 * 0.25^3 = 0.15625, times the range of 10.
    EXPECT_FLOAT_EQ(Mathf::SmoothStep(0.0f, 10.0f, 0.25f), 1.5625f);
    EXPECT_TRUE(Mathf::Approximately(1.0f, 1.0f + 1e-7f));
    EXPECT_FALSE(Mathf::Approximately(1.0f, 1.001f));
    EXPECT_FLOAT_EQ(Mathf::DeltaAngle(350.0f, 10.0f), 20.0f);
}

TEST(Matrix4x4, TrsInverseAndPoints) {
    Matrix4x4 m = Matrix4x4::TRS({1, 2, 3}, Quaternion::Euler(10, 20, 30), {2, 2, 2});
    Vector3 p{0.5f, -1, 4};
    // Scale applies first, then rotation, then translation.
    ExpectNear(m.MultiplyPoint3x4(p), Quaternion::Euler(10, 20, 30) * (p * 2.0f) + Vector3{1, 2, 3});
    ExpectNear(m.inverse().MultiplyPoint3x4(m.MultiplyPoint3x4(p)), p, 1e-4f);
    Matrix4x4 proj = Matrix4x4::Perspective(60, 1.5f, 0.3f, 100);
    // The camera looks down -z; after the divide by w the near plane lands on -1 and the far plane
    // on 1.
    EXPECT_NEAR(proj.MultiplyPoint({0, 0, -0.3f}).z, -1.0f, 1e-4f);
    EXPECT_NEAR(proj.MultiplyPoint({0, 0, -100}).z, 1.0f, 1e-4f);
}
