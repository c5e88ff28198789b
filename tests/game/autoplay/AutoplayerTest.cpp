// The autoplayer on real track with the real ball: it follows the centre line through
// turns to the finish, and the sandbox runner (the level generator's proving ground)
// reports results and bad levels.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <nlohmann/json.hpp>
#include <string>

#include "engine/physics/Rigidbody.h"
#include "engine/platform/Input.h"
#include "engine/runtime/Runtime.h"
#include "engine/scene/Behaviour.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Transform.h"
#include "engine/time/Time.h"
#include "game/autoplay/Autoplayer.h"
#include "game/ball/MovingBall.h"
#include "harness/SandboxAutoplay.h"
#include "harness/SandboxWorld.h"

namespace {

std::string Num(float v) { return std::to_string(v); }

// One bordered platform of `length` unit segments turning by `turn` degrees, placed at
// (x, y, z), pitched up by `climb` degrees and headed by `yaw`.
std::string Platform(const std::string& name, engine::Vector3 at, float yaw, float turn, int length = 6,
                     float climb = 0.0f) {
    return R"({"name": ")" + name + R"(", "position": [)" + Num(at.x) + ", " + Num(at.y) + ", " + Num(at.z) +
           R"(], "rotation": [0, )" + Num(yaw) + ", " + Num(climb) + R"(],
          "components": [{"type": "MeshFilter"}, {"type": "MeshCollider"},
            {"type": "CurvePlatform", "curveData": {"length": )" +
           std::to_string(length) + R"(, "angle": )" + Num(turn) +
           R"(, "directionAngle": 0, "tilt": 0},
             "platformShapes": ["asset:shapes/TopBordered", "asset:shapes/BorderLeft", "asset:shapes/BorderRight"],
             "platformShapeTransforms": [{}, {}, {}]}]})";
}

// The start checkpoint at (0, 0, 1.5) on a track along +z.
constexpr const char* kStartZone = R"({"id": "start", "name": "CheckPoint_0", "position": [0, 0, 1.5],
         "components": [{"type": "BoxCollider", "isTrigger": true, "size": [3, 2, 0.5], "center": [0, 1, 0]},
                        {"type": "DetectionZone", "checkPointFirst": true, "checkPoint": true}]},
        )";

// Six units straight along +z, a quarter turn (angle +90 or -90 degrees) over six units, six
// units straight, the finish half way along the last piece, and a fall zone below.
std::string TurnLevel(float angle, bool withFinish = true) {
    const float r = 6.0f / (std::fabs(angle) * 3.14159265f / 180.0f);
    const float side = angle > 0 ? -1.0f : 1.0f;  // a positive turn bends towards -x
    const float ex = side * r, ez = 6.0f + r;
    const float heading = angle > 0 ? 180.0f : 0.0f;
    const float fx = ex + side * 3.0f;
    std::string level = R"({"name": "Level_1", "children": [
        )" + std::string(kStartZone) +
                        Platform("A", {0, 0, 0}, -90, 0) + ",\n" + Platform("B", {0, 0, 6}, -90, angle) +
                        ",\n" + Platform("C", {ex, 0, ez}, heading, 0) + ",\n";
    if (withFinish)
        level += R"({"name": "Finish", "position": [)" + Num(fx) + ", 0, " + Num(ez) +
                 R"(], "rotation": [0, 90, 0],
         "components": [{"type": "BoxCollider", "isTrigger": true, "size": [3, 2, 0.5], "center": [0, 1, 0]},
                        {"type": "DetectionZone", "gameComplate": true}]},)";
    level += R"({"name": "FallZone", "position": [0, -8, 0],
         "components": [{"type": "BoxCollider", "isTrigger": true, "size": [100, 2, 100]},
                        {"type": "DetectionZone", "restartLevel": true}]}]})";
    return level;
}

// Six flat units along +z, a straight climb of `length` units at `climb` degrees, six flat
// units on top; no finish, a fall zone below.
std::string HillLevel(int length, float climb) {
    const float rad = climb * 3.14159265f / 180.0f;
    const engine::Vector3 top{0, length * std::sin(rad), 6.0f + length * std::cos(rad)};
    return R"({"name": "Level_1", "children": [
        )" +
           std::string(kStartZone) + Platform("A", {0, 0, 0}, -90, 0) + ",\n" +
           Platform("B", {0, 0, 6}, -90, 0, length, climb) + ",\n" + Platform("C", top, -90, 0) + R"(,
        {"name": "FallZone", "position": [0, -8, 0],
         "components": [{"type": "BoxCollider", "isTrigger": true, "size": [100, 2, 200]},
                        {"type": "DetectionZone", "restartLevel": true}]}]})";
}

TEST(Autoplayer, KeepsTheBallOnTheCentreLineThroughTurnsBothWays) {
    for (float angle : {90.0f, -90.0f}) {
        SCOPED_TRACE("turn " + std::to_string(angle));
        cirrus::SandboxWorld world;
        std::string error;
        ASSERT_TRUE(world.LoadLevel(nlohmann::json::parse(TurnLevel(angle)), "turn", error)) << error;
        ASSERT_TRUE(world.CreateBall("prefabs/Ball", error)) << error;
        com::quivo::game::Autoplayer bot(world.level());
        ASSERT_GT(bot.routeLength(), 17.9f) << "three platforms of six units";

        float worst = 0.0f;
        int frames = 0, presses = 0;
        bool down = false;
        for (; frames < 600 && bot.progress() < bot.routeLength() - 0.5f; ++frames) {
            for (const auto& e : bot.Frame(*world.ball())) {
                // A finger: pressed before it moves, lifted before it presses again, on screen.
                using Kind = engine::PointerEvent::Kind;
                EXPECT_EQ(down, e.kind != Kind::Down);
                down = e.kind != Kind::Up;
                presses += e.kind == Kind::Down ? 1 : 0;
                EXPECT_TRUE(e.position.x >= 0 && e.position.x <= 540 && e.position.y >= 0 &&
                            e.position.y <= 960);
                engine::Input::Push(e);
            }
            world.StepFrame();
            const engine::Vector3 p = world.ball()->transform()->position();
            float nearest = INFINITY;
            for (const auto& q : bot.route())
                nearest = std::min(nearest, (engine::Vector3{p.x, q.y, p.z} - q).magnitude());
            worst = std::max(worst, nearest);
        }
        EXPECT_LT(frames, 600) << "reached the end of the route within ten seconds";
        EXPECT_GE(presses, 2) << "the finger ran out of screen and pressed again";
        EXPECT_LT(worst, 0.6f) << "the deck is 0.9 to each side of the centre line";
        EXPECT_GT(world.ball()->transform()->position().y, 0.0f) << "still on the track";
    }
}

// A door that swings into the ball can knock it down a slope far behind the furthest point
// it had reached. The bot must take a fresh run-up from there: judged held up against its
// best ever, it backed off every 1.5 s for good, rolling back down each time, and never got
// up the slope again.
TEST(Autoplayer, RunsUpAgainAfterTheBallIsKnockedFarBack) {
    cirrus::SandboxWorld world;
    std::string error;
    ASSERT_TRUE(world.LoadLevel(nlohmann::json::parse(HillLevel(30, 16.0f)), "hill", error)) << error;
    ASSERT_TRUE(world.CreateBall("prefabs/Ball", error)) << error;
    com::quivo::game::Autoplayer bot(world.level());
    auto frame = [&] {
        for (const auto& e : bot.Frame(*world.ball())) engine::Input::Push(e);
        world.StepFrame();
    };
    for (int frames = 0; frames < 900 && bot.progress() < 36.0f; ++frames) frame();
    ASSERT_GE(bot.progress(), 36.0f) << "up the hill first";
    const float best = bot.progress();

    // Knocked back down, a unit a frame, to the foot of the hill.
    engine::Rigidbody* body = world.ball()->body.get();
    ASSERT_NE(body, nullptr);
    while (bot.progress() > 8.0f) {
        const engine::Vector3 p = body->position();
        body->position(bot.route()[0] + (p - bot.route()[0]) * (1.0f - 1.0f / bot.progress()));
        body->velocity(engine::Vector3::zero());
        frame();
    }
    int frames = 0;
    for (; frames < 1800 && bot.progress() < best + 0.5f; ++frames) frame();
    EXPECT_LT(frames, 1800) << "back up past where it was knocked off within 30 s (reached " << bot.progress()
                            << " of " << best << ")";
}

struct StepCounter : engine::Behaviour {
    int steps = 0;
    void FixedUpdate() override { ++steps; }
};

// The bot moves the finger only in frames that run a physics step and scales the move by
// their number, so its count of the coming frame's steps must be the engine's.
TEST(Autoplayer, PredictsTheFixedStepsOfTheComingFrame) {
    struct Case {
        float fixedStep;
        double frame;
    };
    for (const Case& c : {Case{0.02f, 1.0 / 60.0}, Case{0.0125f, 1.0 / 60.0}, Case{0.0125f, 1.0 / 20.0},
                          Case{0.02f, 1.0 / 144.0}, Case{0.02f, 1.0 / 33.0}, Case{0.0125f, 0.5}}) {
        SCOPED_TRACE("step " + std::to_string(c.fixedStep) + " s, frame " + std::to_string(c.frame) + " s");
        engine::Runtime runtime;
        engine::Time::fixedDeltaTime(c.fixedStep);
        auto* counter = runtime.scene().CreateGameObject("Counter")->AddComponent<StepCounter>();
        runtime.Frame(c.frame);
        int mismatches = 0, total = 0;
        for (int frame = 0; frame < 120; ++frame) {
            const int predicted = com::quivo::game::Autoplayer::FixedStepsIn(c.frame);
            const int before = counter->steps;
            runtime.Frame(c.frame);
            mismatches += predicted != counter->steps - before;
            total += counter->steps - before;
        }
        EXPECT_EQ(mismatches, 0);
        EXPECT_GT(total, 0);
        if (c.frame > engine::Time::maximumDeltaTime()) {
            EXPECT_NEAR(total, 120.0 * engine::Time::maximumDeltaTime() / c.fixedStep, 1.0)
                << "a hitch is clamped before it is stepped";
        }
    }
    engine::Time::Reset();
}

TEST(SandboxAutoplay, PlaysALevelToTheFinishAndReportsOneLine) {
    const auto result = cirrus::PlayLevelInSandbox(nlohmann::json::parse(TurnLevel(90.0f)), "turn", {});
    ASSERT_TRUE(result.error.empty()) << result.error;
    EXPECT_TRUE(result.finished);
    EXPECT_EQ(result.falls, 0);
    EXPECT_GT(result.time, 1.5f);
    EXPECT_LT(result.time, 8.0f);
    const std::string line = result.Line("normal", 1);
    EXPECT_EQ(line.rfind("autoplay: type=normal level=1 result=finished time=", 0), 0u) << line;
    EXPECT_NE(line.find(" coins=0 falls=0"), std::string::npos) << line;
}

TEST(SandboxAutoplay, AFallRestartsAtTheCheckpointAndTooManyFailTheRun) {
    // Without the bend the route jumps a 5 unit gap: the ball drops into it every time.
    auto level = nlohmann::json::parse(TurnLevel(90.0f));
    auto& children = level["children"];
    children.erase(
        std::remove_if(children.begin(), children.end(), [](const auto& c) { return c["name"] == "B"; }),
        children.end());
    cirrus::AutoplayOptions options;
    options.maxFalls = 2;
    const auto result = cirrus::PlayLevelInSandbox(level, "gap", options);
    ASSERT_TRUE(result.error.empty()) << result.error;
    EXPECT_FALSE(result.finished);
    EXPECT_EQ(result.falls, 3) << "each restart put the ball back on the track to fall again";
    EXPECT_LT(result.time, 30.0f) << "gave up on the falls, not on the clock";
    EXPECT_NE(result.Line("normal", 3).find("result=failed"), std::string::npos);
}

TEST(SandboxAutoplay, BadLevelsAndNamesAreErrorsNotResults) {
    auto noFinish =
        cirrus::PlayLevelInSandbox(nlohmann::json::parse(TurnLevel(90.0f, false)), "nofinish.json", {});
    EXPECT_NE(noFinish.error.find("nofinish.json: the level has no finish zone"), std::string::npos)
        << noFinish.error;
    EXPECT_FALSE(noFinish.finished);

    struct Case {
        const char* name;
        bool known;
        com::quivo::game::LevelType type;
    };
    using com::quivo::game::LevelType;
    for (const Case& c :
         {Case{"normal", true, LevelType::NORMAL}, Case{"Bonus", true, LevelType::BONUS},
          Case{"super_bonus", true, LevelType::SUPER_BONUS}, Case{"SuperBonus", true, LevelType::SUPER_BONUS},
          Case{"ex_level", true, LevelType::EX_LEVEL}, Case{"tutorial", false, LevelType::NORMAL}}) {
        LevelType parsed = LevelType::NORMAL;
        EXPECT_EQ(cirrus::ParseLevelType(c.name, parsed), c.known) << c.name;
        if (c.known) {
            EXPECT_EQ(parsed, c.type) << c.name;
        }
    }
}

}  // namespace
