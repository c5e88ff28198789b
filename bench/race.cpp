// Cost of the ghost race, and the size of its runs. Quote the medians.
//
//   BM_RaceFrame       one 1/60 s frame of the game scene on the race with the most ghosts
//                      while the autoplayer races them (everything a frame does, the ghosts'
//                      replay, ranking and labels included)
//   BM_GhostsOnly      the race's own share of such a frame: every ghost's replay step, the
//                      ranking (one frame in ten) and the labels turned to the camera
//   BM_ReadGhostFile   decoding that race's ghost file; counters give its bytes per minute of
//                      recorded run
#include <benchmark/benchmark.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <string>

#include "bench/BenchGame.h"
#include "engine/platform/BuildInfo.h"
#include "game/autoplay/Autoplayer.h"
#include "game/flow/LevelManager.h"
#include "game/flow/levelExtraManager.h"
#include "game/ghost/GhostBall.h"
#include "game/ghost/GhostController.h"
#include "game/ghost/GhostRecordsFile.h"

namespace fs = std::filesystem;
using namespace com::quivo::game;

namespace {

using cirrus::bench::BenchGame;

// The shipped race with the most ghosts (the last one of them).
int BusiestRace(int& ghosts) {
    int best = 0;
    ghosts = 0;
    const fs::path folder = fs::path(engine::BuildInfo::defaultAssets()) / "Levels/Race";
    for (int n = 1; fs::exists(folder / ("Level_" + std::to_string(n) + ".json")); ++n) {
        const auto level =
            nlohmann::json::parse(std::ifstream(folder / ("Level_" + std::to_string(n) + ".json")));
        for (const auto& c : level["components"])
            if (c.value("type", "") == "GhostController" && c.value("ghostBallCount", 2) >= ghosts) {
                ghosts = c.value("ghostBallCount", 2);
                best = n;
            }
    }
    return best;
}

struct Race {
    BenchGame g;
    GhostController* race = nullptr;
    std::unique_ptr<Autoplayer> bot;
    int number = 0, ghosts = 0;

    bool Start() {
        number = BusiestRace(ghosts);
        if (!number || !g.Boot()) return false;
        auto* races = LevelManager::Instance()->ExtraManager(LevelType::RACE);
        if (!races) return false;
        races->LevelOpen(number);
        g.game->RestartLevel(static_cast<int>(LevelType::RACE), number, false, false);
        g.Frames(90);  // the freeze frame lifts, the screens settle
        g.Tap();
        if (g.game->gameState() != GameState::Play) g.game->TapToPlay();
        g.Frames(1);
        race = g.game->level ? g.game->level->GetComponent<GhostController>() : nullptr;
        bot = std::make_unique<Autoplayer>(g.game->level->gameObject());
        return race && race->isStart;
    }
    // The race again from the start (untimed by the caller) when it is over.
    void KeepRacing() {
        if (g.game->gameState() == GameState::Play) return;
        g.game->RestartLevel();
        g.Frames(90);
        g.Tap();
        if (g.game->gameState() != GameState::Play) g.game->TapToPlay();
        race = g.game->level->GetComponent<GhostController>();
        bot = std::make_unique<Autoplayer>(g.game->level->gameObject());
    }
};

void BM_RaceFrame(benchmark::State& state) {
    Race r;
    if (!r.Start()) {
        state.SkipWithError("the race did not start");
        return;
    }
    for (auto _ : state) {
        if (r.g.game->gameState() != GameState::Play) {
            state.PauseTiming();
            r.KeepRacing();
            state.ResumeTiming();
        }
        for (const engine::PointerEvent& e : r.bot->Frame(*r.g.game->movingBall)) engine::Input::Push(e);
        r.g.runtime->Frame(1.0 / 60.0);
    }
    state.counters["race"] = r.number;
    state.counters["ghosts"] = static_cast<double>(r.race->ghostBalls.size());
    state.counters["wayPoints"] = static_cast<double>(r.race->waypoints.size());
}

void BM_GhostsOnly(benchmark::State& state) {
    Race r;
    if (!r.Start()) {
        state.SkipWithError("the race did not start");
        return;
    }
    r.g.Frames(30);
    for (auto _ : state) {
        r.race->GhostUpdate();
        r.race->LateUpdate();
        // Keep the ghosts replaying: back to the start of their runs once they are through.
        for (auto& ghost : r.race->ghostBalls)
            if (!ghost->isReplaying) {
                ghost->replayTime = 0;
                ghost->isReplaying = true;
            }
    }
    state.counters["ghosts"] = static_cast<double>(r.race->ghostBalls.size());
}

void BM_ReadGhostFile(benchmark::State& state) {
    int ghosts = 0;
    const int number = BusiestRace(ghosts);
    std::ifstream in(fs::path(engine::BuildInfo::defaultAssets()) / "ghosts" /
                         ("Race_" + std::to_string(number) + ".ghost"),
                     std::ios::binary);
    const std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    std::size_t frames = 0;
    for (auto _ : state) {
        GhostRecordsRead read = GhostRecordsFile::Read(bytes);
        frames = 0;
        for (const auto& run : read.records) frames += run.ghostFrames.size();
        benchmark::DoNotOptimize(read.records.data());
    }
    const double minutes = static_cast<double>(frames) / GhostRecord::framesPerSecond / 60.0;
    state.counters["fileBytes"] = static_cast<double>(bytes.size());
    state.counters["runMinutes"] = minutes;
    state.counters["bytesPerRunMinute"] = minutes > 0 ? static_cast<double>(bytes.size()) / minutes : 0;
}

}  // namespace

BENCHMARK(BM_RaceFrame)
    ->Unit(benchmark::kMicrosecond)
    ->Iterations(1000)
    ->Repetitions(5)
    ->ReportAggregatesOnly(true);
BENCHMARK(BM_GhostsOnly)
    ->Unit(benchmark::kMicrosecond)
    ->Iterations(2000)
    ->Repetitions(5)
    ->ReportAggregatesOnly(true);
BENCHMARK(BM_ReadGhostFile)->Unit(benchmark::kMicrosecond)->Repetitions(5)->ReportAggregatesOnly(true);
