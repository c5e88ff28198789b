#include "harness/AutoplayRunner.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>

#include "app/AppInput.h"
#include "app/FramePacer.h"
#include "engine/assets/AssetDatabase.h"
#include "engine/assets/Prefab.h"
#include "engine/core/Log.h"
#include "engine/platform/Application.h"
#include "engine/platform/Input.h"
#include "engine/prefs/PlayerPrefs.h"
#include "engine/render/GraphicsContext.h"
#include "engine/render/SceneRenderer.h"
#include "engine/runtime/Runtime.h"
#include "engine/runtime/Time.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Transform.h"
#include "engine/ui/UiSystem.h"
#include "game/autoplay/Autoplayer.h"
#include "game/ball/MovingBall.h"
#include "game/economy/CoinManager.h"
#include "game/flow/AssetsLoader.h"
#include "game/flow/GameManager.h"
#include "game/flow/LevelManager.h"
#include "game/flow/MenuId.h"
#include "game/ghost/GhostController.h"
#include "game/presentation/FrameRateSettings.h"

namespace cirrus {

using com::quivo::game::GameManager;
using com::quivo::game::GameState;
using com::quivo::game::LevelManager;
using com::quivo::game::LevelType;
namespace MenuId = com::quivo::game::MenuId;
using engine::PointerEvent;
using engine::Time;

namespace {

// Longest menu transition clip, seconds: taps wait for the screens to settle.
constexpr float kScreenSettleSeconds = 0.5f;

std::string Compact(std::string s) {
    std::string out;
    for (char c : s)
        if (c != '_' && c != '-') out += static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return out;
}

// Progress index whose play-order entry is level number n (the first one), or -1.
int ProgressIndexOf(const LevelManager& levels, int n) {
    int index = 0;
    for (const auto& list : levels.levelIdLists)
        for (int number : list.levelIdList) {
            if (number == n) return index;
            ++index;
        }
    return -1;
}

// The game scene in a frame loop: headless with frames of a fixed length, or in a window in
// real time with the screens drawn over the scene.
class GameSession {
public:
    explicit GameSession(const AutoplayOptions& options) : _options(options) {}
    ~GameSession() {
        if (!_booted) return;
        // As the program ends: quit hooks, then whatever is still unsaved goes to disk.
        _runtime->Quit();
        engine::PlayerPrefs::FlushIfDirty();
    }

    bool Open(std::string& error) {
        if (!_options.headless) {
            engine::WindowSettings settings;
            settings.width = _options.width;
            settings.height = _options.height;
            _graphics = engine::GraphicsContext::Open(settings, &error);
            if (!_graphics) {
                error = "no window could be opened (" + error + "); try --headless";
                return false;
            }
        }
        engine::Input::Reset();
        engine::Input::SetScreenSize(_options.width, _options.height);
        if (_graphics) _graphics->SyncScreenSize();
        _runtime = std::make_unique<engine::Runtime>();
        _input = std::make_unique<AppInput>(_graphics.get());
        _runtime->SetInputSystem(_input.get());
        if (_graphics) {
            _runtime->frameTime(std::nullopt);
            _renderer = std::make_unique<engine::SceneRenderer>();
            _runtime->SetRenderSystem(_renderer.get());
        } else {
            _runtime->frameTime(FrameSeconds());
        }
        _ui = std::make_unique<engine::UiSystem>();
        _ui->Install(*_runtime);

        auto scene = engine::AssetDatabase::Main().Load<engine::Prefab>("scenes/Game");
        if (!scene || !scene->Instantiate(_runtime->scene())) {
            error = "the game scene could not be loaded from " + engine::Application::assetRoot();
            return false;
        }
        _booted = true;
        return true;
    }

    // Length of the coming frame in seconds: fixed headless, unknown (-1) in a window.
    double FrameSeconds() const {
        if (_graphics) return -1.0;
        return _options.frameRate > 0 ? 1.0 / _options.frameRate : 1.0 / 60.0;
    }

    // One frame (shown and paced in a window); false once the window was closed.
    bool Step() {
        _runtime->Frame();
        if (!_graphics) return true;
        _graphics->Present();
        _pacer.Wait(_options.frameRate > 0 ? _options.frameRate
                                           : com::quivo::game::FrameRateSettings::targetFrameRate);
        return !engine::Application::quitRequested();
    }
    // Frames until the screens' transition clips have played out.
    void Settle() {
        const float settled = Time::unscaledTime() + kScreenSettleSeconds;
        StepUntil([&] { return Time::unscaledTime() >= settled; }, 600);
    }
    // Frames until done() holds, at most maxFrames; false when it never did.
    bool StepUntil(const std::function<bool()>& done, int maxFrames) {
        for (int i = 0; i < maxFrames; ++i) {
            if (done()) return true;
            if (!Step()) return false;
        }
        return done();
    }

private:
    AutoplayOptions _options;
    std::unique_ptr<engine::GraphicsContext> _graphics;  // outlives everything drawn into it
    std::unique_ptr<engine::Runtime> _runtime;
    std::unique_ptr<AppInput> _input;
    std::unique_ptr<engine::SceneRenderer> _renderer;
    std::unique_ptr<engine::UiSystem> _ui;
    FramePacer _pacer;
    bool _booted = false;
};

void PushTap() {
    const float x = 0.5f * static_cast<float>(engine::Input::screenWidth());
    const float y = 0.5f * static_cast<float>(engine::Input::screenHeight());
    engine::Input::Push({PointerEvent::Kind::Down, {x, y}, 0});
    engine::Input::Push({PointerEvent::Kind::Up, {x, y}, 0});
}

// The start menu may offer an extra level (the chooser); the bot declines, as the
// chooser's back button does, and plays the level it was asked for.
// The rating prompt of a returning player's start menu: "not now", which leads on to the
// level's extra-level offer, if any.
void DeclineRatingPrompt(GameSession& session, GameManager& game) {
    if (!game.rateUs_UI || !game.rateUs_UI->activeSelf()) return;
    engine::Log::Info("Autoplay: the rating prompt is closed");
    game.RateUsMenu(false);
    game.CardsMenuShow();
    session.Settle();
}

void DeclineExtraLevelOffer(GameSession& session, GameManager& game) {
    DeclineRatingPrompt(session, game);
    if (game.uiID != MenuId::ExtraLevelChooser) return;
    engine::Log::Info("Autoplay: the extra-level offer is declined");
    game.SetMenuUI(MenuId::Start);
    session.Settle();
}

// Puts the asked level up as the player reaches it; false with error when it cannot be.
bool SelectLevel(GameManager& game, LevelType type, int number, std::string& error) {
    LevelManager* levels = LevelManager::Instance();
    if (!levels) {
        error = "the game scene has no LevelManager";
        return false;
    }
    if (type == LevelType::NORMAL) {
        const int index = ProgressIndexOf(*levels, number);
        if (index < 0) {
            error = "normal level " + std::to_string(number) + " is not in the play order";
            return false;
        }
        if (levels->levelId() != index || !game.level) game.LevelSelect(index);
    } else {
        auto* extra = levels->ExtraManager(type);
        if (!extra) {
            error = "no catalogue for " + com::quivo::game::LevelTypeName(type) + " levels";
            return false;
        }
        // What the extra-level chooser does, with the asked level instead of the offered one.
        game.gamePause(true);
        game.gameState(GameState::Create);
        extra->LevelOpen(number);
        game.RestartLevel(static_cast<int>(type), number, false, false);
    }
    if (!game.level) {
        error = "the level was not built";
        return false;
    }
    return true;
}

}  // namespace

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
           " result=" + (finished ? "finished" : "failed") + " time=" + buffer +
           " coins=" + std::to_string(coins) + " falls=" + std::to_string(falls) +
           (place > 0 ? " place=" + std::to_string(place) : std::string());
}

AutoplayResult PlayGameLevel(const AutoplayOptions& options) {
    AutoplayResult result;
    LevelType type;
    if (!ParseLevelType(options.type, type)) {
        result.error = "unknown level type '" + options.type + "'";
        return result;
    }
    // Extra levels are normal levels picked from the catalogue's list: checked once it is up.
    std::string file = engine::Application::assetRoot() + "/" +
                       com::quivo::game::AssetsLoader::LevelPath(type, options.level) + ".json";
    if (type != LevelType::EX_LEVEL && !std::filesystem::is_regular_file(file)) {
        result.error = "cannot read " + file;
        return result;
    }

    GameSession session(options);
    if (!session.Open(result.error)) return result;
    GameManager* game = nullptr;
    session.StepUntil(
        [&] { return (game = GameManager::Instance()) && game->gameState() == GameState::Create; }, 30);
    if (!game || game->gameState() != GameState::Create) {
        result.error = "the game did not start (no GameManager waiting for a tap)";
        return result;
    }
    if (type == LevelType::EX_LEVEL) {
        LevelManager* levels = LevelManager::Instance();
        const auto& list = levels ? levels->exLevelIdList : std::vector<int>{};
        if (options.level < 1 || options.level > static_cast<int>(list.size())) {
            result.error = "extra level " + std::to_string(options.level) + " is not in the catalogue (1-" +
                           std::to_string(list.size()) + ")";
            return result;
        }
        file = engine::Application::assetRoot() + "/" +
               com::quivo::game::AssetsLoader::LevelPath(LevelType::NORMAL, list[options.level - 1]) +
               ".json";
    }
    // The start menu of the level the game opened with may offer an extra level first.
    session.Settle();
    DeclineExtraLevelOffer(session, *game);
    if (!SelectLevel(*game, type, options.level, result.error)) return result;
    // The freeze frame of the rebuild holds time still until it lifts; then the screens'
    // transition clips run (a screen fading out still catches taps).
    session.StepUntil([] { return Time::timeScale() > 0.0f; }, 60);
    session.Settle();
    DeclineExtraLevelOffer(session, *game);

    com::quivo::game::MovingBall* ball = game->movingBall.get();
    auto* wallet = com::quivo::game::CoinManager::Instance();
    if (!ball || !wallet) {
        result.error = "the game scene has no ball or no coin wallet";
        return result;
    }
    const int walletBefore = wallet->coins();
    PushTap();
    session.StepUntil([&] { return game->gameState() == GameState::Play; }, 3);
    if (game->gameState() != GameState::Play) {
        result.error = "a tap did not start play (menu " + std::to_string(game->uiID) + " is showing)";
        return result;
    }

    com::quivo::game::Autoplayer bot(game->level->gameObject());
    if (bot.route().size() < 2) {
        result.error = file + ": the level has no walkable platform";
        return result;
    }
    bot.Vary(options.seed);
    // Far below the track the ball has missed every fall zone: it would fall for ever.
    const float lowest = bot.LowestPoint();

    const double start = Time::timeAsDouble();
    bool finished = false, paid = false;
    // After a fall: when to tap the ready prompt, and when to give up on the prompt.
    float tapAt = -1.0f, promptDeadline = -1.0f;
    bool warnedNoPrompt = false;
    while (Time::timeAsDouble() - start < options.maxSeconds) {
        const GameState before = game->gameState();
        if (before == GameState::Play || before == GameState::Complete) {
            for (const PointerEvent& e : bot.Frame(*ball, session.FrameSeconds())) engine::Input::Push(e);
        } else if (tapAt >= 0.0f && Time::unscaledTime() >= tapAt) {
            PushTap();
            tapAt = -1.0f;
        } else if (promptDeadline >= 0.0f && Time::unscaledTime() >= promptDeadline) {
            // The tap found no prompt to press: go on as the prompt would.
            if (!warnedNoPrompt)
                engine::Log::Warning(
                    "Autoplay: a tap did not resume play after a fall; play resumes without it");
            warnedNoPrompt = true;
            game->TapToPlay();
            promptDeadline = -1.0f;
        }
        if (!session.Step()) break;

        const GameState now = game->gameState();
        if (now == GameState::Complete && !finished) {
            finished = true;
            result.time = game->levelTime;
        }
        if (finished && (game->uiID == MenuId::Complete || game->uiID == MenuId::CompleteChestRoom)) {
            paid = true;
            break;
        }
        if (before == GameState::Play && now == GameState::Create) {
            // A fall: the game put the ball back at the checkpoint. Lift, then tap to go on.
            char where[96];
            std::snprintf(where, sizeof where,
                          "Autoplay: fell %.1f units along the track (of %.1f) at %.2f s", bot.progress(),
                          bot.routeLength(), game->levelTime);
            engine::Log::Info(where);
            for (const PointerEvent& e : bot.Lift()) engine::Input::Push(e);
            if (game->health() <= 0) break;  // out of lives
            if (game->levelDatas.level_health_down > options.maxFalls) break;
            tapAt = Time::unscaledTime() + 0.2f;
            promptDeadline = tapAt + kScreenSettleSeconds;
        }
        if (ball->transform()->position().y < lowest - 100.0f) {
            engine::Log::Warning("Autoplay: the ball fell past every fall zone of " + file);
            break;
        }
    }
    if (!finished) result.time = game->levelTime;
    result.finished = finished && paid;
    result.falls = game->levelDatas.level_health_down;
    result.coins = wallet->coins() - walletBefore;
    if (type == LevelType::RACE && game->level)
        if (auto* race = game->level->GetComponent<com::quivo::game::GhostController>())
            result.place = race->ghostPositionMovingBall.ballPosition;
    if (finished && !options.headless) session.StepUntil([] { return false; }, 120);  // the complete screen
    return result;
}

int RunAutoplay(const AutoplayOptions& options) {
    const AutoplayResult result = PlayGameLevel(options);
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
