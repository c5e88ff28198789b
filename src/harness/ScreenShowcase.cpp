#include "harness/ScreenShowcase.h"

#include <algorithm>
#include <functional>
#include <memory>
#include <optional>

#include "engine/core/Log.h"
#include "engine/platform/Input.h"
#include "engine/runtime/FrameSystems.h"
#include "engine/runtime/Runtime.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Scene.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "game/autoplay/Autoplayer.h"
#include "game/ball/MovingBall.h"
#include "game/economy/ChestManager.h"
#include "game/economy/KeyManager.h"
#include "game/flow/ExtraLevelButtonUI.h"
#include "game/flow/GameManager.h"
#include "game/flow/Level.h"
#include "game/flow/LevelManager.h"
#include "game/flow/LoadingScreenBarSystem.h"
#include "game/flow/MenuId.h"
#include "game/flow/levelExtraManager.h"
#include "game/services/ApplovinController.h"
#include "game/skins/CharacterScrollerSky.h"
#include "game/skins/SkinShopTabs.h"

namespace cirrus {

using com::quivo::game::Autoplayer;
using com::quivo::game::GameManager;
using com::quivo::game::GameState;
using com::quivo::game::LevelType;
namespace MenuId = com::quivo::game::MenuId;

namespace {

constexpr int kFps = 60;

// Steps the runtime at 1/60 s per frame whatever it was set to (a window runs in real time),
// and puts the frame time back when done.
class Driver {
public:
    Driver(engine::Runtime& runtime, GameManager& game)
        : _runtime(runtime), _game(game), _frameTime(runtime.frameTime()), _render(runtime.renderSystem()) {
        _runtime.frameTime(1.0 / kFps);
    }
    ~Driver() {
        _runtime.SetRenderSystem(_render);
        _runtime.frameTime(_frameTime);
    }

    void Step(int frames) {
        for (int i = 0; i < frames; ++i) _runtime.Frame();
    }
    void Seconds(float s) { Step(static_cast<int>(s * kFps + 0.5f)); }

    // Until the loading screen has faded out and removed itself (at most `seconds`).
    bool WaitForLoading(float seconds) {
        using com::quivo::game::LoadingScreenBarSystem;
        for (int i = 0; i < static_cast<int>(seconds * kFps); ++i) {
            if (!_runtime.scene().FindObjectOfType<LoadingScreenBarSystem>(true)) return true;
            _runtime.Frame();
        }
        return !_runtime.scene().FindObjectOfType<LoadingScreenBarSystem>(true);
    }

    // The bot's finger on the ball for up to `seconds`, until `done` holds.
    void Play(float seconds, const std::function<bool()>& done = {}) {
        if (!_game.level || !_game.movingBall) return;
        if (!_bot) _bot = std::make_unique<Autoplayer>(_game.level->gameObject());
        const int frames = static_cast<int>(seconds * kFps);
        for (int i = 0; i < frames && !(done && done()); ++i) {
            for (const engine::PointerEvent& e : _bot->Frame(*_game.movingBall)) engine::Input::Push(e);
            _runtime.Frame();
        }
    }
    void LiftFinger() {
        if (!engine::Input::touchActive()) return;
        engine::Input::Push({engine::PointerEvent::Kind::Up, engine::Input::pointerPosition(), 0});
        Step(1);
    }

    // A finger tap in the middle of the screen, as the player starts a level.
    void Tap() {
        const engine::Vector2 centre{engine::Input::screenWidth() * 0.5f,
                                     engine::Input::screenHeight() * 0.5f};
        engine::Input::Push({engine::PointerEvent::Kind::Down, centre, 0});
        engine::Input::Push({engine::PointerEvent::Kind::Up, centre, 0});
        Step(2);
    }
    // Starts play with a tap on the prompt; through the manager if the prompt is not up.
    void StartPlay() {
        const bool prompt = _game.tapToPlayUI && _game.tapToPlayUI->activeInHierarchy();
        if (prompt) Tap();
        if (_game.gameState() != GameState::Play) {
            if (prompt)
                engine::Log::Warning(
                    "screens: the tap-to-play prompt did not start the level; starting it directly");
            else
                engine::Log::Info(
                    "screens: no tap-to-play prompt is up; the level starts through the game manager");
            _game.TapToPlay();
            Step(1);
        }
        if (_bot) _bot->Reset();
    }

    void RenderOff() { _runtime.SetRenderSystem(nullptr); }
    void RenderOn() { _runtime.SetRenderSystem(_render); }

private:
    engine::Runtime& _runtime;
    GameManager& _game;
    std::optional<double> _frameTime;
    engine::RenderSystem* _render;
    std::unique_ptr<Autoplayer> _bot;
};

// True when ok; otherwise the reason goes to error.
bool Check(bool ok, const char* reason, std::string& error) {
    if (!ok) error = reason;
    return ok;
}

bool Reach(Driver& d, GameManager& game, const std::string& name, std::string& error) {
    if (!d.WaitForLoading(20.0f)) return Check(false, "the loading screen did not go away", error);
    d.Step(10);  // the start menu's clip settles
    if (name == "start") return true;
    if (name == "chooser") {
        // Level 10 comes with a challenge offer: the chooser, then a spin that lands elsewhere.
        game.LevelSelect(9);
        d.Seconds(0.5f);
        game.CardsMenuShow();
        d.Seconds(1.0f);
        return Check(game.uiID == MenuId::ExtraLevelChooser, "the chooser did not open", error);
    }
    if (name == "challenges") {
        // The list from the levels panel, for a player with three challenges done, one left
        // half way and the next one opened.
        if (auto* levels = com::quivo::game::LevelManager::Instance()) {
            auto* challenges = levels->levelChallengeManager();
            for (int id : {1, 2, 3}) challenges->SetLevelStatus(id, 3);
            challenges->SetLevelStatus(4, 2);
            challenges->SetLevelStatus(5, 1);
        }
        game.SetMenuUI(MenuId::Levels);
        d.Seconds(1.0f);
        engine::Transform* panel = game.levelIdTexts.size() > 2 && game.levelIdTexts[2]
                                       ? game.levelIdTexts[2]->transform()->parent()->parent()
                                       : nullptr;  // Window/Level/Number -> Window
        engine::Transform* open = panel ? panel->Find("Challenges") : nullptr;
        engine::Button* button = open ? open->gameObject()->GetComponent<engine::Button>() : nullptr;
        if (!button) return Check(false, "the levels panel has no challenges button", error);
        button->Press();
        d.Seconds(1.0f);
        return true;
    }
    if (name == "portal" || name == "portal_passed") {
        // Level 14 offers a portal level: played from the chooser's button, its first portal
        // ahead, or the ball through it in the other world.
        game.LevelSelect(13);
        d.Seconds(0.5f);
        game.CardsMenuShow();
        d.Seconds(1.0f);
        engine::GameObject* chooser =
            game.extraLevelButtonUI ? game.extraLevelButtonUI->gameObject() : nullptr;
        engine::Transform* play = chooser ? chooser->transform()->Find("Window/Play") : nullptr;
        engine::Button* button = play ? play->gameObject()->GetComponent<engine::Button>() : nullptr;
        if (!button) return Check(false, "the chooser has no play button", error);
        button->Press();
        d.Seconds(1.0f);
        d.StartPlay();
        d.Play(name == "portal" ? 1.2f : 4.0f);
        return Check(game.levelType == com::quivo::game::LevelType::PORTAL, "no portal level", error);
    }
    if (game.uiID == MenuId::ExtraLevelChooser) {
        // A level with an extra-level offer starts on the chooser; the way on goes past it.
        game.SetMenuUI(MenuId::Start);
        d.Seconds(0.5f);
    }
    if (name == "settings" || name == "skins" || name == "levels") {
        game.SetMenuUI(name == "settings" ? MenuId::Settings
                       : name == "skins"  ? MenuId::Skins
                                          : MenuId::Levels);
        d.Seconds(1.0f);  // the panel's clip plays out
        return true;
    }
    if (name == "skins_trails" || name == "skins_skies") {
        // The shop opened on its trail or sky tab (the sky tab shows the next sky).
        game.SetMenuUI(MenuId::Skins);
        d.Seconds(0.5f);
        if (auto* tabs =
                engine::Runtime::Current()->scene().FindObjectOfType<com::quivo::game::SkinShopTabs>())
            tabs->ShowTab(name == "skins_trails" ? 1 : 2);
        d.Seconds(0.2f);
        if (name == "skins_skies")
            if (auto* sky = engine::Runtime::Current()
                                ->scene()
                                .FindObjectOfType<com::quivo::game::CharacterScrollerSky>())
                sky->NextCharacter();
        d.Seconds(1.5f);
        return true;
    }
    d.RenderOff();
    if (name.rfind("race", 0) == 0) {
        // Race 1 replayed: the countdown starts it, then the bot races the ghosts.
        auto* races = com::quivo::game::LevelManager::Instance()
                          ? com::quivo::game::LevelManager::Instance()->ExtraManager(LevelType::RACE)
                          : nullptr;
        if (!races) return Check(false, "the scene has no race catalogue", error);
        races->LevelOpen(1);
        game.RestartLevel(static_cast<int>(LevelType::RACE), 1, true, false);
        if (name == "race-countdown") {
            d.RenderOn();
            d.Seconds(0.3f);  // "3" is up
            return Check(game.raceStartUI && game.raceStartUI->activeInHierarchy(), "no countdown", error);
        }
        d.Seconds(3.3f);
        if (!Check(game.gameState() == GameState::Play, "the countdown did not start the race", error))
            return false;
        if (name == "race") {
            d.Play(0.4f);  // the ghosts pull away beside the ball
            d.RenderOn();
            d.Play(0.1f);
            return true;
        }
        if (name == "race-finish") {
            d.Play(120.0f, [&game] { return game.gameState() == GameState::Complete; });
            d.Play(3.6f);
            d.LiftFinger();
            d.RenderOn();
            d.Seconds(0.9f);  // the prize is up before its coins fly to the counter
            return Check(game.uiID == MenuId::Complete, "the complete screen did not open", error);
        }
    }
    d.StartPlay();
    if (name == "ready") {
        // One fall: a heart lost, the ready prompt over the level and the skip offer.
        d.Play(2.5f);
        d.LiftFinger();
        game.RestartEvent();
        game.Restart(nullptr);
        d.RenderOn();
        d.Seconds(1.0f);
        return Check(game.uiID == MenuId::Ready, "the ready prompt did not open", error);
    }
    if (name == "interstitial" || name == "rewarded") {
        // The advert service's full-screen advert, shown once the adverts have loaded (10 s of
        // game time after the service starts) on the ready prompt after a fall.
        ApplovinController* ads = ApplovinController::Instance();
        if (!ads) return Check(false, "the scene has no ad controller", error);
        if (ads->GdprButton && ads->GdprMenu && ads->GdprMenu->activeInHierarchy()) ads->GdprButton->Press();
        d.Play(1.0f);
        d.LiftFinger();
        game.RestartEvent();
        game.Restart(nullptr);
        d.Seconds(13.0f);
        if (!Check(ads->interstitialLoaded && ads->rewardedLoaded, "the adverts did not load", error))
            return false;
        d.RenderOn();
        name == "interstitial" ? ads->ShowInterstitial() : ads->ShowRewardedAd();
        d.Seconds(name == "interstitial" ? 3.2f : 1.2f);
        return true;
    }
    if (name == "outoflives") {
        // Five falls, each as the fall zone reports one, with a tap to go again in between.
        for (int fall = 0; fall < 5; ++fall) {
            d.Play(0.5f);
            d.LiftFinger();
            game.RestartEvent();
            game.Restart(nullptr);
            d.Seconds(0.3f);
            if (fall < 4) d.StartPlay();
        }
        d.RenderOn();
        d.Seconds(0.5f);
        return true;
    }
    const bool chestRoom = name.rfind("chestroom", 0) == 0;
    if (chestRoom) {
        // Two keys held: level 1's key makes three and the chest room opens after it.
        if (auto* keys = com::quivo::game::KeyManager::Instance()) keys->keys(2);
        game.keysCurrent(2);
    }
    if (name == "complete" || chestRoom) {
        d.Play(120.0f, [&game] { return game.gameState() == GameState::Complete; });
        if (game.gameState() != GameState::Complete) {
            engine::Log::Warning("screens: the bot did not reach the finish; completing the level directly");
            game.GameComplete(3.5f);
        }
        d.Play(3.6f);  // the ball rolls on while the completion routine waits
        d.LiftFinger();
        d.RenderOn();
        d.Seconds(1.5f);  // the complete screen's clip
        if (!chestRoom)
            return Check(game.uiID == MenuId::Complete || game.uiID == MenuId::CompleteChestRoom,
                         "the complete screen did not open", error);
        if (!Check(game.uiID == MenuId::CompleteChestRoom, "the chest room did not open", error))
            return false;
        d.Seconds(1.0f);
        if (name == "chestroom_open")
            if (auto* room =
                    engine::Runtime::Current()->scene().FindObjectOfType<com::quivo::game::ChestManager>())
                for (int i = 0; i < 3; ++i) {
                    room->OpenChest(i * 4);  // a diagonal of the grid
                    d.Seconds(1.2f);
                }
        return true;
    }
    d.Play(2.5f);
    d.RenderOn();
    if (name == "play") {
        d.Play(0.5f);
        return true;
    }
    if (name == "pause") {
        d.LiftFinger();
        game.SetMenuUI(MenuId::Pause);
        d.Step(30);
        return Check(game.uiID == MenuId::Pause, "the pause menu did not open", error);
    }
    if (name == "freeze") {
        d.Play(0.2f);
        d.LiftFinger();
        game.SkipLevelAdsOpen();  // the frame freezes while an advert would show
        d.Step(3);
        return true;
    }
    error = "unknown screen \"" + name + "\"";
    return false;
}

}  // namespace

const std::vector<std::string>& ScreenShowcase::Names() {
    static const std::vector<std::string> names{
        "start",         "play",         "pause",          "complete",  "outoflives",    "ready",
        "settings",      "skins",        "levels",         "freeze",    "chooser",       "portal",
        "portal_passed", "challenges",   "race-countdown", "race",      "race-finish",   "interstitial",
        "rewarded",      "skins_trails", "skins_skies",    "chestroom", "chestroom_open"};
    return names;
}

bool ScreenShowcase::IsKnown(const std::string& name) {
    const auto& names = Names();
    return std::find(names.begin(), names.end(), name) != names.end();
}

bool ScreenShowcase::Drive(engine::Runtime& runtime, const std::string& name, std::string& error) {
    if (!IsKnown(name)) {
        error = "unknown screen \"" + name + "\"";
        return false;
    }
    runtime.Frame(1.0 / kFps);  // Awake and Start of the booted scene
    GameManager* game = GameManager::Instance();
    if (!game) {
        error = "the scene has no GameManager";
        return false;
    }
    Driver driver(runtime, *game);
    return Reach(driver, *game, name, error);
}

}  // namespace cirrus
