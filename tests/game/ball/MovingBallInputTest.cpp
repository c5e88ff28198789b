// The input driver in a real scene: the finger's motion per step becomes steering, braking
// and (in the air) nothing, with the ball prefab on real physics.
#include <gtest/gtest.h>

#include <vector>

#include "BallRig.h"

using cirrus::test::BallRig;
using cirrus::test::FloorLevel;
using com::quivo::game::MovingBall;
using engine::PointerEvent;
using engine::Vector3;

namespace {

constexpr float kDt = cirrus::SandboxWorld::kFixedStep;

void ExpectNear(Vector3 a, Vector3 b, float eps, const char* what) {
    EXPECT_NEAR(a.x, b.x, eps) << what;
    EXPECT_NEAR(a.y, b.y, eps) << what;
    EXPECT_NEAR(a.z, b.z, eps) << what;
}

}  // namespace

TEST(MovingBallInput, HalfTheDragRangePerStepAtRestIsFullSidewaysInputAndAStillFingerNone) {
    BallRig rig(FloorLevel());
    rig.Steps(30);
    ASSERT_TRUE(rig.ball->OnGround());

    // Per step: the steering input and the body's speed when the input driver ran, and what
    // the motion model then added to the velocity besides gravity (the ball is on the ground).
    std::vector<Vector3> direction, added;
    std::vector<float> speed;
    Vector3 before;
    bool stepped = false;
    rig.afterInput = [&](MovingBall& b) {
        direction.push_back(b.ballDirection);
        before = b.body->velocity();
        speed.push_back(before.magnitude());
        stepped = true;
    };
    rig.beforeInput = [&](MovingBall& b) {
        if (stepped) added.push_back(b.velocity - before - b.upAxis * (-9.81f * 1.5f * kDt));
    };

    rig.Finger(PointerEvent::Kind::Down, {0.5f, 0.5f});
    rig.Steps(1);
    const float half = rig.ball->dragRange / 2;
    rig.Finger(PointerEvent::Kind::Move, {0.5f + half, 0.5f});
    rig.Steps(1);
    rig.Steps(2);  // the finger stays down without moving
    ASSERT_EQ(added.size(), 3u);

    EXPECT_EQ(direction[0], Vector3::zero()) << "the press itself does not steer";
    // At rest the sideways input is divided by 2.5. The resting ball still reads a few
    // centimetres per second of contact settling, which the speed term sees.
    EXPECT_NEAR(direction[1].x, 0.4f, 0.005f);
    EXPECT_NEAR(direction[1].x, 1.0f / engine::Mathf::Lerp(2.5f, 1.1f, speed[1] / rig.ball->maxSpeed), 1e-5f);
    EXPECT_EQ(direction[1].z, 0.0f);
    ExpectNear(added[1], {direction[1].x * rig.ball->maxAcceleration * kDt, 0, 0}, 1e-4f,
               "acceleration along the right axis");
    EXPECT_EQ(direction[2], Vector3::zero());
    ExpectNear(added[2], Vector3::zero(), 1e-5f, "a still finger accelerates nothing");
}

// A vertical drag in different situations: braking happens only on the ground outside jump
// zones; forward/backward steering stays on the ground, and in the air only with wind.
TEST(MovingBallInput, VerticalDragsBrakeOnlyOnGroundAndSteerInTheAirOnlyWithWind) {
    struct Case {
        const char* what;
        bool floor;
        bool jumpZone;
        bool wind;
        float dy;  // finger motion this step, viewport units
        bool brakes;
        int forwardSign;  // sign of ballDirection.z, 0 for none
    };
    const Case cases[] = {
        {"fast downward drag on the ground brakes", true, false, false, -0.1f, true, -1},
        {"upward drag on the ground steers forward", true, false, false, 0.1f, false, 1},
        {"in a jump zone nothing brakes and forward is off", true, true, false, -0.1f, false, 0},
        {"in the air without wind nothing brakes or steers", false, false, false, -0.1f, false, 0},
        {"in the air a forward drag is ignored without wind", false, false, false, 0.1f, false, 0},
        {"in the air with wind a forward drag steers", false, false, true, 0.1f, false, 1},
        {"in the air with wind a downward drag steers back but does not brake", false, false, true, -0.1f,
         false, -1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        BallRig rig(c.floor ? FloorLevel() : R"({"name": "Sky"})");
        rig.Steps(20);
        // Rolling forward (or flying) at 4 units per second.
        rig.body()->velocity({0, c.floor ? 0.0f : rig.body()->velocity().y, 4});
        rig.body()->angularVelocity({8, 0, 0});
        rig.Steps(2);
        ASSERT_EQ(rig.ball->OnGround(), c.floor);

        rig.Finger(PointerEvent::Kind::Down, {0.5f, 0.5f});
        rig.Steps(1);

        Vector3 before, after, direction;
        rig.beforeInput = [&](MovingBall& b) {
            if (c.jumpZone) b.JumpZone();
            if (c.wind) b.OnWind(true);
            before = b.body->velocity();
        };
        rig.afterInput = [&](MovingBall& b) {
            after = b.body->velocity();
            direction = b.ballDirection;
        };
        rig.Finger(PointerEvent::Kind::Move, {0.5f, 0.5f + c.dy});
        rig.Steps(1);

        if (c.brakes) {
            ExpectNear(after, before * (1.0f - kDt), 1e-5f, "braked by one step's lerp towards rest");
        } else {
            EXPECT_EQ(after, before);
        }
        if (c.forwardSign == 0) {
            EXPECT_EQ(direction.z, 0.0f);
        } else {
            // Full input divided by lerp(1.5, 1.2, speed / maxSpeed).
            const float s = before.magnitude() / rig.ball->maxSpeed;
            EXPECT_NEAR(direction.z, c.forwardSign / engine::Mathf::Lerp(1.5f, 1.2f, s), 1e-3f);
        }
    }
}
