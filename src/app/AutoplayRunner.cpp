/*
 * Plays one level from start to result by stepping a SandboxWorld frame by frame, with the
 * Autoplayer steering through pushed pointer events. RunAutoplay asks PlayShippedLevel to find and
 * parse the level's file, PlayLevel builds the world and runs the loop, and the outcome travels
 * back in an AutoplayResult. A non-empty error in it means the run never started, which is kept
 * apart from a run that was played and failed. With a window, the same loop also presents each
 * frame and is slowed to real time.
 */
#include "app/AutoplayRunner.h"

#include <algorithm>
#include <cctype>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <fstream>
#include <memory>
#include <random>
#include <thread>

#include <nlohmann/json.hpp>

#include "app/AppInput.h"
#include "app/SandboxView.h"
#include "app/SandboxWorld.h"
#include "engine/render/GraphicsContext.h"
#include "engine/render/SceneRenderer.h"
#include "engine/core/Log.h"
#include "engine/physics/Rigidbody.h"
#include "engine/platform/Application.h"
#include "engine/platform/Input.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Transform.h"
#include "game/autoplay/Autoplayer.h"
#include "game/ball/DetectionZone.h"
#include "game/ball/MovingBall.h"
#include "game/flow/AssetsLoader.h"

namespace cirrus {

using com::quivo::game::DetectionZone;
using com::quivo::game::LevelType;

namespace {

// Both sides of a name comparison go through this, so "super_bonus", "Super-Bonus" and
// "SuperBonus" all become "superbonus". The cast to unsigned char is needed because tolower is
// undefined for negative char values.
std::string Compact(std::string s) {
    std::string out;
    for (char c : s)
        if (c != '_' && c != '-') out += static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return out;
}

}  // namespace

// Tries the level type values 0 to 6 in turn, so a type added beyond 6 is not found until the
// bound is raised. On false, type is left as it was.
bool ParseLevelType(const std::string& name, LevelType& type) {
    const std::string n = Compact(name);
    for (int i = 0; i <= 6; ++i) {
        const auto t = static_cast<LevelType>(i);
        if (n == Compact(com::quivo::game::LevelTypeName(t))) {
            type = t;
            return true;
        }
    }
    return false;
}

std::string AutoplayResult::Line(const std::string& type, int level) const {
    char buffer[64];
    std::snprintf(buffer, sizeof buffer, "%.2f", time);
    return "autoplay: type=" + type + " level=" + std::to_string(level) +
           " result=" + (finished ? "finished" : "failed") + " time=" + buffer + " coins=" + std::to_string(coins) +
           " falls=" + std::to_string(falls);
}

AutoplayResult PlayLevel(const nlohmann::json& json, const std::string& file, const AutoplayOptions& options) {
    AutoplayResult result;
    // The window (when asked for) outlives the world drawn into it.
    std::unique_ptr<engine::GraphicsContext> graphics;
    if (!options.headless) {
        engine::WindowSettings settings;
        settings.width = options.width;
        settings.height = options.height;
        graphics = engine::GraphicsContext::Open(settings, &result.error);
        if (!graphics) {
            result.error = "no window could be opened (" + result.error + "); try --headless";
            return result;
        }
        graphics->SyncScreenSize();
    }
    SandboxWorld world(options.width, options.height);
    if (!world.LoadLevel(json, file, result.error)) return result;
    if (!world.CreateBall("prefabs/Ball", result.error)) return result;
    auto* ball = world.ball();

    // Watching: the follow camera behind the ball (and the steering frame, as in the game),
    // the window's events pumped each frame, frames paced to real time.
    std::unique_ptr<AppInput> input;
    engine::SceneRenderer renderer;
    if (graphics) {
        SandboxView::Build(world);
        input = std::make_unique<AppInput>(graphics.get());
        world.runtime().SetInputSystem(input.get());
        world.runtime().SetRenderSystem(&renderer);
    }
    // The runtime holds plain pointers to input and renderer, and both are destroyed before world
    // because they are declared after it. This guard is declared later still, so it runs first on
    // every return below and clears the pointers while their targets are alive.
    struct Detach {
        SandboxWorld& world;
        bool active;
        ~Detach() {
            if (!active) return;
            world.runtime().SetRenderSystem(nullptr);
            world.runtime().SetInputSystem(nullptr);
        }
    } detach{world, graphics != nullptr};
    // Deadlines advance by a fixed amount from this start instead of from the end of each frame,
    // so one slow frame is made up by shorter sleeps and the pace does not drift.
    auto next = std::chrono::steady_clock::now();

    std::vector<DetectionZone*> finishes, checkpoints, coins;
    for (auto* zone : world.level()->GetComponentsInChildren<DetectionZone>()) {
        // Each zone lands in at most one list, and the order of the tests decides which: a finish
        // that is also a checkpoint counts only as a finish.
        if (zone->restartLevel) continue;
        if (zone->gameComplate) finishes.push_back(zone);
        else if (zone->checkPoint) checkpoints.push_back(zone);
        else if (zone->coinAdd) coins.push_back(zone);
    }
    if (finishes.empty()) {
        result.error = file + ": the level has no finish zone";
        return result;
    }

    com::quivo::game::Autoplayer bot(world.level());
    if (bot.route().size() < 2) {
        result.error = file + ": the level has no walkable platform";
        return result;
    }
    // The same seed gives the same two factors, drawn separately: a cruise speed of 10 would end
    // up between 9.4 and 10.2.
    if (options.seed != 0) {
        std::mt19937 random(options.seed);
        std::uniform_real_distribution<float> vary(0.94f, 1.02f);
        bot.cruiseSpeed *= vary(random);
        bot.lookAhead *= vary(random);
    }
    // Below the lowest point of the track, the ball has fallen (the fall zone says the same
    // in the game; this also catches a level whose fall zone misses a spot).
    float lowest = INFINITY;
    for (const auto& p : bot.route()) lowest = std::min(lowest, p.y);
    // The margin is 4 units: if the lowest route point is at y = -2, the ball counts as fallen
    // below -6.
    const float fallHeight = lowest - 4.0f;

    std::vector<bool> reached(checkpoints.size(), false);
    const int maxFrames = static_cast<int>(options.maxSeconds / SandboxWorld::kFixedStep);
    int frame = 0;
    for (; frame < maxFrames; ++frame) {
        // Events go in before the step, so the frame about to run already sees the bot's steering.
        for (const auto& e : bot.Frame(*ball)) engine::Input::Push(e);
        world.StepFrame();
        if (graphics) {
            graphics->Present();
            if (engine::Application::quitRequested()) break;
            next += std::chrono::microseconds(16667);
            std::this_thread::sleep_until(next);
        }
        // Each checkpoint is applied once, so rolling back over an earlier one does not move the
        // restart point back. This runs before the fall test, so a checkpoint touched in the same
        // frame is already in place for the restart.
        for (size_t i = 0; i < checkpoints.size(); ++i) {
            if (reached[i] || !checkpoints[i]->triggerEnterBall) continue;
            reached[i] = true;
            ball->CheckPoint(checkpoints[i]->gameObject(), false);
        }
        if (std::any_of(finishes.begin(), finishes.end(), [](auto* z) { return z->triggerEnterBall; })) {
            result.finished = true;
            // break skips the loop's own increment, so the finishing frame is counted here;
            // otherwise a finish in the first frame would take zero time.
            ++frame;
            break;
        }
        if (ball->transform()->position().y < fallHeight) {
            // The fall that goes over the limit is counted too: with maxFalls at 8, the ninth fall
            // ends the run and the result says falls=9.
            if (++result.falls > options.maxFalls) break;
            ball->Restart(false);
            bot.Reset();
        }
    }
    // Game time from the number of steps, not the clock, so a headless run and a watched one are
    // measured alike.
    result.time = static_cast<float>(frame) * SandboxWorld::kFixedStep;
    for (auto* zone : coins)
        if (zone->triggerEnterBall) result.coins += zone->coin;
    return result;
}

AutoplayResult PlayShippedLevel(const AutoplayOptions& options) {
    AutoplayResult result;
    LevelType type;
    if (!ParseLevelType(options.type, type)) {
        result.error = "unknown level type '" + options.type + "'";
        return result;
    }
    const std::string file =
        engine::Application::assetRoot() + "/" + com::quivo::game::AssetsLoader::LevelPath(type, options.level) + ".json";
    std::ifstream in(file);
    if (!in) {
        result.error = "cannot read " + file;
        return result;
    }
    // With exceptions turned off, a syntax error gives a discarded value, which is reported as an
    // ordinary error below.
    nlohmann::json json = nlohmann::json::parse(in, nullptr, false);
    if (json.is_discarded()) {
        result.error = file + " is not valid JSON";
        return result;
    }
    return PlayLevel(json, file, options);
}

int RunAutoplay(const AutoplayOptions& options) {
    const AutoplayResult result = PlayShippedLevel(options);
    if (!result.error.empty()) {
        engine::Log::Error("Autoplay: " + result.error);
        std::fprintf(stderr, "autoplay: %s\n", result.error.c_str());
        return 2;
    }
    std::printf("%s\n", result.Line(options.type, options.level).c_str());
    std::fflush(stdout);
    return result.finished ? 0 : 1;
}

}  // namespace cirrus
