// Whether a frame costs what moves, not what exists: the largest shipped level, and the same
// level holding 2, 4 and 8 copies of its track side by side while the ball plays the first.
//
//   BM_StepAtScale/k   one 1/50 s frame of play (one fixed step: game and physics, then the
//                      frame's update and interface), with p50 and p99 over every frame of a
//                      run along the level as counters (microseconds)
//   BM_BuildAtScale/k  CreateLevel with the template loaded (copy, sweeps, colliders)
//
// Instructions per frame, stable on a loaded machine: `valgrind --tool=callgrind
// --collect-atstart=no build/release/bench/bench_scaling --benchmark_filter=BM_StepAtScale/8/
// --benchmark_repetitions=1` counts the timed frames only (1500 of them).
#include <benchmark/benchmark.h>

#include <algorithm>
#include <ctime>
#include <memory>
#include <vector>

#include "bench/BenchGame.h"
#include "engine/physics/PhysicsScene.h"
#include "engine/time/Time.h"

// Under `valgrind --tool=callgrind --collect-atstart=no` only the timed frames are counted.
#if __has_include(<valgrind/callgrind.h>)
#include <valgrind/callgrind.h>
#define CIRRUS_COUNT_TOGGLE() CALLGRIND_TOGGLE_COLLECT
#else
#define CIRRUS_COUNT_TOGGLE()
#endif

namespace {

using namespace cirrus::bench;
using namespace com::quivo::game;

bool BootTiled(BenchGame& g, std::unique_ptr<TiledAssets>& assets, int copies) {
    int length = 0;
    assets = std::make_unique<TiledAssets>(LargestNormalLevel(length), copies);
    return g.Boot(assets->path());
}

void BM_StepAtScale(benchmark::State& state) {
    BenchGame g;
    std::unique_ptr<TiledAssets> assets;
    if (!BootTiled(g, assets, static_cast<int>(state.range(0)))) {
        state.SkipWithError("the game scene or its tiled level did not build");
        return;
    }
    const double step = engine::Time::fixedDeltaTime();  // one fixed step a frame
    g.Tap();
    auto bot = std::make_unique<Autoplayer>(g.game->level->gameObject());
    std::vector<double> micros;
    int restarts = 0;
    for (auto _ : state) {
        if (g.game->gameState() != GameState::Play) {  // finished or fell: again, untimed
            state.PauseTiming();
            ++restarts;
            g.game->RestartLevel();
            for (int i = 0; i < 40; ++i) g.runtime->Frame(step);
            g.Tap();
            bot = std::make_unique<Autoplayer>(g.game->level->gameObject());
            state.ResumeTiming();
        }
        for (const engine::PointerEvent& e : bot->Frame(*g.game->movingBall)) engine::Input::Push(e);
        // Thread CPU time: a busy machine preempting the run does not count as a slow step.
        const double start = ThreadMicros();
        CIRRUS_COUNT_TOGGLE();
        g.runtime->Frame(step);
        CIRRUS_COUNT_TOGGLE();
        micros.push_back(ThreadMicros() - start);
    }
    g.Counters(state);
    state.counters["p50_us"] = Percentile(micros, 0.50);
    state.counters["p99_us"] = Percentile(micros, 0.99);
    state.counters["restarts"] = restarts;  // finishes and falls, each followed by a new start
    // What the physics holds at the end of the run: all but a few bodies should be asleep or static.
    if (engine::PhysicsScene* ps = engine::PhysicsScene::Find(&g.runtime->scene())) {
        const engine::PhysicsWorld::Census c = ps->world().census();
        state.counters["bodies"] = c.bodies;
        state.counters["awake"] = c.awake;
        state.counters["asleep"] = c.asleep;
        state.counters["kinematic"] = c.kinematic;
        state.counters["manifolds"] = c.manifolds;
    }
}

void BM_BuildAtScale(benchmark::State& state) {
    BenchGame g;
    std::unique_ptr<TiledAssets> assets;
    if (!BootTiled(g, assets, static_cast<int>(state.range(0)))) {
        state.SkipWithError("the game scene or its tiled level did not build");
        return;
    }
    for (auto _ : state) {
        g.game->CreateLevel(static_cast<int>(LevelType::NORMAL), 0);
        benchmark::DoNotOptimize(g.game->level.get());
    }
    g.Counters(state);
}

}  // namespace

BENCHMARK(BM_StepAtScale)
    ->Arg(1)
    ->Arg(2)
    ->Arg(4)
    ->Arg(8)
    ->Unit(benchmark::kMicrosecond)
    ->Iterations(1500)
    ->Repetitions(3)
    ->ReportAggregatesOnly(true);
BENCHMARK(BM_BuildAtScale)
    ->Arg(1)
    ->Arg(2)
    ->Arg(4)
    ->Arg(8)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(5)
    ->Repetitions(3)
    ->ReportAggregatesOnly(true);
