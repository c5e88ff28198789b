// Cost of building the largest shipped level in the real game scene, and of one frame of
// play on it. Quote the medians.
//
//   BM_CreateLevel        CreateLevel from cold: the template file read and parsed (with the
//                         cross-sections it names), the copy, every platform's sweep and
//                         mesh collider, physic materials, zones, the ball on its checkpoint
//   BM_CreateLevelLoaded  the same with the template already loaded (a rebuild: restart,
//                         replay, next loop)
//   BM_PlayFrame          one frame of exactly one fixed step (game and physics, then the
//                         frame's update and interface) while the autoplayer rolls the ball
//                         along the level, with p50 and p99 of the frames as counters
//                         (thread CPU microseconds); `along` shows the ball really rolled
//   BM_InterfaceFrameAtRest / BM_InterfaceFrameCounterChanged
//                         the interface's share of a frame with nothing changed, and with
//                         one HUD counter changed
#include <benchmark/benchmark.h>

#include <algorithm>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "bench/BenchGame.h"
#include "engine/anim/Animation.h"
#include "engine/assets/AssetDatabase.h"
#include "engine/assets/Prefab.h"
#include "engine/core/Log.h"
#include "engine/platform/Application.h"
#include "engine/platform/BuildInfo.h"
#include "engine/platform/Input.h"
#include "engine/prefs/PlayerPrefs.h"
#include "engine/runtime/Runtime.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Transform.h"
#include "engine/time/Time.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiSystem.h"
#include "game/autoplay/Autoplayer.h"
#include "game/ball/MovingBall.h"
#include "game/flow/GameManager.h"
#include "game/flow/LevelManager.h"
#include "game/track/CurvePlatform.h"

namespace fs = std::filesystem;
using namespace com::quivo::game;

namespace {

using cirrus::bench::BenchGame;
using cirrus::bench::Percentile;
using cirrus::bench::ThreadMicros;

void BM_CreateLevel(benchmark::State& state) {
    BenchGame g;
    if (!g.Boot()) {
        state.SkipWithError("the game scene or its largest level did not build");
        return;
    }
    LevelManager* levels = LevelManager::Instance();
    for (auto _ : state) {
        state.PauseTiming();
        // Forget the template, so the build reads it from its file again.
        levels->currentLevel(LevelReferance{});
        engine::AssetDatabase::Main().UnloadUnusedAssets();
        state.ResumeTiming();
        g.game->CreateLevel(static_cast<int>(LevelType::NORMAL), 0);
        benchmark::DoNotOptimize(g.game->level.get());
    }
    g.Counters(state);
}

void BM_CreateLevelLoaded(benchmark::State& state) {
    BenchGame g;
    if (!g.Boot()) {
        state.SkipWithError("the game scene or its largest level did not build");
        return;
    }
    for (auto _ : state) {
        g.game->CreateLevel(static_cast<int>(LevelType::NORMAL), 0);
        benchmark::DoNotOptimize(g.game->level.get());
    }
    g.Counters(state);
}

void BM_PlayFrame(benchmark::State& state) {
    BenchGame g;
    if (!g.Boot()) {
        state.SkipWithError("the game scene or its largest level did not build");
        return;
    }
    const double step = engine::Time::fixedDeltaTime();  // one fixed step a frame
    if (!g.Tap()) {
        state.SkipWithError(("a tap did not start play (menu " + std::to_string(g.game->uiID) + ")").c_str());
        return;
    }
    auto bot = std::make_unique<Autoplayer>(g.game->level->gameObject());
    int restarts = 0;
    float along = 0.0f;
    std::vector<double> micros;
    for (auto _ : state) {
        // Frames of rolling only: a finish or a fall starts the level again, untimed.
        if (g.game->gameState() != GameState::Play) {
            state.PauseTiming();
            g.game->RestartLevel();
            for (int i = 0; i < 40; ++i) g.runtime->Frame(step);
            if (!g.Tap()) {
                state.SkipWithError("a tap did not start play again");
                return;
            }
            bot = std::make_unique<Autoplayer>(g.game->level->gameObject());
            ++restarts;
            state.ResumeTiming();
        }
        for (const engine::PointerEvent& e : bot->Frame(*g.game->movingBall)) engine::Input::Push(e);
        const double start = ThreadMicros();
        g.runtime->Frame(step);
        micros.push_back(ThreadMicros() - start);
        along = std::max(along, bot->progress());
    }
    g.Counters(state);
    state.counters["restarts"] = restarts;
    state.counters["along"] = along;  // the furthest the bot rolled, track units
    state.counters["p50_us"] = Percentile(micros, 0.50);
    state.counters["p99_us"] = Percentile(micros, 0.99);
}

// The game's interface in a frame where nothing on it changed (the start menu at rest):
// the pointer routing, the layout check and the button tints of every live screen.
void BM_InterfaceFrameAtRest(benchmark::State& state) {
    BenchGame g;
    if (!g.Boot()) {
        state.SkipWithError("the game scene or its largest level did not build");
        return;
    }
    engine::Input::BeginFrame();
    for (auto _ : state) {
        engine::Input::BeginFrame();
        engine::EventSystem::current().Process(540, 960, 1.0f / 60.0f);
    }
}

// The same with one HUD counter showing a new number each frame (coins landing): only the
// counter's row lays out again, not the game's other screens.
void BM_InterfaceFrameCounterChanged(benchmark::State& state) {
    BenchGame g;
    if (!g.Boot()) {
        state.SkipWithError("the game scene or its largest level did not build");
        return;
    }
    engine::Transform* counter = g.game->animationUI->transform()->Find("GameBar/Collected/Text");
    auto* text = counter ? counter->gameObject()->GetComponent<engine::Text>() : nullptr;
    if (!text) {
        state.SkipWithError("the HUD has no coin counter at GameBar/Collected/Text");
        return;
    }
    engine::Input::BeginFrame();
    int coins = 0;
    for (auto _ : state) {
        text->text("+" + std::to_string(++coins % 1000));
        engine::Input::BeginFrame();
        engine::EventSystem::current().Process(540, 960, 1.0f / 60.0f);
    }
}

}  // namespace

BENCHMARK(BM_InterfaceFrameAtRest)->Unit(benchmark::kMicrosecond)->Repetitions(5)->ReportAggregatesOnly(true);
BENCHMARK(BM_InterfaceFrameCounterChanged)
    ->Unit(benchmark::kMicrosecond)
    ->Repetitions(5)
    ->ReportAggregatesOnly(true);
BENCHMARK(BM_CreateLevel)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(10)
    ->Repetitions(5)
    ->ReportAggregatesOnly(true);
BENCHMARK(BM_CreateLevelLoaded)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(10)
    ->Repetitions(5)
    ->ReportAggregatesOnly(true);
BENCHMARK(BM_PlayFrame)
    ->Unit(benchmark::kMicrosecond)
    ->Iterations(1500)
    ->Repetitions(5)
    ->ReportAggregatesOnly(true);
