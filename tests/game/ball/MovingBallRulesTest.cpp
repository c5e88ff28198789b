// Rules of the ball's step seen in real scenes: walls that may carry the ball, the push
// back against what the ball hits, the two pulls towards the speed limits, the wind flag on
// the ground, and the visible roll.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "BallRig.h"
#include "engine/core/Quaternion.h"
#include "engine/physics/Collision.h"
#include "engine/scene/GameObject.h"
#include "game/ball/AutoAnimation.h"

using cirrus::test::BallRig;
using cirrus::test::FloorLevel;
using com::quivo::game::MovingBall;
using engine::Quaternion;
using engine::Vector3;

namespace {

constexpr float kDt = cirrus::SandboxWorld::kFixedStep;

// On the ball's object: runs the contact evaluation once more for each report and keeps the
// velocity change that evaluation gave the ball against the report's impulse.
struct FeedbackProbe : engine::Behaviour {
    MovingBall* ball = nullptr;
    struct Seen {
        Vector3 impulse, change;
        std::string other;
    };
    std::vector<Seen> seen;
    void OnCollisionStay(const engine::Collision& c) override {
        const Vector3 before = ball->body->velocity();
        ball->EvaluateCollision(c);
        seen.push_back({c.impulse(), ball->body->velocity() - before, c.gameObject()->name()});
    }
};

}  // namespace

// A ball touching only a wall is in the air but is carried by the wall's body; a wall
// without a body leaves it free.
TEST(MovingBallRules, AWallOnlyContactAdoptsTheWallsBody) {
    BallRig rig(R"({"name": "L", "children": [{"name": "CheckPoint_0", "position": [0, 20, 0]},
        {"name": "Wall", "position": [0.85, 20, 0], "components": [{"type": "BoxCollider", "size": [1, 40, 10]},
          {"type": "Rigidbody", "isKinematic": true, "useGravity": false}]}]})");
    int walled = 0;
    rig.afterInput = [&](MovingBall& b) { b.body->velocity(b.body->velocity() + Vector3{1.0f, 0, 0}); };
    rig.beforeInput = [&](MovingBall& b) {
        if (!b.connectedBody) return;
        ++walled;
        EXPECT_FALSE(b.OnGround()) << "a wall is not ground";
        EXPECT_EQ(b.connectedBody->gameObject()->name(), "Wall");
    };
    rig.Steps(40);
    EXPECT_GT(walled, 10) << "pressed against the wall for most steps";
}

// The contact response is partly taken back: half sideways and a quarter vertically against
// static track, an eighth of the sideways part against an animated obstacle, and a loose
// body gives a small extra push.
TEST(MovingBallRules, ImpulseFeedbackDependsOnWhatTheBallHits) {
    struct Case {
        const char* what;
        std::string floor;  // components of the floor besides its box
        float k;
    };
    const Case cases[] = {
        {"static track", "", -0.5f},
        {"an animated obstacle",
         R"(, {"type": "Rigidbody", "isKinematic": true, "useGravity": false}, {"type": "AutoAnimation"})",
         -0.25f},
        {"a loose heavy body",
         R"(, {"type": "Rigidbody", "mass": 50, "useGravity": false, "constraints": 126})", 0.15f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        BallRig rig(R"({"name": "L", "children": [{"name": "Floor", "position": [0, -0.5, 0],
            "components": [{"type": "BoxCollider", "size": [40, 1, 40]})" +
                    c.floor + "]}]}");
        auto* probe = rig.ball->gameObject()->AddComponent<FeedbackProbe>();
        probe->ball = rig.ball;
        rig.Steps(2);
        rig.body()->velocity({3, -6, 2});  // hit the floor hard, moving sideways
        rig.Steps(3);
        ASSERT_FALSE(probe->seen.empty());
        int checked = 0;
        for (const auto& s : probe->seen) {
            if (s.other != "Floor" || s.impulse.magnitude() < 0.5f) continue;
            ++checked;
            const Vector3 expected{c.k * s.impulse.x, 0.5f * c.k * s.impulse.y, c.k * s.impulse.z};
            EXPECT_LT((s.change - expected).magnitude(), 1e-4f);
        }
        EXPECT_GT(checked, 0) << "the landing was felt";
    }
}

// Over the limit the ball is pulled fast back to it; on the ground also slowly towards three
// quarters of it. Steps measured on the velocity the motion model writes.
TEST(MovingBallRules, TwoPullsTowardsTheSpeedLimits) {
    struct Case {
        const char* what;
        bool ground;
        float speed, expected;
    };
    const float fast = 5.0f * kDt, slow = 0.5f * kDt;
    const Case cases[] = {
        {"ground, over the limit: both pulls", true, 14.0f,
         (14.0f - 4.0f * fast) - ((14.0f - 4.0f * fast) - 7.5f) * slow},
        {"ground, between three quarters and the limit", true, 9.0f, 9.0f - 1.5f * slow},
        {"ground, below three quarters", true, 7.0f, 7.0f},
        {"air, over the limit: only the fast pull", false, 14.0f, 14.0f - 4.0f * fast},
        {"air, below the limit", false, 9.0f, 9.0f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        BallRig rig(c.ground ? FloorLevel() : R"({"name": "L", "children": []})");
        rig.Steps(10);
        ASSERT_EQ(rig.ball->OnGround(), c.ground);
        float measured = 0.0f;
        rig.afterInput = [&](MovingBall& b) { b.body->velocity({c.speed, 0, 0}); };
        rig.afterStep = [&](MovingBall& b) { measured = b.velocity.x; };
        rig.Steps(1);
        EXPECT_NEAR(measured, c.expected, 1e-3f);
    }
}

TEST(MovingBallRules, TheWindFlagIsClearedWhenReadOnTheGround) {
    struct Case {
        bool ground;
        bool afterRead;
    };
    for (const Case c : {Case{true, false}, Case{false, true}}) {
        SCOPED_TRACE(c.ground ? "ground" : "air");
        BallRig rig(c.ground ? FloorLevel() : R"({"name": "L", "children": []})");
        bool first = false, second = false;
        rig.beforeInput = [&](MovingBall& b) {
            b.OnWind(true);
            first = b.OnWind();
            second = b.OnWind();
        };
        rig.Steps(5);
        EXPECT_EQ(first, c.afterRead);
        EXPECT_EQ(second, c.afterRead);
    }
}

// Rolling at v over the floor the skin turns v Δt / r radians a step (half of that in the
// air), and no more: the body's own roll by friction does not show; kept aligned, it spins
// about its own up axis, which lies along the roll axis.
TEST(MovingBallRules, TheVisibleBallRollsWithItsMotion) {
    struct Case {
        const char* what;
        bool ground, free;
        float factor;
    };
    const Case cases[] = {
        {"free roll on the ground", true, true, 1.0f},
        {"free roll in the air", false, true, 0.5f},
        {"aligned roll on the ground", true, false, 1.0f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        BallRig rig(c.ground ? FloorLevel() : R"({"name": "L", "children": []})");
        MovingBall* b = rig.ball;
        b->freeRotarion = c.free;
        b->maxSpeed = b->maxAirSpeed = 14.0f;
        rig.Steps(10);
        float perStep = 0.0f;
        Quaternion last = b->ball->transform()->rotation();
        Vector3 lastPosition = b->body->position();
        float distance = 0.0f;
        rig.afterInput = [&](MovingBall& m) { m.body->velocity({3, m.body->velocity().y, 0}); };
        rig.afterStep = [&](MovingBall& m) {
            const Quaternion now = m.ball->transform()->rotation();
            perStep = Quaternion::Angle(last, now);
            last = now;
            const Vector3 p = m.bodyPosition;
            distance = Vector3(p.x - lastPosition.x, 0, p.z - lastPosition.z).magnitude();
            lastPosition = p;
        };
        rig.Steps(30);
        ASSERT_GT(distance, 0.03f);
        EXPECT_NEAR(perStep, c.factor * distance * engine::Mathf::Rad2Deg / b->ballRadius, 0.3f);
        if (!c.free) {
            EXPECT_GT(Vector3::Dot(-b->ball->transform()->up(), Vector3{0, 0, -1}), 0.99f)
                << "rolling along +x: the spin axis lies across the motion";
        }
    }
}
