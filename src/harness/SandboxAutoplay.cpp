// The level pipeline's proving ground: a level prefab (a shipped one or one the generator has
// just written) built in a bare world with the ball and the game's checkpoint and fall rules,
// without the game scene, its screens or its wallets.
#include "harness/SandboxAutoplay.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <memory>
#include <nlohmann/json.hpp>
#include <thread>

#include "app/AppInput.h"
#include "engine/host/FrameTasks.h"
#include "engine/platform/Application.h"
#include "engine/platform/Input.h"
#include "engine/render/GraphicsContext.h"
#include "engine/render/SceneRenderer.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Transform.h"
#include "game/autoplay/Autoplayer.h"
#include "game/ball/DetectionZone.h"
#include "game/ball/MovingBall.h"
#include "harness/SandboxView.h"
#include "harness/SandboxWorld.h"

namespace cirrus {

using com::quivo::game::DetectionZone;

AutoplayResult PlayLevelInSandbox(const nlohmann::json& json, const std::string& file,
                                  const AutoplayOptions& options, const SandboxRunHooks* hooks) {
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
        engine::InstallEngineFrameTasks(world.runtime());
        world.runtime().SetRenderSystem(&renderer);
    }
    struct Detach {
        SandboxWorld& world;
        bool active;
        ~Detach() {
            if (!active) return;
            world.runtime().SetRenderSystem(nullptr);
            world.runtime().SetInputSystem(nullptr);
        }
    } detach{world, graphics != nullptr};
    auto next = std::chrono::steady_clock::now();

    std::vector<DetectionZone*> finishes, checkpoints, coins;
    for (auto* zone : world.level()->GetComponentsInChildren<DetectionZone>()) {
        if (zone->restartLevel) continue;
        if (zone->gameComplate)
            finishes.push_back(zone);
        else if (zone->checkPoint)
            checkpoints.push_back(zone);
        else if (zone->coinAdd)
            coins.push_back(zone);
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
    bot.Vary(options.seed);
    // Below the lowest point of the track, the ball has fallen (the fall zone says the same
    // in the game; this also catches a level whose fall zone misses a spot).
    const float lowest = bot.LowestPoint();
    const float fallHeight = lowest - 4.0f;

    std::vector<bool> reached(checkpoints.size(), false);
    const int maxFrames = static_cast<int>(options.maxSeconds / SandboxWorld::kFixedStep);
    int frame = 0, overrunFrames = -1;
    for (; frame < maxFrames; ++frame) {
        if (hooks && hooks->beforeFrame) hooks->beforeFrame(bot, *ball, frame);
        if (overrunFrames == 0) break;
        for (const auto& e : bot.Frame(*ball)) engine::Input::Push(e);
        world.StepFrame();
        if (graphics) {
            graphics->Present();
            if (engine::Application::quitRequested()) break;
            next += std::chrono::microseconds(16667);
            std::this_thread::sleep_until(next);
        }
        for (size_t i = 0; i < checkpoints.size(); ++i) {
            if (reached[i] || !checkpoints[i]->triggerEnterBall) continue;
            reached[i] = true;
            ball->CheckPoint(checkpoints[i]->gameObject(), false);
        }
        if (overrunFrames > 0) {
            --overrunFrames;
            continue;
        }
        if (std::any_of(finishes.begin(), finishes.end(), [](auto* z) { return z->triggerEnterBall; })) {
            result.finished = true;
            result.time = static_cast<float>(frame + 1) * SandboxWorld::kFixedStep;
            if (hooks && hooks->overrun > 0.0f) {
                overrunFrames = static_cast<int>(hooks->overrun / SandboxWorld::kFixedStep);
                continue;
            }
            ++frame;
            break;
        }
        if (ball->transform()->position().y < fallHeight) {
            if (++result.falls > options.maxFalls) break;
            ball->Restart(false);
            bot.Reset();
        }
    }
    if (!result.finished) result.time = static_cast<float>(frame) * SandboxWorld::kFixedStep;
    for (auto* zone : coins)
        if (zone->triggerEnterBall) result.coins += zone->coin;
    return result;
}

}  // namespace cirrus
