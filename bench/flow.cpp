// Cost of building a level (CreateLevel: template copy, platform sweeps, colliders and their
// physic materials, zones, the ball put on its checkpoint) for a 40-platform level with
// fences, 60 coins, keys and a fall zone; and of one frame of play on it (the game manager
// driving the ball, physics, triggers). Quote the medians.
#include <benchmark/benchmark.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "engine/assets/AssetDatabase.h"
#include "engine/assets/Prefab.h"
#include "engine/core/Log.h"
#include "engine/physics/PhysicMaterial.h"
#include "engine/physics/Rigidbody.h"
#include "engine/platform/Application.h"
#include "engine/runtime/Runtime.h"
#include "engine/runtime/Time.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Transform.h"
#include "game/ball/GravitySource.h"
#include "game/ball/MovingBall.h"
#include "game/economy/CoinManager.h"
#include "game/economy/KeyManager.h"
#include "game/flow/GameManager.h"
#include "game/flow/LevelManager.h"
#include "game/foundation/InputManager.h"

namespace fs = std::filesystem;
using namespace com::quivo::game;

namespace {

constexpr int kPlatforms = 40;
constexpr int kLength = 10;

std::string Platform(const std::string& name, float x, float z, const char* shape, int length) {
    return R"({"name": ")" + name + R"(", "position": [)" + std::to_string(x) + ", 0, " + std::to_string(z) +
           R"(], "components": [{"type": "MeshFilter"}, {"type": "MeshCollider"},
             {"type": "CurvePlatform", "curveData": {"length": )" + std::to_string(length) +
           R"(, "angle": 0, "directionAngle": 0, "tilt": 0}, "platformShapes": ["asset:shapes/)" + shape +
           R"("], "platformShapeTransforms": [{}]}]})";
}

std::string Zone(const std::string& name, float x, const std::string& flags) {
    return R"({"name": ")" + name + R"(", "position": [)" + std::to_string(x) +
           R"(, 0.5, 0], "components": [{"type": "BoxCollider", "isTrigger": true, "size": [0.6, 1, 2]},
             {"type": "DetectionZone", )" + flags + "}]}";
}

std::string LevelJson() {
    std::string c = R"({"id": "start", )" + Zone("CheckPoint_0", 1.5f, R"("checkPointFirst": true)").substr(1);
    for (int i = 0; i < kPlatforms; ++i) {
        const float x = static_cast<float>(i * kLength);
        c += ", " + Platform("Platform_" + std::to_string(i), x, 0, "TopBordered", kLength);
        if (i % 4 == 0) {
            c += ", " + Platform("FenceL_" + std::to_string(i), x, 1.2f, "Fence", kLength);
            c += ", " + Platform("FenceR_" + std::to_string(i), x, -1.2f, "Fence", kLength);
        }
    }
    for (int i = 0; i < 60; ++i) c += ", " + Zone("Coin_" + std::to_string(i), 5.0f + i * 6.0f, R"("coinAdd": true)");
    for (int i = 0; i < 3; ++i) c += ", " + Zone("Key_" + std::to_string(i), 50.0f + i * 100.0f, R"("keyAdd": true)");
    c += R"(, {"name": "FallZone", "position": [200, -8, 0], "components": [{"type": "BoxCollider", "isTrigger": true,
             "size": [1000, 2, 100]}, {"type": "DetectionZone", "restartLevel": true}]})";
    c += ", " + Zone("Finish", kPlatforms * kLength - 3.0f, R"("gameComplate": true)");
    return R"({"name": "Level_1", "components": [{"type": "Level", "levelId": 1, "checkPointFirst": "@start"}],
              "children": [)" + c + "]}";
}

// The shipped assets with the bench level as normal level 1, in a folder of its own.
struct BenchAssets {
    fs::path dir = fs::temp_directory_path() / "cirrus_bench_flow";
    BenchAssets() {
        fs::remove_all(dir);
        fs::create_directories(dir / "Levels/Normal");
        for (const auto& entry : fs::directory_iterator(CIRRUS_BENCH_ASSETS))
            if (entry.path().filename() != "Levels") fs::create_directory_symlink(entry.path(), dir / entry.path().filename());
        std::ofstream(dir / "Levels/Normal/Level_1.json") << LevelJson();
        engine::Application::SetAssetRootOverride(dir.string());
        engine::AssetDatabase::ResetMain();
    }
    ~BenchAssets() {
        engine::Application::SetAssetRootOverride("");
        engine::AssetDatabase::ResetMain();
        fs::remove_all(dir);
    }
};

struct BenchGame {
    BenchAssets assets;
    engine::Runtime runtime;
    GameManager* game = nullptr;

    bool Build() {
        engine::Log::SetStderr(false);
        engine::Time::fixedDeltaTime(1.0f / 60.0f);
        engine::Scene& scene = runtime.scene();
        scene.CreateGameObject("InputManager")->AddComponent<InputManager>();
        scene.CreateGameObject("Gravity")->AddComponent<GravitySource>();
        scene.CreateGameObject("LevelManager")->AddComponent<LevelManager>()->levelIdLists = {{{1}}};
        scene.CreateGameObject("Coins")->AddComponent<CoinManager>();
        scene.CreateGameObject("Keys")->AddComponent<KeyManager>();
        auto prefab = engine::AssetDatabase::Main().Load<engine::Prefab>("prefabs/Ball");
        if (!prefab) return false;
        auto* ball = prefab->Instantiate(scene)->GetComponent<MovingBall>();
        engine::GameObject* holder = scene.CreateGameObject("Game");
        holder->SetActive(false);
        game = holder->AddComponent<GameManager>();
        game->movingBall = ball;
        game->levelsParent = scene.CreateGameObject("Levels");
        game->physicMaterials = {std::make_shared<engine::PhysicMaterial>(), std::make_shared<engine::PhysicMaterial>()};
        holder->SetActive(true);
        for (int i = 0; i < 10; ++i) runtime.Frame(1.0 / 60.0);
        return game->level;
    }
};

void BM_CreateLevel(benchmark::State& state) {
    BenchGame g;
    if (!g.Build()) {
        state.SkipWithError("the bench level did not build");
        return;
    }
    for (auto _ : state) {
        g.game->CreateLevel(static_cast<int>(LevelType::NORMAL), 0);
        benchmark::DoNotOptimize(g.game->level.get());
    }
}

void BM_PlayFrame(benchmark::State& state) {
    BenchGame g;
    if (!g.Build()) {
        state.SkipWithError("the bench level did not build");
        return;
    }
    g.game->TapToPlay();
    for (auto _ : state) {
        // A push along the track keeps the ball rolling over coins; it restarts at a fall.
        if (g.game->gameState() != GameState::Play) {
            state.PauseTiming();
            g.game->RestartLevel();
            for (int i = 0; i < 10; ++i) g.runtime.Frame(1.0 / 60.0);
            g.game->TapToPlay();
            state.ResumeTiming();
        }
        if (auto* body = g.game->movingBall->body.get()) body->AddForce({8, 0, 0}, engine::ForceMode::Acceleration);
        g.runtime.Frame(1.0 / 60.0);
    }
    state.counters["ballX"] = g.game->movingBall->transform()->position().x;
    state.counters["coins"] = g.game->coinsCollected;
}

}  // namespace

BENCHMARK(BM_CreateLevel)->Unit(benchmark::kMillisecond)->Iterations(20)->Repetitions(5)->ReportAggregatesOnly(true);
BENCHMARK(BM_PlayFrame)->Unit(benchmark::kMicrosecond)->Iterations(1000)->Repetitions(5)->ReportAggregatesOnly(true);
