#pragma once
// The game scene booted as the program boots it, on preferences in memory, with the largest
// shipped normal level selected: what the flow and scaling benchmarks measure. A level can
// be tiled (its track copied side by side, far apart) to hold several times the content
// while the ball plays only the first copy.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <memory>
#include <nlohmann/json.hpp>
#include <stdexcept>
#include <string>
#include <vector>

#include "engine/assets/AssetDatabase.h"
#include "engine/assets/Prefab.h"
#include "engine/core/Log.h"
#include "engine/host/FrameTasks.h"
#include "engine/platform/Application.h"
#include "engine/platform/BuildInfo.h"
#include "engine/platform/Input.h"
#include "engine/prefs/PlayerPrefs.h"
#include "engine/runtime/Runtime.h"
#include "engine/scene/GameObject.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiSystem.h"
#include "game/autoplay/Autoplayer.h"
#include "game/ball/MovingBall.h"
#include "game/flow/GameManager.h"
#include "game/flow/LevelManager.h"
#include "game/flow/LoadingScreenBarSystem.h"
#include "game/flow/MenuId.h"
#include "game/services/AdSettings.h"
#include "game/track/CurvePlatform.h"

namespace cirrus::bench {

namespace fs = std::filesystem;

// Thread CPU time in microseconds: a busy machine preempting the run does not count as a
// slow frame.
inline double ThreadMicros() {
    timespec t{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    return static_cast<double>(t.tv_sec) * 1e6 + static_cast<double>(t.tv_nsec) * 1e-3;
}

// The p-th quantile (0..1) of the samples.
inline double Percentile(std::vector<double> v, double p) {
    if (v.empty()) return 0;
    std::sort(v.begin(), v.end());
    return v[std::min(v.size() - 1, static_cast<std::size_t>(p * static_cast<double>(v.size())))];
}

// Track units of a level file (sum of platform lengths).
inline int TrackUnits(const fs::path& file) {
    std::ifstream in(file);
    const std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    int length = 0;
    for (size_t at = text.find("\"length\":"); at != std::string::npos; at = text.find("\"length\":", at + 1))
        length += std::atoi(text.c_str() + at + 9);
    return length;
}

// Number of the shipped normal level with the most track.
inline int LargestNormalLevel(int& trackLength) {
    int best = 0;
    trackLength = 0;
    for (const auto& entry :
         fs::directory_iterator(fs::path(engine::BuildInfo::defaultAssets()) / "Levels/Normal")) {
        const std::string stem = entry.path().stem().string();
        if (entry.path().extension() != ".json" || stem.rfind("Level_", 0) != 0) continue;
        const int length = TrackUnits(entry.path());
        if (length > trackLength) {
            trackLength = length;
            best = std::stoi(stem.substr(6));
        }
    }
    return best;
}

// A copy of the shipped assets whose level `number` holds `copies` copies of its track, each
// 1000 units beside the last: the ball plays the first, the others only have to exist.
class TiledAssets {
public:
    TiledAssets(int number, int copies) {
        // A folder of its own: several benchmark runs at once must not write over each other.
        std::string pattern =
            (fs::temp_directory_path() / ("cirrus-bench-tiled-" + std::to_string(copies) + "-XXXXXX"))
                .string();
        if (!mkdtemp(pattern.data())) throw std::runtime_error("no temp folder for the tiled level");
        root = pattern;
        fs::copy(engine::BuildInfo::defaultAssets(), root, fs::copy_options::recursive);
        const fs::path file = root / "Levels/Normal" / ("Level_" + std::to_string(number) + ".json");
        nlohmann::ordered_json level = nlohmann::ordered_json::parse(std::ifstream(file));
        const nlohmann::ordered_json original = level["children"];
        for (int c = 1; c < copies; ++c)
            for (nlohmann::ordered_json child : original) {
                if (child.contains("id"))
                    child["id"] = child["id"].get<std::string>() + "_" + std::to_string(c);
                child["name"] = child.value("name", std::string("Piece")) + "_copy" + std::to_string(c);
                auto& at = child["position"];
                if (at.is_array() && at.size() == 3) at[0] = at[0].get<float>() + 1000.0f * c;
                level["children"].push_back(child);
            }
        std::ofstream(file) << level.dump();
    }
    ~TiledAssets() { fs::remove_all(root); }
    std::string path() const { return root.string(); }

private:
    fs::path root;
};

struct BenchGame {
    std::unique_ptr<engine::Runtime> runtime;
    engine::UiSystem ui;
    com::quivo::game::GameManager* game = nullptr;
    int levelNumber = 0, trackLength = 0;

    // Boots on the shipped assets, or on another asset folder with the same levels.
    bool Boot(const std::string& assets = engine::BuildInfo::defaultAssets()) {
        using namespace com::quivo::game;
        engine::Log::SetStderr(false);
        engine::PlayerPrefs::UseMemoryStore();
        // The scripted advert service, as headless runs use: no consent dialog over the game.
        AdSettings::Override("scripted");
        engine::Application::SetAssetRootOverride(assets);
        engine::AssetDatabase::ResetMain();
        engine::Input::Reset();
        engine::Input::SetScreenSize(540, 960);
        runtime = std::make_unique<engine::Runtime>();
        engine::InstallEngineFrameTasks(*runtime);  // background loads land, as in the program
        ui.Install(*runtime);
        auto scene = engine::AssetDatabase::Main().Load<engine::Prefab>("scenes/Game");
        if (!scene || !scene->Instantiate(runtime->scene())) return false;
        // The loading screen covers the game (and catches taps) until it has gone.
        for (int i = 0; i < 1200 && runtime->scene().FindObjectOfType<LoadingScreenBarSystem>(true); ++i)
            Frames(1);
        Frames(10);
        game = GameManager::Instance();
        LevelManager* levels = LevelManager::Instance();
        levelNumber = LargestNormalLevel(trackLength);
        // CIRRUS_BENCH_LEVEL=N measures normal level N instead (the one with the most objects,
        // say).
        if (const char* chosen = std::getenv("CIRRUS_BENCH_LEVEL")) {
            levelNumber = std::atoi(chosen);
            trackLength = TrackUnits(fs::path(engine::BuildInfo::defaultAssets()) / "Levels/Normal" /
                                     ("Level_" + std::to_string(levelNumber) + ".json"));
        }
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
    // Finger taps on the tap-to-play prompt until play starts (a screen still fading out
    // catches the first; an extra-level offer is declined as the bot does); true once the
    // game plays.
    bool Tap() {
        using com::quivo::game::GameState;
        namespace MenuId = com::quivo::game::MenuId;
        for (int attempt = 0; attempt < 5 && game->gameState() != GameState::Play; ++attempt) {
            if (attempt > 0) Frames(30);
            if (game->uiID == MenuId::ExtraLevelChooser) {  // an extra level offered: declined
                game->SetMenuUI(MenuId::Start);
                Frames(30);
            }
            engine::Vector2 p{270, 480};
            if (game->tapToPlayUI)
                if (auto* rect = game->tapToPlayUI->GetComponent<engine::RectTransform>()) {
                    const auto corners = rect->GetWorldCorners();
                    p = {(corners[0].x + corners[2].x) * 0.5f, (corners[0].y + corners[2].y) * 0.5f};
                }
            engine::Input::Push({engine::PointerEvent::Kind::Down, p, 0});
            engine::Input::Push({engine::PointerEvent::Kind::Up, p, 0});
            Frames(2);
        }
        return game->gameState() == GameState::Play;
    }
    int Platforms() const {
        return static_cast<int>(game->level->gameObject()
                                    ->GetComponentsInChildren<com::quivo::BezierCurve::CurvePlatform>(true)
                                    .size());
    }
    void Counters(benchmark::State& state) {
        state.counters["level"] = levelNumber;
        state.counters["trackUnits"] = trackLength;
        state.counters["platforms"] = Platforms();
    }
    ~BenchGame() {
        ui.Uninstall();
        runtime.reset();
        engine::Application::SetAssetRootOverride("");
        engine::AssetDatabase::ResetMain();
    }
};

}  // namespace cirrus::bench
