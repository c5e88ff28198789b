#include "harness/AutoplayRunner.h"

#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>

#include "app/FramePacer.h"
#include "app/RunHost.h"
#include "engine/anim/Animation.h"
#include "engine/assets/AssetDatabase.h"
#include "engine/assets/Prefab.h"
#include "engine/core/Log.h"
#include "engine/physics/Rigidbody.h"
#include "engine/platform/Application.h"
#include "engine/platform/Input.h"
#include "engine/prefs/PlayerPrefs.h"
#include "engine/render/GraphicsContext.h"
#include "engine/runtime/Runtime.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Transform.h"
#include "engine/time/Time.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"
#include "game/autoplay/Autoplayer.h"
#include "game/ball/MovingBall.h"
#include "game/economy/Chest.h"
#include "game/economy/ChestManager.h"
#include "game/economy/CoinManager.h"
#include "game/economy/KeyManager.h"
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
        engine::Input::Reset();
        RunSettings run;
        run.surface = _options.headless ? RunSurface::Headless : RunSurface::Window;
        run.width = _options.width;
        run.height = _options.height;
        run.frameTime = _options.headless ? std::optional<double>(HeadlessFrameSeconds()) : std::nullopt;
        _host = RunHost::Open(run, error);
        if (!_host) {
            error = "no window could be opened (" + error + "); try --headless";
            return false;
        }
        _runtime = &_host->runtime();
        _graphics = _host->graphics();

        auto scene = engine::AssetDatabase::Main().Load<engine::Prefab>("scenes/Game");
        if (!scene || !scene->Instantiate(_runtime->scene())) {
            error = "the game scene could not be loaded from " + engine::Application::assetRoot();
            return false;
        }
        _booted = true;
        return true;
    }

    // Length of the coming frame in seconds: fixed headless, unknown (-1) in a window.
    double FrameSeconds() const { return _graphics ? -1.0 : HeadlessFrameSeconds(); }
    double HeadlessFrameSeconds() const {
        return _options.frameRate > 0 ? 1.0 / _options.frameRate : 1.0 / 60.0;
    }

    // One frame (shown and paced in a window); false once the window was closed.
    bool Step() {
        const auto t0 = std::chrono::steady_clock::now();
        _host->Frame();
        frameSeconds += std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
        ++frameCount;
        if (!_graphics) return true;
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

    // Wall-clock seconds spent in frames, and frames run, since the session opened.
    double frameSeconds = 0.0;
    long frameCount = 0;

private:
    AutoplayOptions _options;
    std::unique_ptr<RunHost> _host;
    engine::Runtime* _runtime = nullptr;           // the host's
    engine::GraphicsContext* _graphics = nullptr;  // the host's window; null headless
    FramePacer _pacer;
    bool _booted = false;
};

void PushTap() {
    const float x = 0.5f * static_cast<float>(engine::Input::screenWidth());
    const float y = 0.5f * static_cast<float>(engine::Input::screenHeight());
    engine::Input::Push({PointerEvent::Kind::Down, {x, y}, 0});
    engine::Input::Push({PointerEvent::Kind::Up, {x, y}, 0});
}

// What a tap in the middle of the screen lands on, for messages: the object path of the
// interface graphic on top there.
std::string WhatATapHits() {
    const engine::Vector2 p{0.5f * static_cast<float>(engine::Input::screenWidth()),
                            0.5f * static_cast<float>(engine::Input::screenHeight())};
    engine::Graphic* hit = engine::EventSystem::current().Raycast(p);
    if (!hit) return "the tap hits no interface graphic";
    std::string path;
    for (engine::Transform* t = hit->transform(); t; t = t->parent())
        path = t->gameObject()->name() + (path.empty() ? "" : "/" + path);
    return "the tap hits " + path;
}

// A finger tap in the middle of an interface object, in screen pixels.
void TapOn(engine::GameObject* go) {
    auto* rect = go ? go->GetComponent<engine::RectTransform>() : nullptr;
    if (!rect) return;
    const auto corners = rect->GetWorldCorners();
    const engine::Vector2 p{(corners[0].x + corners[2].x) * 0.5f, (corners[0].y + corners[2].y) * 0.5f};
    engine::Input::Push({PointerEvent::Kind::Down, p, 0});
    engine::Input::Push({PointerEvent::Kind::Up, p, 0});
}

// Three keys open the chest room after the level: the bot taps closed chests while it holds
// keys, then waits for the room to close itself or declines the offer of more keys. Returns
// the chests it opened.
int PlayChestRoom(GameSession& session, GameManager& game) {
    using com::quivo::game::ChestManager;
    auto* room = engine::Runtime::Current()->scene().FindObjectOfType<ChestManager>(true);
    auto* keys = com::quivo::game::KeyManager::Instance();
    if (!room || !keys) return 0;
    session.StepUntil([&] { return room->gameObject()->activeInHierarchy() && room->isInit; }, 300);
    session.Settle();
    int opened = 0;
    for (auto& chest : room->chests) {
        if (keys->keys() <= 0) break;
        if (!chest || chest->isOpen()) continue;
        TapOn(chest->gameObject());
        if (session.StepUntil([&] { return chest && chest->isOpen(); }, 30)) ++opened;
        session.Settle();
    }
    if (!session.StepUntil([&] { return game.uiID == MenuId::Complete; }, 300) && room->noThanks &&
        room->noThanks->activeInHierarchy()) {
        TapOn(room->noThanks.get());
        session.StepUntil([&] { return game.uiID == MenuId::Complete; }, 120);
    }
    session.Settle();  // the room fades out
    engine::Log::Info("Autoplay: opened " + std::to_string(opened) + " chests, " +
                      std::to_string(keys->keys()) + " keys left");
    return opened;
}

// Screens a run can leave over the start menu: the out-of-lives offer of a level the bot
// lost (its Restart button plays the level again, after an advert) and a chest room a kill
// interrupted (closed as its "no thanks" button does).
void CloseScreensOverTheStart(GameSession& session, GameManager& game) {
    engine::Transform* ui = game.animationUI ? game.animationUI->transform() : nullptr;
    engine::Transform* outOfLives = ui ? ui->Find("OutOfLives") : nullptr;
    if (outOfLives && outOfLives->gameObject()->activeInHierarchy()) {
        engine::Log::Info("Autoplay: the out-of-lives offer is closed with Restart");
        engine::Transform* restart = outOfLives->Find("Window/Restart");
        TapOn(restart ? restart->gameObject() : nullptr);
        session.StepUntil([&] { return !outOfLives->gameObject()->activeInHierarchy(); }, 300);
    }
    engine::Transform* room = ui ? ui->Find("ChestRoom") : nullptr;
    if (room && room->gameObject()->activeInHierarchy()) {
        engine::Log::Info("Autoplay: a chest room left open is closed");
        if (game.uiID == MenuId::CompleteChestRoom)
            game.ChestRoomClosed();
        else  // the complete screen this harness stepped through for an unfinished level opened it
            room->gameObject()->SetActive(false);
        session.StepUntil([&] { return !room->gameObject()->activeInHierarchy(); }, 120);
    }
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
           (place > 0 ? " place=" + std::to_string(place) : std::string()) +
           (chests > 0 ? " chests=" + std::to_string(chests) : std::string());
}

namespace {

// The level file of type / number under the asset root (extra levels: found once the
// catalogue is up); false with error when there is none.
bool LevelFile(LevelType type, int number, std::string& file, std::string& error) {
    file = engine::Application::assetRoot() + "/" + com::quivo::game::AssetsLoader::LevelPath(type, number) +
           ".json";
    if (type == LevelType::EX_LEVEL) {
        LevelManager* levels = LevelManager::Instance();
        const auto& list = levels ? levels->exLevelIdList : std::vector<int>{};
        if (number < 1 || number > static_cast<int>(list.size())) {
            error = "extra level " + std::to_string(number) + " is not in the catalogue (1-" +
                    std::to_string(list.size()) + ")";
            return false;
        }
        file = engine::Application::assetRoot() + "/" +
               com::quivo::game::AssetsLoader::LevelPath(LevelType::NORMAL, list[number - 1]) + ".json";
    }
    if (!std::filesystem::is_regular_file(file)) {
        error = "cannot read " + file;
        return false;
    }
    return true;
}

// Boots the game scene in session and waits for the first level's start menu.
GameManager* BootGame(GameSession& session, std::string& error) {
    if (!session.Open(error)) return nullptr;
    GameManager* game = nullptr;
    session.StepUntil(
        [&] { return (game = GameManager::Instance()) && game->gameState() == GameState::Create; }, 30);
    if (!game || game->gameState() != GameState::Create) {
        error = "the game did not start (no GameManager waiting for a tap)";
        return nullptr;
    }
    return game;
}

// Plays options.level of type in the booted game; number 0 plays the level the game
// has up (the next one of the player's progress).
AutoplayResult PlayBooted(GameSession& session, GameManager* game, LevelType type,
                          const AutoplayOptions& options) {
    AutoplayResult result;
    std::string file;
    if (options.level > 0 && !LevelFile(type, options.level, file, result.error)) return result;
    if (game->gameState() != GameState::Create || !game->level) {
        if (game->gameState() == GameState::Play) {
            // The bot gave up on the last level: it is skipped as the in-level skip button does.
            game->SkipLevel();
        } else {
            // A level played before in this session: leave its complete screen as the Next
            // button does, on to the level the progress index names.
            if (game->completeUI) game->completeUI->SetActive(false);
            game->SetMenuUI(MenuId::Complete);
            game->NextLevel();
        }
    }
    if (options.level == 0) file = "the current level";
    // The start menu of the level the game opened with may offer an extra level first.
    session.Settle();
    DeclineExtraLevelOffer(session, *game);
    if (options.level > 0 && !SelectLevel(*game, type, options.level, result.error)) return result;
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
    const double gameBegan = Time::realtimeAsDouble();
    const auto wallBegan = std::chrono::steady_clock::now();
    // A player whose tap found something else on top (a prompt that came up on a timer)
    // taps once more when the screen has settled.
    for (int attempt = 0; attempt < 2 && game->gameState() != GameState::Play; ++attempt) {
        if (attempt > 0) {
            engine::Log::Warning("Autoplay: a tap did not start play (" + WhatATapHits() +
                                 "); tapping again");
            CloseScreensOverTheStart(session, *game);
            session.Settle();
        }
        PushTap();
        session.StepUntil([&] { return game->gameState() == GameState::Play; }, 3);
    }
    if (game->gameState() != GameState::Play) {
        result.error = "a tap did not start play (menu " + std::to_string(game->uiID) + " is showing, " +
                       WhatATapHits() + ")";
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
    if (!finished && Time::timeAsDouble() - start >= options.maxSeconds) {
        // Where the bot was stuck, for whoever looks into the level.
        const engine::Vector3 at = ball->transform()->position();
        char where[256];
        std::snprintf(where, sizeof where,
                      "Autoplay: gave up after %.0f s at %.1f units along the track (of %.1f), ball at "
                      "(%.1f, %.1f, %.1f) moving %.2f units/s%s, game state %d, menu %d",
                      options.maxSeconds, bot.progress(), bot.routeLength(), at.x, at.y, at.z,
                      ball->body ? ball->body->velocity().magnitude() : 0.0f,
                      ball->body && ball->body->IsSleeping() ? " (its body asleep)" : "",
                      static_cast<int>(game->gameState()), game->uiID);
        engine::Log::Warning(where);
    }
    // The finger leaves the screen, so the next level's first tap is a tap.
    for (const PointerEvent& e : bot.Lift()) engine::Input::Push(e);
    session.Step();
    if (paid && game->uiID == MenuId::CompleteChestRoom) result.chests = PlayChestRoom(session, *game);
    if (!finished) result.time = game->levelTime;
    result.finished = finished && paid;
    result.falls = game->levelDatas.level_health_down;
    result.coins = wallet->coins() - walletBefore;
    if (type == LevelType::RACE && game->level)
        if (auto* race = game->level->GetComponent<com::quivo::game::GhostController>())
            result.place = race->ghostPositionMovingBall.ballPosition;
    if (finished && !options.headless) session.StepUntil([] { return false; }, 120);  // the complete screen
    result.playedGameSeconds = Time::realtimeAsDouble() - gameBegan;
    result.playedWallSeconds =
        std::chrono::duration<double>(std::chrono::steady_clock::now() - wallBegan).count();
    return result;
}

}  // namespace

AutoplayResult PlayGameLevel(const AutoplayOptions& options) {
    AutoplayResult result;
    LevelType type;
    if (!ParseLevelType(options.type, type)) {
        result.error = "unknown level type '" + options.type + "'";
        return result;
    }
    // Extra levels are normal levels picked from the catalogue's list: checked once it is up.
    std::string file;
    if (type != LevelType::EX_LEVEL && !LevelFile(type, options.level, file, result.error)) return result;
    GameSession session(options);
    GameManager* game = BootGame(session, result.error);
    if (!game) return result;
    return PlayBooted(session, game, type, options);
}

namespace {

// Resident memory of this process in MiB (0 where /proc is missing).
double ResidentMiB() {
    long pages = 0, resident = 0;
    if (FILE* f = std::fopen("/proc/self/statm", "r")) {
        if (std::fscanf(f, "%ld %ld", &pages, &resident) != 2) resident = 0;
        std::fclose(f);
    }
    return static_cast<double>(resident) * static_cast<double>(sysconf(_SC_PAGESIZE)) / (1024.0 * 1024.0);
}

}  // namespace

int RunSoak(const AutoplayOptions& options, int first, int last, int loops) {
    LevelType type;
    if (!ParseLevelType(options.type, type)) {
        std::fprintf(stderr, "soak: unknown level type '%s'\n", options.type.c_str());
        return 2;
    }
    GameSession session(options);
    std::string error;
    GameManager* game = BootGame(session, error);
    if (!game) {
        std::fprintf(stderr, "soak: %s\n", error.c_str());
        return 2;
    }
    const auto began = std::chrono::steady_clock::now();
    double startRss = 0.0, startFrameMs = 0.0;
    int played = 0, finished = 0;
    for (int loop = 1; loop <= loops; ++loop) {
        for (int number = first; number <= last; ++number) {
            AutoplayOptions one = options;
            one.level = number;
            const double secondsBefore = session.frameSeconds;
            const long framesBefore = session.frameCount;
            const AutoplayResult result = PlayBooted(session, game, type, one);
            if (!result.error.empty()) {
                std::fprintf(stderr, "soak: level %d: %s\n", number, result.error.c_str());
                return 2;
            }
            const long frames = session.frameCount - framesBefore;
            const double frameMs =
                frames > 0 ? 1000.0 * (session.frameSeconds - secondsBefore) / frames : 0.0;
            const double rss = ResidentMiB();
            if (played == 0) {
                startRss = rss;
                startFrameMs = frameMs;
            }
            ++played;
            finished += result.finished ? 1 : 0;
            const double wall =
                std::chrono::duration<double>(std::chrono::steady_clock::now() - began).count();
            std::printf("soak: loop=%d %s frames=%ld frame_ms=%.3f rss_mib=%.1f wall_s=%.0f\n", loop,
                        result.Line(options.type, number).c_str() + std::strlen("autoplay: "), frames,
                        frameMs, rss, wall);
            std::fflush(stdout);
            if (options.stopAfterSeconds > 0 && wall >= options.stopAfterSeconds) {
                loops = loop;
                break;
            }
        }
    }
    const double wall = std::chrono::duration<double>(std::chrono::steady_clock::now() - began).count();
    const double lastFrameMs =
        session.frameCount > 0 ? 1000.0 * session.frameSeconds / session.frameCount : 0.0;
    std::printf(
        "soak: done levels=%d finished=%d wall_s=%.0f rss_mib_start=%.1f rss_mib_end=%.1f "
        "frame_ms_first_level=%.3f frame_ms_mean=%.3f\n",
        played, finished, wall, startRss, ResidentMiB(), startFrameMs, lastFrameMs);
    return finished == played ? 0 : 1;
}

int RunAutoplay(const AutoplayOptions& options) {
    const AutoplayResult result = PlayGameLevel(options);
    if (!result.error.empty()) {
        engine::Log::Error("Autoplay: " + result.error);
        std::fprintf(stderr, "autoplay: %s\n", result.error.c_str());
        return 2;
    }
    std::printf("%s\n", result.Line(options.type, options.level).c_str());
    if (result.playedWallSeconds > 0.0)
        std::printf("autoplay: played %.2f game s in %.4f s\n", result.playedGameSeconds,
                    result.playedWallSeconds);
    std::fflush(stdout);
    return result.finished ? 0 : 1;
}

}  // namespace cirrus
