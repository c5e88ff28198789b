/*
 * Checks a curve segment of length 1, which bakes a table of samples from an angle, a direction
 * angle and a tilt. The baked tables are compared with reference data and with end points found by
 * geometry. Reads by distance are then tested inside, at and beyond the ends, first in the curve's
 * own frame and then after the curve has been moved and turned. Clones share the baked table but
 * keep a placement of their own.
 */
#include <gtest/gtest.h>

#include <stdexcept>

#include "TrackTestUtil.h"
#include "game/track/Curve.h"
#include "game/track/SplineExpressions.h"

using namespace com::quivo::BezierCurve;
using engine::Quaternion;
using engine::Vector3;
using tracktest::Near;

TEST(Curve, BakesTheReferenceSegments) {
    auto lines = tracktest::ReadJsonLines("curve_segments.jsonl");
    // Without this, an empty reference file would let the loop below pass with nothing compared.
    ASSERT_FALSE(lines.empty());
    for (const auto& line : lines) {
        Curve c(line["angle"].get<float>(), line["directionAngle"].get<float>(), line["tilt"].get<float>());
        SCOPED_TRACE(line["angle"].dump() + "/" + line["directionAngle"].dump() + "/" + line["tilt"].dump());
        // Must hold before the inner loop starts, since that loop uses the same index for both
        // tables.
        ASSERT_EQ(c.samples().size(), line["samples"].size());
        for (size_t i = 0; i < c.samples().size(); ++i) {
            const auto& ref = line["samples"][i];
            const CurveSample& s = c.samples()[i];
            EXPECT_TRUE(Near(s.position, tracktest::V3(ref["position"]), 1e-4f)) << "sample " << i;
            EXPECT_TRUE(Near(s.rotation, tracktest::Q(ref["rotation"]), 1e-4f)) << "sample " << i;
            EXPECT_TRUE(Near(s.roll, tracktest::Q(ref["roll"]), 1e-4f)) << "sample " << i;
            EXPECT_NEAR(s.distance, ref["distance"].get<float>(), 1e-4f) << "sample " << i;
        }
        // Compared without tolerance: rounding gathered along the bake must not leave the table
        // ending just short of a distance of 1.
        EXPECT_EQ(c.samples().back().distance, 1.0f);  // exactly the length
    }
}

TEST(Curve, QuarterTurnsEndWhereTheArcSays) {
    // 0.6373 is the radius at which ten equal chords over a quarter turn add up to 1, that is 1 /
    // (20 * sin 4.5°). A smooth arc of length 1 would have 2/π, about 0.6366, which is outside the
    // tolerance used below.
    struct Case {
        float angle, direction;
        Vector3 end, heading;
    } cases[] = {
        {90, 0, {0.6373f, 0, 0.6373f}, {0, 0, 1}},      // flat turn
        {90, 90, {0.6373f, 0.6373f, 0}, {0, 1, 0}},     // climbs
        {-90, 90, {0.6373f, -0.6373f, 0}, {0, -1, 0}},  // dives
        {0, 0, {1, 0, 0}, {1, 0, 0}},
    };
    for (const Case& c : cases) {
        Curve curve(c.angle, c.direction, 0);
        const CurveSample& last = curve.samples().back();
        EXPECT_TRUE(Near(last.position, c.end, 2e-4f)) << c.angle << "/" << c.direction;
        EXPECT_TRUE(Near(last.binormal, c.heading, 1e-5f)) << c.angle << "/" << c.direction;
        EXPECT_EQ(curve.samples()[0].position, Vector3::zero());
        EXPECT_TRUE(Near(curve.samples()[0].rotation, Quaternion::identity(), 1e-6f));
    }
    // The flat turn goes from +x to +z. A positive turn about up would take +x to -z, so the angle
    // here is negative.
    EXPECT_TRUE(
        Near(Curve(90, 0, 0).samples().back().rotation, Quaternion::AngleAxis(-90, Vector3::up()), 1e-6f));
}

TEST(Curve, TiltOnlyBanksTheRoll) {
    // The curves differ in tilt alone, so every position, rotation and tangent must be exactly
    // equal, with no tolerance.
    Curve plain(40, 30, 0), banked(40, 30, 25);
    for (size_t i = 0; i < plain.samples().size(); ++i) {
        const CurveSample &a = plain.samples()[i], &b = banked.samples()[i];
        EXPECT_EQ(a.position, b.position);
        EXPECT_EQ(a.rotation, b.rotation);
        EXPECT_EQ(a.tangent, b.tangent);
    }
    // The last sample carries the whole tilt with its sign reversed, so a tilt of 25 becomes a
    // roll of -25 about the right axis.
    EXPECT_TRUE(Near(banked.samples().back().roll, Quaternion::AngleAxis(-25, Vector3::right()), 1e-6f));
}

TEST(Curve, LocalSamplesSnapNearTheEndsAndInterpolateInside) {
    Curve c(30, 0, 10);
    const auto& s = c.samples();
    // These distances lie 5e-6 outside the segment with the range check on. They must give the end
    // sample and not an error, because summed distances can miss the end by such rounding.
    EXPECT_TRUE(CurveSample::Approximately(c.GetLocalSample(1.000005f, false), s[10]));
    EXPECT_TRUE(CurveSample::Approximately(c.GetLocalSample(-0.000005f, false), s[0]));
    // 0.5 lands on sample 5 exactly; 0.25 half way between samples 2 and 3.
    EXPECT_TRUE(CurveSample::Approximately(c.GetLocalSample(0.5f, false), s[5]));
    CurveSample q = c.GetLocalSample(0.25f, false);
    EXPECT_TRUE(Near(q.position, (s[2].position + s[3].position) * 0.5f, 1e-5f));
    EXPECT_NEAR(q.distance, 0.25f, 1e-5f);
}

TEST(Curve, DistancesOutsideTheSegmentFailWithLengthAndDistance) {
    Curve c(0, 0, 0);
    struct Case {
        float d;
        const char* message;
    } cases[] = {{1.1f, "Length = 1 Distance = 1.1"},
                 {1.2f, "Length = 1 Distance = 1.2"},
                 {-0.5f, "Length = 1 Distance = -0.5"}};
    for (const Case& k : cases) {
        // Reaching ADD_FAILURE means nothing was thrown. An exception of another type is not
        // caught here and also fails the test.
        try {
            c.GetLocalSample(k.d, false);
            ADD_FAILURE() << "no error for " << k.d;
        } catch (const std::invalid_argument& e) {
            // The whole text is compared, so the way the numbers are printed matters too: 1.1f has
            // to appear as 1.1, without further digits.
            EXPECT_STREQ(e.what(), k.message);
        }
    }
    // Skipping the check never reads past the table.
    EXPECT_TRUE(CurveSample::Approximately(c.GetLocalSample(3.0f, true), c.samples().back()));
}

TEST(Curve, PlacementMovesSamplesButClonesShareTheBake) {
    Curve c(90, 0, 0);
    c.position({1, 2, 3});
    c.rotation(Quaternion::AngleAxis(90, Vector3::up()));
    Curve copy = c.Clone();
    // Comparing addresses shows that the clone uses the very same table. Equal contents in a
    // second table would fail.
    EXPECT_EQ(&copy.samples(), &c.samples());
    EXPECT_TRUE(Curve::Approximately(copy, c));
    CurveSample start = c.GetSample(0, false);
    EXPECT_TRUE(Near(start.position, {1, 2, 3}, 1e-6f));
    // The curve leaves its origin along +x, and the placement's turn of 90 degrees about up points
    // that to -z.
    EXPECT_TRUE(Near(start.binormal, {0, 0, -1}, 1e-6f));
    // Moving the clone must not touch the shared table, so the samples still match while the full
    // comparison, which includes the placement, does not.
    copy.position({0, 0, 0});
    EXPECT_TRUE(Curve::ApproximatelySamples(copy, c));
    EXPECT_FALSE(Curve::Approximately(copy, c));
    // A tilt of a single degree is enough to tell two tables apart, even though it changes nothing
    // but the roll.
    EXPECT_FALSE(Curve::ApproximatelySamples(Curve(90, 0, 0), Curve(90, 0, 1)));
}
