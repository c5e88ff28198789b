// Booster strips, jump pads, speed gates and wind tunnels acting on the real ball prefab
// and on loose bodies, with real physics.
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "BallRig.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/SphereCollider.h"
#include "engine/time/Time.h"
#include "game/ball/AccelerationPlatform.h"
#include "game/ball/AccelerationZone.h"
#include "support/SceneTestContext.h"

using cirrus::test::BallRig;
using cirrus::test::FloorLevel;
using com::quivo::game::AccelerationPlatform;
using com::quivo::game::AccelerationZone;
using com::quivo::game::MovingBall;
using engine::PointerEvent;
using engine::Vector3;

namespace {

// Plays pads and zones in two ways: as JSON levels run step by step through a BallRig, and as
// single components in a SceneTestContext whose methods are called directly. The rig tests place
// the ball first, since placing also runs a step and clears the velocity, then give it a speed
// where they need one, step the world and read the body. The direct calls run no simulation, so
// gravity and contacts cannot blur the numbers.
constexpr float kDt = cirrus::SandboxWorld::kFixedStep;

// Returns a fragment that starts with a comma, to be appended to the floor level's list of
// objects. `fields` is bare JSON members without braces; it must not be empty, or the comma after
// the type would be left dangling and the level would not parse.
std::string Zone(const std::string& fields, Vector3 at, Vector3 size, Vector3 rotation = {}) {
    auto v = [](Vector3 p) {
        return "[" + std::to_string(p.x) + "," + std::to_string(p.y) + "," + std::to_string(p.z) + "]";
    };
    return R"(, {"name": "Zone", "position": )" + v(at) + R"(, "rotation": )" + v(rotation) +
           R"(, "components": [{"type": "BoxCollider", "isTrigger": true, "size": )" + v(size) +
           R"(}, {"type": "AccelerationZone", )" + fields + "}]}";
}

// Puts the ball at `at`, at rest, after the first frame's restart at the level's start.
void Place(BallRig& rig, Vector3 at) {
    rig.Steps(1);
    // Transform and body are both written, so the two agree on the ball's place before the next
    // step.
    rig.ball->transform()->position(at);
    rig.body()->position(at);
    // Also drops any speed set earlier, so a caller has to set its velocity after Place, not
    // before.
    rig.body()->velocity(Vector3::zero());
}

}  // namespace

// Each row gets a fresh scene and one direct Accelerate call. The pad's speed is left at its
// default, which the fourth row shows to be 10, so the ball at 12 in the first row is above the
// target.
TEST(AccelerationPlatform, RaisesSpeedAlongTheSurfaceUpToItsTarget) {
    struct Case {
        const char* what;
        Vector3 velocity;
        float acceleration;
        Vector3 expected;
        bool marked;
    };
    const Vector3 up = Vector3::up();
    // In the third row the direction loses its downward part but the speed does not: {0, -1, 2}
    // has length sqrt(5), about 2.24, and all of that goes along z before 10 * kDt is added.
    const Case cases[] = {
        {"already faster than the target: untouched", {0, 0, 12}, 10, {0, 0, 12}, false},
        {"slow: gains acceleration x dt, direction kept", {2, 0, 0}, 10, {2 + 10 * kDt, 0, 0}, true},
        {"the part into the surface is dropped", {0, -1, 2}, 10, {0, 0, std::sqrt(5.0f) + 10 * kDt}, true},
        {"no acceleration: the target at once", {0, 0, 2}, 0, {0, 0, 10}, true},
        {"at rest: no direction, stays at rest", {0, 0, 0}, 10, {0, 0, 0}, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        cirrus::test::SceneTestContext ctx;
        // No step runs here to set the fixed time, and the expected gain of acceleration x dt
        // depends on it.
        engine::Time::fixedDeltaTime(kDt);
        auto* pad = ctx.Create("Booster")->AddComponent<AccelerationPlatform>();
        pad->acceleration = c.acceleration;
        // On in each row, so `marked` shows whether the pad acted. The ball that is too fast stays
        // unmarked, while the one at rest is marked though its velocity does not change.
        pad->jumpZone = true;
        engine::GameObject* go = ctx.Create("Ball");
        auto* body = go->AddComponent<engine::Rigidbody>();
        auto* ball = go->AddComponent<MovingBall>();
        body->velocity(c.velocity);
        pad->Accelerate(body, up);
        const Vector3 v = body->velocity();
        EXPECT_NEAR(v.x, c.expected.x, 1e-4f);
        EXPECT_NEAR(v.y, c.expected.y, 1e-4f);
        EXPECT_NEAR(v.z, c.expected.z, 1e-4f);
        EXPECT_EQ(ball->OnJumpZone, c.marked);
    }
}

TEST(AccelerationPlatform, BallRollingOntoABoosterLeavesAtItsSpeed) {
    // A strip 20 long on the floor; the ball rolls along it from 2 units/s.
    BallRig rig(FloorLevel(R"(, {"name": "Booster", "position": [0, 0.05, 10],
        "components": [{"type": "BoxCollider", "size": [3, 0.1, 20]},
                       {"type": "AccelerationPlatform", "ballOnly": true, "speed": 9}]})"));
    // The strip's top is at 0.05 + 0.1 / 2 = 0.1 and it runs from z 0 to 20, so the ball starts
    // just above its near end and has ten steps to fall.
    Place(rig, {0, 0.6f, 1});
    rig.Steps(10);
    // A ball at rest has no direction for the strip to push along, so it is given one.
    rig.body()->velocity({0, 0, 2});
    // One second at 9 units/s is at most 9 units, so the ball is still on the strip when it is
    // measured.
    rig.Steps(60);
    const Vector3 v = rig.body()->velocity();
    EXPECT_NEAR(v.magnitude(), 9.0f, 0.6f) << "pushed up to the strip's speed";
    EXPECT_NEAR(v.x, 0.0f, 0.1f) << "along the direction it came in";
    EXPECT_GT(v.z, 8.0f);
}

TEST(AccelerationZone, SpeedGateSetsItsVelocityEveryStepInside) {
    // A gate tilted 30 degrees forward, fixDirectionSpeed 15: whatever the ball did before,
    // after each step inside it moves at 15 along the gate's up axis.
    BallRig rig(
        FloorLevel(Zone(R"("fixDirectionSpeed": true, "speed": 15)", {0, 1, 0}, {4, 2, 4}, {30, 0, 0})));
    // Up turned by 30 degrees about x is (0, 0.866, 0.5), so the expected velocity is about (0,
    // 13, 7.5).
    const Vector3 axis = engine::Quaternion::Euler(30, 0, 0) * Vector3::up();
    Place(rig, {0, 0.5f, 0});
    // Points partly against the gate's axis, so a gate that added to the velocity instead of
    // replacing it would fail.
    rig.body()->velocity({3, -2, -1});
    for (int step = 0; step < 3; ++step) {
        rig.Steps(1);  // the zone's reaction comes after the simulation step
        const Vector3 v = rig.body()->velocity();
        EXPECT_NEAR(v.x, axis.x * 15, 1e-3f);
        EXPECT_NEAR(v.y, axis.y * 15, 1e-3f);
        EXPECT_NEAR(v.z, axis.z * 15, 1e-3f);
    }
    EXPECT_LT(rig.position().y, 2.0f) << "all three steps were inside the gate";
}

TEST(AccelerationZone, JumpPadPushesUpAndCountsAsAirOnlyWhilePushing) {
    BallRig rig(FloorLevel(Zone(R"("jumpZone": true, "speed": 8, "acceleration": 0, "ballOnly": true)",
                                {0, 0.5f, 0}, {2, 1, 2})));
    Place(rig, {0, 0.5f, 0});
    bool markedWhilePushed = false;
    // The mark is gone again soon after the push, so it is sampled inside each step instead of
    // once at the end.
    rig.afterInput = [&](MovingBall& b) {
        if (b.OnJumpZone) markedWhilePushed = true;
    };
    // The zone reacts after the simulation, so a mark set in the first step is seen by the hook in
    // the second.
    rig.Steps(2);
    EXPECT_TRUE(markedWhilePushed);
    rig.Steps(20);
    EXPECT_GT(rig.position().y, 2.0f) << "launched";
    EXPECT_FALSE(rig.ball->OnJumpZone) << "the mark lasts one step and the ball has left the pad";

    // A loose body is not launched by a ball-only pad.
    cirrus::test::SceneTestContext ctx;
    auto* pad = ctx.Create("Pad")->AddComponent<AccelerationZone>();
    pad->ballOnly = true;
    pad->speed = 8;
    auto* crate = ctx.Create("Crate");
    crate->AddComponent<engine::Rigidbody>()->velocity({1, 0, 0});
    auto* shape = crate->AddComponent<engine::SphereCollider>();
    // The crate carries no MovingBall. With the callback called directly and no step run, its
    // velocity could change only through the pad, so an exact comparison is possible.
    pad->OnTriggerStay(shape);
    EXPECT_EQ(crate->GetComponent<engine::Rigidbody>()->velocity(), Vector3(1, 0, 0));
}

TEST(AccelerationZone, WindKeepsForwardSteeringInTheAirUntilTheBallLeavesOrLands) {
    // A tall tunnel with a gentle updraft; the ball falls into it from above.
    auto run = [](bool wind, float* forwardGain, bool* flagInside, bool* flagAfter) {
        // The calm run has the bare floor and the same fall and drag, so a difference in forward
        // speed comes from the wind.
        BallRig rig(
            FloorLevel(wind ? Zone(R"("onWind": true, "ballOnly": true, "speed": 2, "acceleration": 4)",
                                   {0, 6, 0}, {6, 6, 40})
                            : ""));
        // The tunnel spans y 3 to 9 and z -20 to 20.
        Place(rig, {0, 8, 0});
        rig.Steps(5);
        *flagInside = rig.ball->_Onwind;
        rig.Finger(PointerEvent::Kind::Down, {0.5f, 0.5f});
        rig.Steps(1);
        // Read after the press has had its own step, so the gain counts the moves alone.
        const float before = rig.body()->velocity().z;
        for (int i = 1; i <= 6; ++i) {
            // One move per step, each 0.02 further up; the sixth reaches 0.62, where the finger is
            // then lifted.
            rig.Finger(PointerEvent::Kind::Move, {0.5f, 0.5f + 0.02f * i});
            rig.Steps(1);
        }
        *forwardGain = rig.body()->velocity().z - before;
        rig.Finger(PointerEvent::Kind::Up, {0.5f, 0.62f});
        rig.Steps(240);  // drifts out of the tunnel's bottom and lands
        *flagAfter = rig.ball->_Onwind;
    };
    // insideWind and afterWind start at the opposite of what is expected, so a run that failed to
    // write them would not pass.
    float gainWind = 0, gainCalm = 0;
    bool insideWind = false, afterWind = true, insideCalm = true, afterCalm = true;
    run(true, &gainWind, &insideWind, &afterWind);
    run(false, &gainCalm, &insideCalm, &afterCalm);
    EXPECT_TRUE(insideWind);
    EXPECT_GT(gainWind, 0.3f) << "forward drags steer in the wind";
    EXPECT_NEAR(gainCalm, 0.0f, 1e-3f) << "and not in calm air";
    EXPECT_FALSE(afterWind) << "leaving the tunnel clears the flag";

    // A grounded ball whose flag is still set reads it as cleared.
    BallRig rig(FloorLevel());
    rig.Steps(30);
    // The flag is cleared only for a ball on the ground, so without contact the checks below would
    // mean nothing.
    ASSERT_TRUE(rig.ball->OnGround());
    rig.ball->OnWind(true);
    EXPECT_FALSE(rig.ball->OnWind());
    EXPECT_FALSE(rig.ball->_Onwind);
}
