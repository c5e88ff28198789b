// The ball on real swept track: rolling across the seams between platforms without hopping,
// and staying on a curved, banked track under a scripted player's steering.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <sstream>
#include <vector>

#include "BallRig.h"
#include "game/track/CurveData.h"
#include "game/track/Spline.h"

using cirrus::test::BallRig;
using com::quivo::BezierCurve::CurveData;
using com::quivo::BezierCurve::CurveSample;
using com::quivo::BezierCurve::Spline;
using com::quivo::game::MovingBall;
using engine::Quaternion;
using engine::Vector3;

namespace {

// A platform's path as the platform sweeps it: `length` unit segments sharing the turn and
// the bank equally.
Spline PathOf(const CurveData& d) {
    CurveData part = d;
    part.length = 1;
    part.angle = d.angle / static_cast<float>(d.length);
    part.tilt = d.tilt / static_cast<float>(d.length);
    Spline s;
    s.AddCurves(std::vector<CurveData>(static_cast<size_t>(d.length), part));
    return s;
}

std::string Num(float v) {
    std::ostringstream o;
    o.precision(9);
    o << v;
    return o.str();
}

// Appended piece by piece: GCC 12 warns falsely on a literal + std::string chain.
std::string Vec(Vector3 v) {
    std::string s = "[";
    s += Num(v.x);
    s += ", ";
    s += Num(v.y);
    s += ", ";
    s += Num(v.z);
    s += "]";
    return s;
}

// Platforms laid end to end, each starting where the last one ends (heading and bank
// carried on), plus a checkpoint near the start and an empty object to steer by; world
// samples of the whole track.
struct Track {
    std::string json;
    std::vector<CurveSample> samples;  // world space, path order
};

Track LayTrack(const std::vector<CurveData>& parts, const char* shape = "TopPlain") {
    Track t;
    std::string children = R"({"name": "InputSpace"}, {"name": "CheckPoint_0", "position": [1.5, 0, 0]})";
    Vector3 at;
    Quaternion turn = Quaternion::identity();
    int index = 0;
    for (const CurveData& d : parts) {
        const Vector3 euler = turn.eulerAngles();
        children += R"(, {"name": "Platform_)" + std::to_string(index++) + R"(", "position": )" + Vec(at) +
                    R"(, "rotation": )" + Vec(euler) + R"(,
            "components": [{"type": "MeshFilter"}, {"type": "MeshCollider"},
              {"type": "CurvePlatform", "curveData": {"length": )" +
                    std::to_string(d.length) + R"(, "angle": )" + Num(d.angle) +
                    R"(, "directionAngle": 0, "tilt": )" + Num(d.tilt) +
                    R"(}, "platformShapes": ["asset:shapes/)" + shape +
                    R"("], "platformShapeTransforms": [{}]}]})";
        const Spline path = PathOf(d);
        const Quaternion placed = Quaternion::Euler(euler);
        for (const CurveSample& s : path.GetSamples()) {
            t.samples.push_back(s.Transform(at, placed, Quaternion::identity(), Vector3::one()));
        }
        const CurveSample end = path.GetSample(path.length());
        at = at + placed * end.position;
        turn = placed * end.rotation * end.roll;
    }
    t.json = R"({"name": "Track", "children": [)" + children + "]}";
    return t;
}

// The nearest track sample to a point.
const CurveSample& Nearest(const Track& t, Vector3 p) {
    size_t best = 0;
    float bestD = INFINITY;
    for (size_t i = 0; i < t.samples.size(); ++i) {
        const float d = (t.samples[i].position - p).sqrMagnitude();
        if (d < bestD) bestD = d, best = i;
    }
    return t.samples[best];
}

}  // namespace

// Five straight swept platforms (four seams between separate meshes) at the game's top
// speeds: the smallest ball rolls as on a plane.
TEST(MovingBallTrack, RollsAcrossPlatformSeamsWithoutHopping) {
    for (float speed : {8.0f, 10.0f}) {
        SCOPED_TRACE(speed);
        const Track track = LayTrack(std::vector<CurveData>(5, CurveData{25, 0, 0, 0}));
        BallRig rig(track.json);
        rig.ball->maxSpeed = 14.0f;  // rolling freely: below three quarters of the limit
        rig.ball->maxAirSpeed = 14.0f;
        rig.Steps(10);
        ASSERT_TRUE(rig.ball->OnGround());
        ASSERT_FLOAT_EQ(rig.ball->ballRadius, 0.35f) << "the ball a level starts with";
        rig.body()->velocity({speed, 0, 0});
        rig.body()->angularVelocity({0, 0, -speed / rig.ball->ballRadius});

        int steps = 0, grounded = 0;
        float peakVy = 0;
        rig.beforeInput = [&](MovingBall& b) {
            ++steps;
            grounded += b.OnGround();
            peakVy = std::max(peakVy, std::fabs(b.body->velocity().y));
        };
        rig.Steps(600);
        const float x = rig.position().x;
        RecordProperty("peakVerticalSpeed_" + std::to_string(static_cast<int>(speed)), Num(peakVy));
        RecordProperty("groundedSteps_" + std::to_string(static_cast<int>(speed)), grounded);
        std::printf("speed %.0f: peak |vy| %.4f, on ground %d of %d steps, x %.2f\n", speed, peakVy, grounded,
                    steps, x);
        EXPECT_GT(x, 1.5f + speed * 9.0f) << "the ball keeps rolling across all seams";
        EXPECT_LT(peakVy, 0.15f);
        EXPECT_EQ(grounded, steps) << "on the ground every step";
    }
}

// A curved, banked track of seven platforms (banked into its turns, left then right),
// steered by a scripted player who watches the ball's offset from the track centre and its
// sideways drift, as a player watches the screen, and holds about 5 units per second.
TEST(MovingBallTrack, ScriptedSteeringKeepsTheBallOnACurvedBankedTrack) {
    const Track track = LayTrack({{10, 0, 0, 0},
                                  {12, 60, 0, 12},
                                  {12, 60, 0, -12},
                                  {8, 0, 0, 0},
                                  {12, -60, 0, -12},
                                  {12, -60, 0, 12},
                                  {10, 0, 0, 0}});
    BallRig rig(track.json);
    engine::Transform* inputSpace = rig.world.level()->transform()->Find("InputSpace");
    ASSERT_NE(inputSpace, nullptr);
    rig.ball->playerInputSpace = inputSpace;

    const float targetSpeed = 5.0f;
    const float half = rig.ball->dragRange / 2;
    float fingerX = 0.5f, fingerY = 0.2f;
    float worstOffset = 0, lowest = INFINITY;
    int steps = 0;
    rig.beforeInput = [&](MovingBall& b) {
        // The view follows the track under the ball, as the follow camera does.
        const CurveSample& s = Nearest(track, b.transform()->position());
        inputSpace->rotation(Quaternion::LookRotation(s.binormal, s.normal));
        // Across and above the deck as banked at that point.
        const Quaternion deck = s.rotation * s.roll;
        const Vector3 off = b.transform()->position() - s.position;
        worstOffset = std::max(worstOffset, std::fabs(Vector3::Dot(off, deck * Vector3::forward())));
        lowest = std::min(lowest, Vector3::Dot(off, deck * Vector3::up()));
        ++steps;
    };
    rig.Finger(engine::PointerEvent::Kind::Down, {fingerX, fingerY});
    rig.Steps(1);
    const CurveSample& last = track.samples.back();
    for (int i = 0; i < 60 * 30 && (rig.position() - last.position).magnitude() > 2.0f; ++i) {
        const CurveSample& s = Nearest(track, rig.position());
        const Vector3 right = inputSpace->right();
        const float offset = Vector3::Dot(rig.position() - s.position, right);
        const float drift = Vector3::Dot(rig.body()->velocity(), right);
        const float dx = std::clamp(-(3.0f * offset + 1.0f * drift) * half, -half, half);
        const float forward = Vector3::Dot(rig.body()->velocity(), s.binormal);
        const float dy = forward < targetSpeed ? 0.3f * half : 0.0f;
        fingerX += dx;
        fingerY += dy;
        if (fingerX < 0.05f || fingerX > 0.95f || fingerY > 0.95f) {
            // Out of screen: lift the finger and put it down again in the middle.
            rig.Finger(engine::PointerEvent::Kind::Up,
                       {std::clamp(fingerX, 0.0f, 1.0f), std::clamp(fingerY, 0.0f, 1.0f)});
            rig.Steps(1);
            fingerX = 0.5f;
            fingerY = 0.2f;
            rig.Finger(engine::PointerEvent::Kind::Down, {fingerX, fingerY});
        } else {
            rig.Finger(engine::PointerEvent::Kind::Move, {fingerX, fingerY});
        }
        rig.Steps(1);
    }
    std::printf("curved track: %d steps, worst offset %.3f, lowest %.3f\n", steps, worstOffset, lowest);
    EXPECT_LT((rig.position() - last.position).magnitude(), 2.0f) << "the ball reaches the end of the track";
    EXPECT_LT(worstOffset, 0.8f) << "the deck is 1.7 wide between its rims";
    EXPECT_GT(lowest, rig.ball->ballRadius - 0.1f) << "never below the deck";
}
