// The finger arithmetic of the input driver, on the numbers a player produces.
#include <gtest/gtest.h>

#include "game/ball/BallSteering.h"

using com::quivo::game::BallSteering;
using engine::Vector3;

TEST(BallSteering, SidewaysAndForwardDragsMapToSteering) {
    const float range = 0.085f;
    // The gain is 2 / range, about 23.5 here, so a drag of half the range scales to 1, which is
    // full input.
    const float gain = BallSteering::Gain(range);
    struct Case {
        const char* what;
        Vector3 delta;       // viewport units this step
        bool forwardActive;  // false in the air without wind, or while the camera breaks
        // Multiplies the forward drag: range / 8 scales to 0.25, an aspect of 2 doubles it to 0.5,
        // and the division by 1.5 at rest leaves about 0.33.
        float aspect;        // screen height / width
        float speedRatio;
        Vector3 expected;
    };
    const Case cases[] = {
        {"half the range sideways at rest is full input", {range / 2, 0, 0}, true, 1, 0, {0.4f, 0, 0}},
        {"more than half the range is clamped", {range * 3, 0, 0}, true, 1, 0, {0.4f, 0, 0}},
        {"leftwards is negative", {-range / 2, 0, 0}, true, 1, 0, {-0.4f, 0, 0}},
        {"a quarter range sideways is half input", {range / 4, 0, 0}, true, 1, 0, {0.2f, 0, 0}},
        {"at full speed sideways is divided by 1.1", {range / 2, 0, 0}, true, 1, 1, {1 / 1.1f, 0, 0}},
        {"beyond full speed as at full speed", {range / 2, 0, 0}, true, 1, 3, {1 / 1.1f, 0, 0}},
        {"forward at rest is divided by 1.5", {0, range / 2, 0}, true, 1, 0, {0, 0, 1 / 1.5f}},
        {"forward at half speed", {0, range / 2, 0}, true, 1, 0.5f, {0, 0, 1 / 1.35f}},
        {"a tall screen scales the forward drag", {0, range / 8, 0}, true, 2, 0, {0, 0, 0.5f / 1.5f}},
        {"forward blocked keeps the sideways part", {range / 2, range / 2, 0}, false, 1, 0, {0.4f, 0, 0}},
    };
    for (const Case& c : cases) {
        // The finger's y comes out as z, so y has to be exactly 0. Full sideways input is worth
        // 0.4 at rest and 1 / 1.1 at full speed, while the forward divisor falls from 1.5 at rest
        // to 1.35 at half speed.
        Vector3 d = BallSteering::Direction(
            BallSteering::ScaleDelta(c.delta, gain, c.forwardActive, c.aspect), c.speedRatio);
        EXPECT_NEAR(d.x, c.expected.x, 1e-5f) << c.what;
        EXPECT_EQ(d.y, 0.0f) << c.what;
        EXPECT_NEAR(d.z, c.expected.z, 1e-5f) << c.what;
    }
}

TEST(BallSteering, TinyRangeSwitchesSteeringOff) {
    // The limit itself counts as too small: 0.001 gives gain 0, while 0.0011 gives about 1818. A
    // plain 2 / range would divide by zero for the second value and reverse the steering for the
    // third.
    for (float range : {0.001f, 0.0f, -1.0f}) {
        EXPECT_EQ(BallSteering::Gain(range), 0.0f) << range;
        Vector3 d = BallSteering::ScaleDelta({0.3f, 0.3f, 0}, BallSteering::Gain(range), true, 1.8f);
        EXPECT_EQ(d, Vector3::zero()) << range;
    }
    EXPECT_NEAR(BallSteering::Gain(0.0011f), 2.0f / 0.0011f, 1e-2f);
}

TEST(BallSteering, OnlyAFastDownwardDragOnGroundBrakes) {
    struct Case {
        float scaledY;
        bool jumpZone;
        int contacts;
        bool brakes;
    };
    // -0.3 already brakes and -0.29 does not. Even a full downward drag of -1 does nothing in a
    // jump zone or without a contact.
    const Case cases[] = {
        {-0.3f, false, 1, true}, {-1.0f, false, 3, true},  {-0.29f, false, 1, false},
        {-1.0f, true, 1, false}, {-1.0f, false, 0, false}, {0.5f, false, 1, false},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(BallSteering::Brakes(c.scaledY, c.jumpZone, c.contacts), c.brakes)
            << c.scaledY << " jump " << c.jumpZone << " contacts " << c.contacts;
    }
}
