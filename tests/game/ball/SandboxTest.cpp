// The sandbox command end to end: a level file, a scripted drag, and the telemetry lines.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "BallRig.h"
#include "game/ball/DetectionZone.h"
#include "harness/Sandbox.h"
#include "support/LogCapture.h"

namespace fs = std::filesystem;

namespace {

// Runs the sandbox on files written to disk and judges it by its return code and by the telemetry
// it leaves. TempDir gives a test its own directory, hands out the paths that go into
// SandboxOptions, and deletes everything at the end of the test, so output must be read before
// then. The zone test skips the command and steps a BallRig, because it needs to look at live
// components.
struct TempDir {
    fs::path path;
    TempDir() {
        // The test's name keeps tests that run side by side apart. It is available only while a
        // test runs, so a TempDir must be created inside a test body.
        path = fs::temp_directory_path() /
               ("cirrus-sandbox-" + std::to_string(::testing::UnitTest::GetInstance()->random_seed()) + "-" +
                ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::create_directories(path);
    }
    ~TempDir() {
        // The overload with an error code does not throw; an exception leaving a destructor would
        // end the whole test program.
        std::error_code ec;
        fs::remove_all(path, ec);
    }
    std::string Write(const std::string& name, const std::string& text) const {
        // The temporary stream closes at the end of this statement, so the file is complete before
        // its path is returned.
        std::ofstream(path / name) << text;
        return (path / name).string();
    }
};

// The deck is turned by -90 degrees about y so that its 30 units run along z, the way the forward
// drag rolls the ball.
const char* kLevel = R"({"name": "Level", "children": [
    {"name": "CheckPoint_0", "position": [0, 0, 2]},
    {"name": "Deck", "rotation": [0, -90, 0],
     "components": [{"type": "MeshFilter"}, {"type": "MeshCollider"},
       {"type": "CurvePlatform", "curveData": {"length": 30, "angle": 0, "directionAngle": 0, "tilt": 0},
        "platformShapes": ["asset:shapes/TopPlain"], "platformShapeTransforms": [{}]}]}]})";

}  // namespace

TEST(Sandbox, ReplaysAForwardDragAndWritesOneLinePerFixedStep) {
    TempDir dir;
    cirrus::SandboxOptions o;
    o.file = dir.Write("level.json", kLevel);
    // Press, push the finger up the screen for a second, release.
    o.input = dir.Write("drag.json", R"([
        {"t": 0.1, "pointer": "down", "x": 0.5, "y": 0.2},
        {"t": 1.1, "pointer": "move", "x": 0.5, "y": 0.8},
        {"t": 1.2, "pointer": "up",   "x": 0.5, "y": 0.8}])");
    o.telemetry = (dir.path / "out.jsonl").string();
    o.seconds = 2.0f;
    // Without a successful run there is no telemetry worth reading, so the test stops here.
    ASSERT_EQ(cirrus::RunSandbox(o), 0);

    std::ifstream in(o.telemetry);
    std::vector<nlohmann::json> lines;
    // Each line is a JSON document of its own; a half-written one would throw here.
    for (std::string line; std::getline(in, line);) lines.push_back(nlohmann::json::parse(line));
    ASSERT_EQ(lines.size(), 120u) << "two seconds of 1/60 s steps";

    const auto& first = lines.front();
    for (const char* key : {"t", "position", "velocity", "onGround", "groundContacts", "upAxis"})
        EXPECT_TRUE(first.contains(key)) << key;
    // The ball starts resting on the checkpoint, one radius up (the smallest ball).
    EXPECT_NEAR(first["position"][1].get<float>(), 0.35f, 1e-3f);
    // The z of CheckPoint_0, which shows that the ball started there and not at the origin.
    EXPECT_NEAR(first["position"][2].get<float>(), 2.0f, 1e-3f);
    EXPECT_LT(lines[1]["t"].get<float>() - first["t"].get<float>(), 0.0167f + 1e-4f);

    const auto& last = lines.back();
    EXPECT_GT(last["position"][2].get<float>(), 4.0f) << "the forward drag rolled the ball along +z";
    EXPECT_EQ(last["upAxis"], nlohmann::json::parse("[0,1,0]"));
    int grounded = 0;
    for (const auto& l : lines) grounded += l["onGround"].get<bool>() ? 1 : 0;
    // Leaves room for five steps out of 120 without contact, such as a small bounce.
    EXPECT_GE(grounded, 115);
}

// Zones the ball enters in the sandbox do what works without the game (a growth gate grows
// the ball itself) and find no game manager for the rest, which is no error there.
TEST(Sandbox, ZonesTheBallEntersWorkWithoutTheGameAndLogNoErrors) {
    // Declared before the rig, so that errors logged while the level loads are caught as well.
    cirrus::test::LogCapture log;
    // Three zones share one trigger box around the starting point, so the ball meets them together
    // without being steered.
    cirrus::test::BallRig rig(cirrus::test::FloorLevel(R"(,
        {"name": "CheckPoint_0", "position": [0, 0, 0]},
        {"name": "Zones", "position": [0, 0.5, 0], "components": [
            {"type": "BoxCollider", "isTrigger": true, "size": [3, 2, 3]},
            {"type": "DetectionZone", "coinAdd": true, "coin": 10},
            {"type": "DetectionZone", "checkPoint": true},
            {"type": "DetectionZone", "ballScaleBig": true, "ballScaleBigMax": true}]})"));
    // Read before the first step, since the ball is already inside the gate when the world starts
    // to run.
    const float before = rig.ball->ballRadius;
    rig.Steps(90);
    auto zones = rig.world.level()->GetComponentsInChildren<com::quivo::game::DetectionZone>();
    ASSERT_EQ(zones.size(), 3u);
    for (auto* zone : zones) EXPECT_TRUE(zone->triggerEnterBall);
    EXPECT_GT(rig.ball->ballRadius, before) << "the gate grew the ball";
    // The message is built only when the check fails, so front() is not called on an empty list.
    EXPECT_TRUE(log.errors().empty()) << log.errors().front();
}

TEST(Sandbox, BadFilesStopWithAnError) {
    TempDir dir;
    const std::string level = dir.Write("level.json", kLevel);
    struct Case {
        const char* what;
        std::string file, input;
        float seconds;
    };
    // Each row breaks one thing. The last two use the good level, so the refusal must come from
    // the script or from the running time.
    const std::vector<Case> cases = {
        {"missing level", (dir.path / "none.json").string(), "", 1},
        {"level not JSON", dir.Write("broken.json", "{ not json"), "", 1},
        {"level with an unknown component",
         dir.Write("odd.json", R"({"components": [{"type": "NoSuchThing"}]})"), "", 1},
        {"input script not an array", level, dir.Write("input.json", R"({"t": 0})"), 1},
        {"no time to run", level, "", 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        cirrus::SandboxOptions o;
        o.file = c.file;
        o.input = c.input;
        o.seconds = c.seconds;
        // Bad input has to come back as a return code; an exception escaping RunSandbox would fail
        // the test too.
        EXPECT_EQ(cirrus::RunSandbox(o), 1);
    }
}
