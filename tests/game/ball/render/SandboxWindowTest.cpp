// The sandbox drawn through the game's renderer and follow camera, offscreen.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <string>

#include "engine/platform/Window.h"
#include "harness/Sandbox.h"
#include "support/TempDir.h"

namespace fs = std::filesystem;

TEST(SandboxWindow, RollsTheBallBehindTheFollowCamera) {
    std::string error;
    if (!engine::Window::Create({.width = 64, .height = 48, .offscreen = true}, &error))
        GTEST_SKIP() << "no offscreen GL context on this machine: " << error;

    // A folder of this run's own: parallel test runs must not share files.
    cirrus::test::TempDir temp;
    const fs::path dir = temp.path();
    std::ofstream(dir / "level.json") << R"({"name": "Level", "children": [
        {"name": "CheckPoint_0", "position": [0, 0, 2]},
        {"name": "Deck", "rotation": [0, -90, 0],
         "components": [{"type": "MeshFilter"}, {"type": "MeshCollider"},
           {"type": "CurvePlatform", "curveData": {"length": 20, "angle": 0, "directionAngle": 0, "tilt": 0},
            "platformShapes": ["asset:shapes/TopPlain"], "platformShapeTransforms": [{}]}]}]})";
    // A forward drag: the follow camera starts looking along +z, so the ball rolls that way.
    std::ofstream(dir / "drag.json") << R"([
        {"t": 0.1, "pointer": "down", "x": 0.5, "y": 0.2},
        {"t": 0.9, "pointer": "move", "x": 0.5, "y": 0.8},
        {"t": 1.0, "pointer": "up", "x": 0.5, "y": 0.8}])";

    cirrus::SandboxOptions o;
    o.file = (dir / "level.json").string();
    o.input = (dir / "drag.json").string();
    o.telemetry = (dir / "out.jsonl").string();
    o.seconds = 1.5f;
    o.headless = false;
    o.offscreen = true;
    o.width = 108;
    o.height = 192;
    ASSERT_EQ(cirrus::RunSandbox(o), 0);

    std::ifstream in(o.telemetry);
    std::string line, last;
    int lines = 0;
    while (std::getline(in, line)) ++lines, last = line;
    EXPECT_EQ(lines, 90);
    EXPECT_GT(nlohmann::json::parse(last)["position"][2].get<float>(), 2.5f) << last;
}
