/*
 * Plays one level with one ball for a set time and returns 0, or 1 after logging the first thing
 * that failed. The pointer script and the level's JSON are read and the telemetry file opened
 * before the world is built. The world then loads the level, makes the ball and simulates, calling
 * back to count each step and write a telemetry sample.
 */
#include "app/Sandbox.h"

#include <cmath>
#include <fstream>
#include <sstream>

#include <nlohmann/json.hpp>

#include "app/SandboxTelemetry.h"
#include "app/SandboxWorld.h"
#include "engine/core/Log.h"
#include "engine/physics/Rigidbody.h"
#include "engine/platform/ScriptedPointer.h"
#include "engine/scene/Transform.h"
#include "engine/runtime/Time.h"
#include "game/ball/BallPlayDriver.h"
#include "game/ball/MovingBall.h"

namespace cirrus {

namespace {

// Binary mode keeps the bytes as they are. An empty file still gives true with empty text, which
// the level's JSON parse then rejects.
bool ReadFile(const std::string& path, std::string& text, std::string& error) {
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        error = path + ": cannot open the file";
        return false;
    }
    std::ostringstream s;
    s << in.rdbuf();
    text = s.str();
    return true;
}

int Fail(const std::string& message) {
    engine::Log::Error("Sandbox: " + message);
    return 1;
}

}  // namespace

int RunSandbox(const SandboxOptions& options) {
    if (!options.headless) {
        engine::Log::Warning("Sandbox: the windowed sandbox follows with the game's renderer; running headless");
    }
    // The negated comparison also refuses NaN, for which > is false; isfinite refuses infinity.
    if (!(options.seconds > 0.0f) || !std::isfinite(options.seconds)) {
        return Fail("--seconds must be a positive number of seconds");
    }
    std::string error;

    engine::ScriptedPointer pointer;
    if (!options.input.empty()) {
        std::string text;
        if (!ReadFile(options.input, text, error)) return Fail(error);
        if (!engine::ScriptedPointer::Parse(text, pointer, error)) return Fail(options.input + ": " + error);
    }

    std::string levelText;
    if (!ReadFile(options.file, levelText, error)) return Fail(error);
    // With false as the third argument, a syntax error gives a discarded value instead of an
    // exception.
    nlohmann::json levelJson = nlohmann::json::parse(levelText, nullptr, false);
    if (levelJson.is_discarded()) return Fail(options.file + ": not valid JSON");

    SandboxTelemetry telemetry;
    if (!options.telemetry.empty() && !telemetry.Open(options.telemetry, error)) return Fail(error);

    // Declared after pointer, so the script lent to the world outlives it.
    SandboxWorld world(options.width, options.height);
    world.SetPointer(options.input.empty() ? nullptr : &pointer);
    if (!world.LoadLevel(levelJson, options.file, error)) return Fail(error);
    if (!world.CreateBall(options.ballPrefab, error)) return Fail(error);

    int steps = 0;
    world.driver()->onStep = [&](com::quivo::game::MovingBall& ball) {
        // Counted before the telemetry check, so the closing log line has the count even without a
        // telemetry file.
        ++steps;
        if (!telemetry.isOpen()) return;
        SandboxTelemetry::Sample s;
        s.t = engine::Time::fixedTime();
        s.position = ball.transform()->position();
        s.velocity = ball.body ? ball.body->velocity() : engine::Vector3::zero();
        s.onGround = ball.OnGround();
        s.groundContacts = ball.groundContactCount;
        s.upAxis = ball.upAxis;
        telemetry.Write(s);
    };

    world.Simulate(options.seconds);
    engine::Log::Info("Sandbox: " + std::to_string(steps) + " fixed steps, ball at " +
                      SandboxTelemetry::Vector(world.ball()->transform()->position()));
    return 0;
}

}  // namespace cirrus
