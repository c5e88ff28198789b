// Cost of building the largest shipped level in the real game scene, and of one frame of
// play on it. Quote the medians.
//
//   BM_CreateLevel        CreateLevel from cold: the template file read and parsed (with the
//                         cross-sections it names), the copy, every platform's sweep and
//                         mesh collider, physic materials, zones, the ball on its checkpoint
//   BM_CreateLevelLoaded  the same with the template already loaded (a rebuild: restart,
//                         replay, next loop)
//   BM_PlayFrame          one 1/60 s frame of the game scene while the autoplayer rolls the
//                         ball along the level (game manager, ball, physics, zones, screens)
#include <benchmark/benchmark.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <string>

#include "engine/assets/AssetDatabase.h"
#include "engine/assets/Prefab.h"
#include "engine/core/Log.h"
#include "engine/platform/Application.h"
#include "engine/platform/BuildInfo.h"
#include "engine/platform/Input.h"
#include "engine/prefs/PlayerPrefs.h"
#include "engine/runtime/Runtime.h"
#include "engine/runtime/Time.h"
#include "engine/scene/GameObject.h"
#include "engine/ui/UiSystem.h"
#include "game/autoplay/Autoplayer.h"
#include "game/ball/MovingBall.h"
#include "game/flow/GameManager.h"
#include "game/flow/LevelManager.h"
#include "game/track/CurvePlatform.h"

namespace fs = std::filesystem;
using namespace com::quivo::game;

namespace {

// Number of the shipped normal level with the most track (sum of platform lengths).
int LargestNormalLevel(int& trackLength) {
    int best = 0;
    trackLength = 0;
    for (const auto& entry :
         fs::directory_iterator(fs::path(engine::BuildInfo::defaultAssets()) / "Levels/Normal")) {
        const std::string stem = entry.path().stem().string();
        if (entry.path().extension() != ".json" || stem.rfind("Level_", 0) != 0) continue;
        std::ifstream in(entry.path());
        const std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        int length = 0;
        for (size_t at = text.find("\"length\":"); at != std::string::npos;
             at = text.find("\"length\":", at + 1))
            length += std::atoi(text.c_str() + at + 9);
        if (length > trackLength) {
            trackLength = length;
            best = std::stoi(stem.substr(6));
        }
    }
    return best;
}

// The game scene booted as the program boots it, on preferences in memory, with the largest
// level selected.
struct BenchGame {
    std::unique_ptr<engine::Runtime> runtime;
    engine::UiSystem ui;
    GameManager* game = nullptr;
    int levelNumber = 0, trackLength = 0;

    bool Boot() {
        engine::Log::SetStderr(false);
        engine::PlayerPrefs::UseMemoryStore();
        engine::Application::SetAssetRootOverride(engine::BuildInfo::defaultAssets());
        engine::AssetDatabase::ResetMain();
        engine::Input::Reset();
        engine::Input::SetScreenSize(540, 960);
        runtime = std::make_unique<engine::Runtime>();
        ui.Install(*runtime);
        auto scene = engine::AssetDatabase::Main().Load<engine::Prefab>("scenes/Game");
        if (!scene || !scene->Instantiate(runtime->scene())) return false;
        Frames(10);
        game = GameManager::Instance();
        LevelManager* levels = LevelManager::Instance();
        levelNumber = LargestNormalLevel(trackLength);
        if (!game || !levels || levelNumber == 0) return false;
        int index = 0;
        for (const auto& list : levels->levelIdLists)
            for (int n : list.levelIdList) {
                if (n == levelNumber) {
                    game->LevelSelect(index);
                    Frames(40);  // the freeze frame lifts, the screens settle
                    return game->level;
                }
                ++index;
            }
        return false;
    }
    void Frames(int n) {
        for (int i = 0; i < n; ++i) runtime->Frame(1.0 / 60.0);
    }
    void Tap() {
        engine::Input::Push({engine::PointerEvent::Kind::Down, {270, 480}, 0});
        engine::Input::Push({engine::PointerEvent::Kind::Up, {270, 480}, 0});
        Frames(2);
    }
    void Counters(benchmark::State& state) {
        state.counters["level"] = levelNumber;
        state.counters["trackUnits"] = trackLength;
        state.counters["platforms"] =
            static_cast<double>(game->level->gameObject()
                                    ->GetComponentsInChildren<com::quivo::BezierCurve::CurvePlatform>(true)
                                    .size());
    }
    ~BenchGame() {
        ui.Uninstall();
        runtime.reset();
        engine::Application::SetAssetRootOverride("");
        engine::AssetDatabase::ResetMain();
    }
};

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
    g.Tap();
    auto bot = std::make_unique<Autoplayer>(g.game->level->gameObject());
    int restarts = 0;
    for (auto _ : state) {
        // Frames of rolling only: a finish or a fall starts the level again, untimed.
        if (g.game->gameState() != GameState::Play) {
            state.PauseTiming();
            g.game->RestartLevel();
            g.Frames(40);
            g.Tap();
            bot = std::make_unique<Autoplayer>(g.game->level->gameObject());
            ++restarts;
            state.ResumeTiming();
        }
        for (const engine::PointerEvent& e : bot->Frame(*g.game->movingBall)) engine::Input::Push(e);
        g.runtime->Frame(1.0 / 60.0);
    }
    g.Counters(state);
    state.counters["restarts"] = restarts;
    state.counters["along"] = bot->progress();  // track units rolled in the last repetition
}

}  // namespace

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
    ->Iterations(1000)
    ->Repetitions(5)
    ->ReportAggregatesOnly(true);
