/*
 * Runs the ball on one level for a set stretch of game time and reports how it moved. RunSandbox
 * checks its input files first, then opens a host, hands it to a SandboxWorld and loads the level
 * and the ball. A hook on the ball's driver counts fixed steps and writes telemetry, whichever
 * loop drives the world: a frame loop when there is graphics, one Simulate call when there is
 * none. Each failure is logged and ends the run with exit code 1.
 */
#include "harness/Sandbox.h"

#include <cmath>
#include <fstream>
#include <memory>
#include <nlohmann/json.hpp>
#include <optional>
#include <sstream>

#include "app/RunHost.h"
#include "engine/core/Log.h"
#include "engine/physics/Rigidbody.h"
#include "engine/platform/Application.h"
#include "engine/platform/ScriptedPointer.h"
#include "engine/render/GraphicsContext.h"
#include "engine/scene/Transform.h"
#include "engine/time/Time.h"
#include "game/ball/BallPlayDriver.h"
#include "game/ball/MovingBall.h"
#include "harness/SandboxTelemetry.h"
#include "harness/SandboxView.h"
#include "harness/SandboxWorld.h"

namespace cirrus {

namespace {

// Reads the whole file as raw bytes; on failure text is left as it was and error names the path.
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

// Returns the exit code, so a caller can log and leave in one statement.
int Fail(const std::string& message) {
    engine::Log::Error("Sandbox: " + message);
    return 1;
}

}  // namespace

int RunSandbox(const SandboxOptions& options) {
    // The negated comparison also rejects NaN, which fails every comparison; isfinite rejects
    // infinity, which would never run out.
    if (!(options.seconds > 0.0f) || !std::isfinite(options.seconds)) {
        return Fail("--seconds must be a positive number of seconds");
    }
    std::string error;

    // Declared before world, as telemetry is, so both are destroyed after the world that uses
    // them.
    engine::ScriptedPointer pointer;
    if (!options.input.empty()) {
        std::string text;
        if (!ReadFile(options.input, text, error)) return Fail(error);
        if (!engine::ScriptedPointer::Parse(text, pointer, error)) return Fail(options.input + ": " + error);
    }

    std::string levelText;
    if (!ReadFile(options.file, levelText, error)) return Fail(error);
    // With exceptions turned off, a syntax error gives a discarded value instead of a throw.
    nlohmann::json levelJson = nlohmann::json::parse(levelText, nullptr, false);
    if (levelJson.is_discarded()) return Fail(options.file + ": not valid JSON");

    SandboxTelemetry telemetry;
    if (!options.telemetry.empty() && !telemetry.Open(options.telemetry, error)) return Fail(error);

    // A window (or offscreen frames): real time in a window, the mouse steering (or the
    // script, when given), the engine's frame tasks; headless, the ball tests' host.
    std::unique_ptr<RunHost> host;
    if (options.headless) {
        host = SandboxWorld::HeadlessHost(options.width, options.height);
    } else {
        RunSettings run;
        run.surface = options.offscreen ? RunSurface::Offscreen : RunSurface::Window;
        run.width = options.width;
        run.height = options.height;
        // Offscreen frames are fixed 1/60 s ones, as many as headless runs take.
        run.frameTime = options.offscreen ? std::optional<double>(SandboxWorld::kFixedStep) : std::nullopt;
        run.interface = false;
        host = RunHost::Open(run, error);
        if (!host) return Fail("no window could be opened (" + error + "); try --headless");
        if (!options.input.empty())
            host->input()->SetScript(std::make_unique<engine::ScriptedPointer>(pointer));
    }
    // Fetched before the move below, which leaves host empty. It is null when there is nothing to
    // draw to, and that picks the loop further down.
    engine::GraphicsContext* graphics = host->graphics();
    SandboxWorld world(std::move(host));
    world.SetPointer(options.input.empty() ? nullptr : &pointer);
    if (!world.LoadLevel(levelJson, options.file, error)) return Fail(error);
    if (!world.CreateBall(options.ballPrefab, error)) return Fail(error);

    int steps = 0;
    // The hook captures locals by reference, so it must not be called after this function returns.
    // Steps are counted even when no telemetry file is open.
    world.driver()->onStep = [&](com::quivo::game::MovingBall& ball) {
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

    if (graphics) {
        // Real time in the window: the mouse steers (or the script, when given), the
        // follow camera watches, until the time is up or the window is closed.
        SandboxView::Build(world);
        // Rounded, not truncated, so that float error cannot lose a frame: 10 seconds at 1/60 is
        // 600 frames.
        const int frames = static_cast<int>(std::lround(options.seconds / SandboxWorld::kFixedStep));
        for (int frame = 0; !engine::Application::quitRequested(); ++frame) {
            // Offscreen runs stop on a frame count, so their length does not depend on the
            // machine's speed; a window stops on engine time.
            if (options.offscreen ? frame >= frames : engine::Time::time() >= options.seconds) break;
            if (options.offscreen)
                world.StepFrame();
            else
                world.runtime().Frame();
            graphics->Present();
        }
    } else {
        // No frames are drawn here, so the whole time is simulated in one call, with the step hook
        // still firing.
        world.Simulate(options.seconds);
    }
    engine::Log::Info("Sandbox: " + std::to_string(steps) + " fixed steps, ball at " +
                      SandboxTelemetry::Vector(world.ball()->transform()->position()));
    return 0;
}

}  // namespace cirrus
