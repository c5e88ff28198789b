/*
 * Checks curve evaluation against values worked out by hand. A curve holds keys sorted by time;
 * Evaluate finds the span around the asked time and blends its two keys by value and tangent, and
 * the wrap modes decide what times outside the keys mean. Every test builds its own curves, so
 * none depends on another.
 */
#include <gtest/gtest.h>

#include <limits>

#include "engine/anim/AnimationCurve.h"

using engine::AnimationCurve;
using engine::Keyframe;
using engine::WrapMode;

TEST(AnimationCurve, LinearHelperIsAStraightLineClampedAtBothEnds) {
    // The slope is (6 - 2) / (3 - 1) = 2, so t = 1.5 gives 2 + 0.5 * 2 = 3.
    AnimationCurve c = AnimationCurve::Linear(1.0f, 2.0f, 3.0f, 6.0f);
    struct Case {
        float t, v;
    } cases[] = {{-10.0f, 2.0f}, {1.0f, 2.0f}, {1.5f, 3.0f}, {2.0f, 4.0f},
                 {2.75f, 5.5f},  {3.0f, 6.0f}, {99.0f, 6.0f}};
    for (const Case& c0 : cases) EXPECT_NEAR(c.Evaluate(c0.t), c0.v, 1e-6f) << "t=" << c0.t;
}

TEST(AnimationCurve, HermiteSpanUsesBothTangentsScaledBySpanLength) {
    // Span of length 2 from 0 to 1 with out slope 3 and in slope -1:
    // value(t) = h00*0 + h10*2*3 + h01*1 + h11*2*(-1) at s = t/2.
    AnimationCurve c({Keyframe(0.0f, 0.0f, 0.0f, 3.0f), Keyframe(2.0f, 1.0f, -1.0f, 0.0f)});
    for (float s : {0.25f, 0.5f, 0.8f}) {
        // At s = 0.5 these are 0.125, 0.5 and -0.125, so the curve should read 0.75 + 0.5 + 0.25 =
        // 1.5, above both keys.
        float h10 = s * s * s - 2 * s * s + s, h01 = -2 * s * s * s + 3 * s * s, h11 = s * s * s - s * s;
        EXPECT_NEAR(c.Evaluate(2.0f * s), h10 * 6.0f + h01 - 2.0f * h11, 1e-5f) << s;
    }
    // Zero tangents give the smooth step, symmetric about the middle.
    AnimationCurve ease = AnimationCurve::EaseInOut(0, 0, 1, 1);
    EXPECT_NEAR(ease.Evaluate(0.5f), 0.5f, 1e-6f);
    EXPECT_NEAR(ease.Evaluate(0.25f) + ease.Evaluate(0.75f), 1.0f, 1e-6f);
}

TEST(AnimationCurve, KeysStaySortedAndSeveralSpansEvaluatePiecewise) {
    AnimationCurve c;
    c.AddKey(2.0f, 0.0f);
    c.AddKey(0.0f, 0.0f);
    // AddKey returns the index after sorting: time 1 lands between 0 and 2, although it was added
    // last.
    int mid = c.AddKey(Keyframe(1.0f, 1.0f));
    EXPECT_EQ(mid, 1);
    ASSERT_EQ(c.length(), 3);
    EXPECT_FLOAT_EQ(c[0].time, 0.0f);
    EXPECT_FLOAT_EQ(c[2].time, 2.0f);
    EXPECT_FLOAT_EQ(c.Evaluate(1.0f), 1.0f);
    EXPECT_NEAR(c.Evaluate(0.5f), c.Evaluate(1.5f), 1e-6f);  // mirror-image spans
    // Without the middle key one flat span from 0 to 0 remains.
    c.RemoveKey(1);
    EXPECT_FLOAT_EQ(c.Evaluate(1.0f), 0.0f);
    c.RemoveKey(7);  // out of range: ignored
    EXPECT_EQ(c.length(), 2);
}

TEST(AnimationCurve, EdgeCurves) {
    EXPECT_FLOAT_EQ(AnimationCurve().Evaluate(0.3f), 0.0f);
    EXPECT_FLOAT_EQ(AnimationCurve({Keyframe(0.5f, 4.0f)}).Evaluate(-3.0f), 4.0f);
    // An infinite tangent holds the left key's value across the span.
    const float inf = std::numeric_limits<float>::infinity();
    AnimationCurve step({Keyframe(0, 1, 0, inf), Keyframe(1, 5, 0, 0)});
    EXPECT_FLOAT_EQ(step.Evaluate(0.99f), 1.0f);
    EXPECT_FLOAT_EQ(step.Evaluate(1.0f), 5.0f);
}

TEST(AnimationCurve, WrapModesRepeatOrBounceOutsideTheKeys) {
    AnimationCurve c = AnimationCurve::Linear(0, 0, 2, 2);
    c.postWrapMode = WrapMode::Loop;
    EXPECT_NEAR(c.Evaluate(2.5f), 0.5f, 1e-5f);
    c.postWrapMode = WrapMode::PingPong;
    // 2.5 lies 0.5 past the end at 2, so the bounce reads 2 - 0.5 = 1.5, where Loop read 0.5.
    EXPECT_NEAR(c.Evaluate(2.5f), 1.5f, 1e-5f);
    c.preWrapMode = WrapMode::Loop;
    EXPECT_NEAR(c.Evaluate(-0.5f), 1.5f, 1e-5f);
    AnimationCurve copy = c;  // value semantics: copies are independent
    copy.AddKey(1.0f, 9.0f);
    EXPECT_NE(copy, c);
    EXPECT_EQ(copy.preWrapMode, WrapMode::Loop);
}
