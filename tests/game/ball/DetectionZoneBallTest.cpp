// Zones that change the ball (growth and shrink gates, ride entries with their baked path)
// and the prop operations authored events call (revealing, waking and switching props).
#include <gtest/gtest.h>

#include <functional>

#include "engine/physics/BoxCollider.h"
#include "engine/physics/Rigidbody.h"
#include "game/ball/CustomGravityRigidbody.h"
#include "game/ball/DetectionZone.h"
#include "game/flow/GameFixture.h"
#include "game/track/CurvePlatform.h"
#include "support/ZoneScene.h"

using namespace com::quivo::game;
using cirrus::test::GameFixture;
using com::quivo::BezierCurve::CurvePlatform;
using engine::Vector3;

namespace {

struct BallZoneFixture : cirrus::test::ZoneScene {
    // The position and angles are set in world space after parenting, so they hold wherever the
    // level stands. The curve data has to be in place before the frame in which a zone bakes its
    // path.
    CurvePlatform* MakePlatform(Vector3 at, Vector3 euler, int length, float angle, float directionAngle) {
        engine::GameObject* go = g.ctx.Create("RidePiece", g.game->level->transform());
        go->transform()->position(at);
        go->transform()->eulerAngles(euler);
        auto* platform = go->AddComponent<CurvePlatform>();
        platform->curveData.length = length;
        platform->curveData.angle = angle;
        platform->curveData.directionAngle = directionAngle;
        return platform;
    }
};

}  // namespace

// Through the game manager: the ball's change starts towards the gate's target, and the
// notice (0 grew, 1 shrank) goes up.
TEST_F(BallZoneFixture, SizeGatesStartTheBallsChange) {
    struct Case {
        const char* what;
        float from;
        // Sets the zone's switches. The two Max flags decide how a case is read: with one set, the
        // gate aims at a fixed size; without it, at a step from the current size.
        std::function<void(DetectionZone&)> author;
        float target;
        bool grows;
    };
    const Case cases[] = {
        {"growth to the maximum", 0.35f, [](DetectionZone& z) { z.ballScaleBig = z.ballScaleBigMax = true; },
         0.85f, true},
        {"growth by 0.2", 0.35f,
         [](DetectionZone& z) {
             z.ballScaleBig = true;
             // Without the Max flag this is a step added to the current radius: 0.35 + 0.2 = 0.55.
             z.ballScaleBigRadiusAdd = 0.2f;
         },
         0.55f, true},
        {"shrink to 0.5", 0.85f,
         [](DetectionZone& z) {
             z.ballsScaleSmall = z.ballsScaleSmallMax = true;
             // With the Max flag the field is no step but the target radius itself, so 0.85 goes
             // to 0.5 and not to 0.35.
             z.ballsScaleSmallRadiusAdd = 0.5f;
         },
         0.5f, false},
        {"shrink to 0.5 from 0.4: the minimum", 0.4f,
         [](DetectionZone& z) {
             z.ballsScaleSmall = z.ballsScaleSmallMax = true;
             // The ball is already smaller than this target, and a shrink gate must not make it
             // grow, so the target drops to the minimum of 0.35.
             z.ballsScaleSmallRadiusAdd = 0.5f;
         },
         0.35f, false},
        {"shrink by 0.1", 0.7f,
         [](DetectionZone& z) {
             z.ballsScaleSmall = true;
             // Without the Max flag the step is subtracted: 0.7 - 0.1 = 0.6.
             z.ballsScaleSmallRadiusAdd = 0.1f;
         },
         0.6f, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // All cases use the same ball, so its size has to be set again before each gate; the step
        // cases compute their target from it.
        g.ball->SetBallScaleFirst();
        g.ball->SetBallScale(c.from);
        DetectionZone* zone = MakeZone(c.author);
        Enter(zone);
        EXPECT_TRUE(g.ball->ballScaleDesired);
        EXPECT_EQ(g.ball->ballScaleBigDesired, c.grows);
        EXPECT_NEAR(g.ball->ballRadiusTempFinal, c.target, 1e-5f);
        // A step must not be applied twice: after a second entry the growth by 0.2 still aims at
        // 0.55, not at 0.75.
        Enter(zone);  // every entry again: the same change keeps running
        EXPECT_NEAR(g.ball->ballRadiusTempFinal, c.target, 1e-5f);
    }
}

// The path of a ride zone: one list of eleven samples per unit curve, in world space, each
// curve starting where the one before ends, the next platform from its own place.
TEST_F(BallZoneFixture, RideZonesBakeTheirPlatformsAndHandThePathToTheBall) {
    CurvePlatform* loop = MakePlatform({3, 1, 2}, {0, 30, 0}, 4, 180.0f, 90.0f);  // half a loop upwards
    CurvePlatform* after = MakePlatform({-5, 4, 0}, {0, 0, 0}, 2, 0.0f, 0.0f);
    engine::GameObject* floor = g.ctx.Create("RideFloor", g.game->level->transform());
    DetectionZone* zone = MakeZone([&](DetectionZone& z) {
        z.useSplineAnimation = true;
        z.platforms = {loop, after};
        z.splineAnimationFloor = floor;
    });
    // The switches and platforms have to be set before this frame, because the samples are read
    // from the zone right after it.
    g.ctx.StepFrame();  // first enabled: the path is baked
    const auto& path = *zone->samples;
    // Four unit curves from the first platform and two from the second, in the order of the
    // platforms list.
    ASSERT_EQ(path.size(), 6u);
    for (const auto& list : path) EXPECT_EQ(list.size(), 11u);
    EXPECT_LT((path[0][0].position - Vector3{3, 1, 2}).magnitude(), 1e-4f);
    // Checks the three joints inside the first platform only. Curve 4 belongs to the second
    // platform, which stands elsewhere, so no joint is expected between 3 and 4.
    for (size_t i = 0; i + 1 < 4; ++i)
        EXPECT_LT((path[i].back().position - path[i + 1].front().position).magnitude(), 1e-4f)
            << "curve " << i;
    EXPECT_GT(path[3].back().position.y, 1.0f + 1.0f) << "half a loop of four units climbs";
    // The dot product of two unit vectors is -1 when they are opposite; below -0.99 allows about 8
    // degrees of error.
    EXPECT_LT(
        Vector3::Dot(path[3].back().rotation * Vector3::right(), path[0][0].rotation * Vector3::right()),
        -0.99f)
        << "and comes back the other way";
    EXPECT_LT((path[4][0].position - Vector3{-5, 4, 0}).magnitude(), 1e-4f)
        << "the next platform from its own place";

    Enter(zone);
    EXPECT_TRUE(g.ball->splineAnimation);
    // Compares the pointers, so a copy with equal samples would fail here.
    EXPECT_EQ(g.ball->samples.get(), zone->samples.get()) << "shared, not copied";
    EXPECT_EQ(g.ball->splineAnimationFloor.get(), floor);
}

namespace {

struct PropRig {
    engine::GameObject* root;
    engine::GameObject* child;
    CustomGravityRigidbody* prop;
    engine::Rigidbody* plain;  // a body that is no gravity prop
    DetectionZone* innerZone;
};

// Builds one group with a gravity prop, a plain mover and a zone, so that a call on the root shows
// which kinds of children it reaches. They stand 10 units apart and far below the track, where
// they touch neither each other nor the ball.
PropRig MakeProps(GameFixture& g) {
    PropRig r;
    r.root = g.ctx.Create("Props", g.game->level->transform());
    r.root->transform()->position({0, -300, 0});
    r.child = g.ctx.Create("Crate", r.root->transform());
    // A layer that is neither 9 nor 10, so a change by the reveal calls shows and the wake-only
    // call can be seen to leave it alone.
    r.child->layer(3);
    r.child->AddComponent<engine::BoxCollider>();
    r.child->AddComponent<engine::Rigidbody>()->useGravity(false);
    r.prop = r.child->AddComponent<CustomGravityRigidbody>();
    engine::GameObject* mover = g.ctx.Create("Mover", r.root->transform());
    mover->transform()->localPosition({10, 0, 0});
    mover->AddComponent<engine::BoxCollider>();
    r.plain = mover->AddComponent<engine::Rigidbody>();
    // Kinematic, so the mover stays where it is put when the frame below runs.
    r.plain->isKinematic(true);
    engine::GameObject* z = g.ctx.Create("Gate", r.root->transform());
    z->transform()->localPosition({-10, 0, 0});
    z->AddComponent<engine::BoxCollider>()->isTrigger(true);
    r.innerZone = z->AddComponent<DetectionZone>();
    g.ctx.StepFrame();
    return r;
}

}  // namespace

TEST_F(BallZoneFixture, RevealingPropsPutsThemOnTheirLayerAndWakesThem) {
    struct Case {
        const char* what;
        void (DetectionZone::*reveal)(engine::Transform*);
        int layer;
    };
    const Case cases[] = {{"layer 10", &DetectionZone::SetLayer10, 10},
                          {"layer 9", &DetectionZone::SetLayer9, 9},
                          {"wake only", &DetectionZone::SetChildRigidbodyActive, 3}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Every case needs a new group, since the call wakes the prop and may change its layer for
        // good.
        PropRig r = MakeProps(g);
        DetectionZone* zone = MakeZone([](DetectionZone&) {});
        ASSERT_FALSE(r.prop->isActive());
        (zone->*c.reveal)(r.root->transform());
        EXPECT_TRUE(r.prop->isActive()) << "the revealed prop falls";
        EXPECT_EQ(r.child->layer(), c.layer);
    }

    // A hidden group is switched on and marked, its children keep their layers and sleep.
    PropRig hidden = MakeProps(g);
    // Hiding the root first leads to the other outcome: only the root is changed, and the prop
    // stays asleep although the same call woke it above.
    hidden.root->SetActive(false);
    MakeZone([](DetectionZone&) {})->SetLayer9(hidden.root->transform());
    EXPECT_TRUE(hidden.root->activeSelf());
    // The mark is layer 10 even though SetLayer9 was called; 9 is given only when the group is
    // already visible.
    EXPECT_EQ(hidden.root->layer(), 10);
    EXPECT_EQ(hidden.child->layer(), 3);
    EXPECT_FALSE(hidden.prop->isActive());
}

TEST_F(BallZoneFixture, DetectCollisionsSwitchesZonesAndGravityPropsOnly) {
    PropRig r = MakeProps(g);
    DetectionZone* zone = MakeZone([](DetectionZone&) {});
    auto* gate = r.innerZone->GetComponent<engine::Collider>();
    // Zones are switched through their collider's trigger flag and gravity props through their
    // body's collision detection, so the two need separate checks.
    zone->DetectCollisionsDisable(r.root->transform());
    EXPECT_FALSE(gate->isTrigger());
    EXPECT_FALSE(r.prop->body->detectCollisions());
    EXPECT_TRUE(r.plain->detectCollisions()) << "a mover keeps blocking the ball";
    zone->DetectCollisionsEnable(r.root->transform());
    EXPECT_TRUE(gate->isTrigger());
    EXPECT_TRUE(r.prop->body->detectCollisions());
    EXPECT_TRUE(r.plain->detectCollisions());
}
