// Cost of loading a level file, the biggest shipped normal level, from a cold cache (its
// shapes and materials load with it): at once on the main thread, and in the background,
// where the main thread pays only for the Poll that creates the template (and loads what the
// template needs). Quote the medians; "main_ms" is that Poll, the main thread's share.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <string>
#include <thread>

#include "engine/assets/AssetDatabase.h"
#include "engine/core/Log.h"
#include "engine/platform/Application.h"
#include "engine/platform/BuildInfo.h"
#include "game/flow/AssetsLoader.h"

namespace fs = std::filesystem;
using namespace com::quivo::game;

namespace {

// The normal level with the largest file.
std::string BiggestLevel() {
    std::string best;
    std::uintmax_t size = 0;
    for (const auto& entry :
         fs::directory_iterator(std::string(engine::BuildInfo::defaultAssets()) + "/Levels/Normal"))
        if (entry.file_size() > size) {
            size = entry.file_size();
            best = "Levels/Normal/" + entry.path().stem().string();
        }
    return best;
}

void Setup() {
    engine::Log::SetStderr(false);
    engine::Application::SetAssetRootOverride(engine::BuildInfo::defaultAssets());
}

void BM_LevelLoadAtOnce(benchmark::State& state) {
    Setup();
    const std::string path = BiggestLevel();
    for (auto _ : state) {
        state.PauseTiming();
        engine::AssetDatabase::ResetMain();
        state.ResumeTiming();
        LevelReferance level = AssetsLoader::GetLevel(path);
        if (!level) state.SkipWithError("the level did not load");
        benchmark::DoNotOptimize(level.level());
    }
    engine::AssetDatabase::ResetMain();
}
BENCHMARK(BM_LevelLoadAtOnce)->Unit(benchmark::kMillisecond);

void BM_LevelLoadInTheBackground(benchmark::State& state) {
    Setup();
    const std::string path = BiggestLevel();
    double mainSeconds = 0;
    for (auto _ : state) {
        state.PauseTiming();
        engine::AssetDatabase::ResetMain();
        engine::AssetDatabase::Main();
        state.ResumeTiming();
        auto request = AssetsLoader::StartLevelLoad(path);
        while (!request->isDone()) {
            // A frame's worth of other work would go here; the reader runs meanwhile.
            std::this_thread::sleep_for(std::chrono::microseconds(200));
            const auto start = std::chrono::steady_clock::now();
            const int finished = engine::AssetDatabase::Main().Poll();
            if (finished > 0)
                mainSeconds +=
                    std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        }
        if (!AssetsLoader::LevelOf(*request)) state.SkipWithError("the level did not load");
    }
    state.counters["main_ms"] =
        benchmark::Counter(mainSeconds * 1000.0 / static_cast<double>(state.iterations()));
    engine::AssetDatabase::ResetMain();
}
BENCHMARK(BM_LevelLoadInTheBackground)->Unit(benchmark::kMillisecond);

}  // namespace
