// Scripted rides in a real scene: a ride zone bakes its platforms' curves, the ball runs
// straight onto the path, is carried along it speeding up to its limit, leaves along the
// last sample's heading with the overshoot of its last step, and keeps that velocity
// through the first contact after the ride.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "BallRig.h"
#include "engine/physics/Rigidbody.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Transform.h"
#include "game/ball/DetectionZone.h"
#include "support/LogCapture.h"

using cirrus::test::BallRig;
using com::quivo::BezierCurve::CurveSample;
using com::quivo::game::DetectionZone;
using com::quivo::game::MovingBall;
using engine::Quaternion;
using engine::Vector3;

namespace {

constexpr float kDt = cirrus::SandboxWorld::kFixedStep;

// A floor (top at y = 0), the ball's checkpoint at `start`, and a ride zone whose path is
// one platform of `length` unit curves turning by `angle` (no collider: only the path
// counts) starting at `pathAt`, with a floor piece that has one child.
std::string RideLevel(const std::string& start, const std::string& pathAt, int length, float angle) {
    return R"({"name": "Level", "children": [
        {"name": "Floor", "position": [0, -0.5, 0], "components": [{"type": "BoxCollider", "size": [200, 1, 200]}]},
        {"name": "CheckPoint_0", "position": )" +
           start + R"(},
        {"id": "path", "name": "RidePath", "position": )" +
           pathAt + R"(, "components": [{"type": "MeshFilter"},
          {"type": "CurvePlatform", "curveData": {"length": )" +
           std::to_string(length) + R"(, "angle": )" + std::to_string(angle) +
           R"(, "directionAngle": 0, "tilt": 0},
           "platformShapes": ["asset:shapes/TopPlain"], "platformShapeTransforms": [{}]}]},
        {"id": "floorPiece", "name": "RideFloor", "children": [{"name": "Cover"}]},
        {"name": "RideZone", "position": [50, 0, 50], "components": [{"type": "BoxCollider", "isTrigger": true},
          {"type": "DetectionZone", "useSplineAnimation": true, "splineAnimationFloor": "@floorPiece",
           "platforms": ["@path:CurvePlatform"]}]}]})";
}

DetectionZone* RideZone(BallRig& rig) {
    for (auto* zone : rig.world.level()->GetComponentsInChildren<DetectionZone>())
        if (zone->useSplineAnimation) return zone;
    return nullptr;
}

Quaternion Orientation(const CurveSample& s) { return s.rotation * s.roll; }

}  // namespace

// Three unit curves turning 60 degrees in all, entered at rest on the path's start: the
// speed rises by 10 Δt a step up to the mean of the limits (10), the ride covers 3 units and
// the ball leaves along the last sample's travel axis, carrying the overshoot of its last
// step. The floor piece rides under the ball and stays half a unit before the end.
TEST(MovingBallRide, CarriesTheBallAlongThePathAndLeavesAlongItsLastHeading) {
    BallRig rig(RideLevel("[0, 0, 0]", "[0, 0, 0]", 3, 60.0f));
    rig.Steps(20);
    DetectionZone* zone = RideZone(rig);
    ASSERT_NE(zone, nullptr);
    ASSERT_EQ(zone->samples->size(), 3u) << "one list per unit curve";
    MovingBall* b = rig.ball;
    ASSERT_TRUE(b->OnGround());
    zone->TriggerEnterBall();
    rig.beforeInput = [](MovingBall& ball) {
        if (ball.splineAnimation && !ball.splineAnimationFirst)
            ball.body->velocity(Vector3::zero());  // from rest
    };

    std::vector<float> speeds;
    float travelled = 0.0f, lastSpeed = 0.0f;
    bool ended = false, floorCarried = false;
    Vector3 exitPosition, exitVelocity;
    Quaternion exitRotation, exitHolder;
    rig.afterStep = [&](MovingBall& ball) {
        if (ended || !ball.splineAnimationFirst) {
            if (!ended && ball.splineAnimationCollisionFinish) {
                ended = true;
                exitPosition = ball.body->position();
                exitVelocity = ball.velocity;
                exitRotation = ball.transform()->rotation();
                exitHolder = ball.ball->transform()->parent()->rotation();
            }
            return;
        }
        speeds.push_back(ball.splineAnimationSpeed);
        lastSpeed = ball.splineAnimationSpeed;
        if (ball.splineAnimationFirstOk) travelled = ball.splineAnimationDistance;
        engine::Transform* floor = ball.splineAnimationFloor->transform();
        if (floor->parent() == ball.transform()) {
            floorCarried = true;
            EXPECT_NEAR(floor->localPosition().y, -(ball.ballRadius + 0.05f), 1e-5f);
            EXPECT_FALSE(floor->GetChild(0)->gameObject()->activeSelf()) << "the floor's cover is off";
        }
    };
    // Keep the path samples the ride uses before it drops its reference to them.
    const auto path = zone->samples;
    rig.Steps(90);

    ASSERT_TRUE(ended);
    ASSERT_GE(speeds.size(), 10u);
    for (size_t i = 0; i < speeds.size(); ++i)
        EXPECT_NEAR(speeds[i], std::min(10.0f, 10.0f * kDt * static_cast<float>(i + 1)), 1e-4f)
            << "step " << i;
    EXPECT_FALSE(b->splineAnimation);
    EXPECT_TRUE(b->samples->empty()) << "the ball lets go of the path";
    EXPECT_EQ(zone->samples->size(), 3u) << "the zone keeps it for the next ride";
    EXPECT_GT(travelled, 2.5f);

    // The last step: to the end of the path, then on along its heading by the overshoot.
    const CurveSample end = path->back().back();
    const Quaternion r = Orientation(end);
    const Vector3 heading = r * Vector3::right();
    const float finalSpeed = std::min(10.0f, lastSpeed + 10.0f * kDt);
    const float overshoot = travelled + finalSpeed * kDt - 3.0f;
    EXPECT_GE(overshoot, -1e-4f);
    const Vector3 expected = end.position + (r * Vector3::up()) * b->ballRadius + heading * overshoot;
    EXPECT_LT((exitPosition - expected).magnitude(), 1e-3f);
    EXPECT_LT((exitVelocity.normalized() - heading).magnitude(), 1e-4f);
    EXPECT_NEAR(exitVelocity.magnitude(), finalSpeed, 1e-4f);
    EXPECT_NEAR(Vector3::Angle(heading, Vector3::right()), 60.0f, 0.5f) << "the path turned";
    EXPECT_EQ(exitRotation, Quaternion::identity()) << "the body turns back";
    EXPECT_EQ(exitHolder, Quaternion::identity()) << "and the skin's holder with it, the skin kept as it is";

    ASSERT_TRUE(floorCarried);
    engine::Transform* floor = b->splineAnimationFloor->transform();
    EXPECT_EQ(floor->parent(), nullptr) << "left behind as the ride's end piece";
    const CurveSample& before = (*path)[2][5];  // distance 2.5
    EXPECT_LT(
        (floor->position() - (before.position - (Orientation(before) * Vector3::up()) * 0.05f)).magnitude(),
        1e-3f);
}

// Entered at rest three units away from the path's start: a straight run onto it at the
// ride speed, then the path.
TEST(MovingBallRide, ABallAtRestApproachesThePathInAStraightLine) {
    BallRig rig(RideLevel("[-3, 0, 1]", "[0, 1, 0]", 2, 0.0f));
    rig.Steps(30);
    MovingBall* b = rig.ball;
    ASSERT_TRUE(b->OnGround() || b->groundContactCount == 0);
    b->body->velocity(Vector3::zero());
    const Vector3 from = b->body->position();
    RideZone(rig)->TriggerEnterBall();

    int approachSteps = 0;
    bool reached = false;
    rig.afterStep = [&](MovingBall& ball) {
        if (!ball.splineAnimationFirst || reached) return;
        if (ball.splineAnimationFirstOk) {
            reached = true;
            return;
        }
        ++approachSteps;
        const Vector3 line = ball.splineAnimationFistPosZezo - ball.splineAnimationFistPos;
        const Vector3 offset = ball.body->position() - ball.splineAnimationFistPos;
        EXPECT_LT(Vector3::Cross(line.normalized(), offset).magnitude(), 1e-4f) << "on the straight line";
        EXPECT_NEAR(offset.magnitude(), ball.splineAnimationFirstDistance, 1e-4f);
        EXPECT_LT((ball.velocity - line.normalized() * ball.splineAnimationSpeed).magnitude(), 1e-4f);
    };
    rig.Steps(60);

    const Vector3 start{0.0f, 1.0f + b->ballRadius, 0.0f};
    EXPECT_LT((b->splineAnimationFistPos - from).magnitude(), 0.05f);
    EXPECT_LT((b->splineAnimationFistPosZezo - start).magnitude(), 1e-4f);
    EXPECT_NEAR(b->splineAnimationFirstLength, (start - b->splineAnimationFistPos).magnitude(), 1e-4f);
    EXPECT_TRUE(reached);
    EXPECT_GT(approachSteps, 5) << "three units from rest take a while";
}

// During a ride the contacts are ignored; the first contact after it gives the ball back
// the velocity it left the ride with, whatever the contact response did.
TEST(MovingBallRide, ContactsAreIgnoredAndTheFirstOneAfterKeepsTheExitVelocity) {
    BallRig rig(RideLevel("[0, 0, 0]", "[0, 0, 0]", 2, 0.0f));
    rig.Steps(20);
    MovingBall* b = rig.ball;
    ASSERT_TRUE(b->OnGround());
    RideZone(rig)->TriggerEnterBall();

    bool riding = false, checked = false;
    Vector3 exit;
    rig.beforeInput = [&](MovingBall& ball) {
        if (ball.splineAnimation && ball.splineAnimationFirstOk) {
            riding = true;
            EXPECT_EQ(ball.groundContactCount, 0) << "contacts during the ride are ignored";
        }
        if (riding && !ball.splineAnimation && !checked) {
            checked = true;
            EXPECT_FALSE(ball.splineAnimationCollisionFinish) << "the first contact used up the flag";
            EXPECT_EQ(ball.groundContactCount, 0) << "that contact only restored the velocity";
            EXPECT_EQ(ball.body->velocity(), exit);
        }
    };
    rig.afterStep = [&](MovingBall& ball) {
        if (ball.splineAnimationCollisionFinish) exit = ball.velocity;
    };
    rig.Steps(60);
    EXPECT_TRUE(riding);
    EXPECT_TRUE(checked);
    EXPECT_GT(exit.x, 1.0f) << "it left along the path";
}

// The path lookup: one unit of distance per list, the ends snapped, and a distance off the
// path reported.
TEST(MovingBallRide, GetSampleFindsDistancesAlongThePathAndReportsOnesOffIt) {
    BallRig rig(RideLevel("[0, 0, 0]", "[0, 0, 0]", 3, 0.0f));
    rig.Steps(1);
    MovingBall* b = rig.ball;
    b->samples = RideZone(rig)->samples;
    struct Case {
        float d;
        float x;             // a straight path along +x from the origin
        const char* report;  // the error line, or null
    };
    const Case cases[] = {{0.0f, 0.0f, nullptr},
                          {1.55f, 1.55f, nullptr},
                          {3.0f, 3.0f, nullptr},
                          {3.000001f, 3.0f, nullptr},
                          {3.5f, 3.0f, "Length = 3 Distance = 3.5"},
                          {-1.0f, 0.0f, "Length = 3 Distance = -1"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.d);
        cirrus::test::LogCapture log;
        const CurveSample s = b->GetSample(c.d);
        EXPECT_NEAR(s.position.x, c.x, 1e-4f);
        const auto errors = log.errors();
        ASSERT_EQ(errors.size(), c.report ? 1u : 0u);
        if (c.report) {
            EXPECT_EQ(errors[0], c.report);
        }
    }
}

// A restart during a ride ends it at once and gives the floor piece back to the level.
TEST(MovingBallRide, ARestartCutsARideShort) {
    BallRig rig(RideLevel("[0, 0, 0]", "[0, 0, 0]", 3, 0.0f));
    rig.Steps(20);
    MovingBall* b = rig.ball;
    RideZone(rig)->TriggerEnterBall();
    rig.Steps(8);
    ASSERT_TRUE(b->splineAnimation);
    engine::GameObject* floor = b->splineAnimationFloor.get();
    ASSERT_NE(floor, nullptr);
    ASSERT_EQ(floor->transform()->parent(), b->transform()) << "carried under the ball";
    b->Restart(false);
    EXPECT_FALSE(b->splineAnimation);
    EXPECT_TRUE(b->samples->empty());
    EXPECT_EQ(floor->transform()->parent(), rig.world.level()->transform()) << "back with the level";
    EXPECT_FALSE(b->splineAnimationFloor);
    rig.Steps(10);
    EXPECT_TRUE(b->OnGround()) << "rolling again at the checkpoint";
}
