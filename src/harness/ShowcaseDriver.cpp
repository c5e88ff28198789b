/*
 * Moves the booted game along by stepping frames and pushing pointer events, as the showcase
 * screens need. Input is queued first and a frame is run afterwards, so the game reacts within
 * that step. The bot, the renderer switch and the borrowed error string are state shared by the
 * steps of one screen. Changes to frame time and renderer last only as long as the driver.
 */
#include "harness/ShowcaseDriver.h"

#include "engine/core/Log.h"
#include "engine/platform/Input.h"
#include "engine/runtime/FrameSystems.h"
#include "engine/runtime/Runtime.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Scene.h"
#include "game/autoplay/Autoplayer.h"
#include "game/ball/MovingBall.h"
#include "game/flow/GameManager.h"
#include "game/flow/Level.h"
#include "game/flow/LoadingScreenBarSystem.h"
#include "game/flow/MenuId.h"

namespace cirrus::showcase {

using com::quivo::game::Autoplayer;
using com::quivo::game::GameManager;
using com::quivo::game::GameState;
namespace MenuId = com::quivo::game::MenuId;

// Saves the runtime's frame time and renderer before changing anything; the destructor puts both
// back, even if a screen ended with rendering off.
Driver::Driver(engine::Runtime& runtime, GameManager& game, std::string& error)
    : _runtime(runtime),
      _game(game),
      _error(error),
      _frameTime(runtime.frameTime()),
      _render(runtime.renderSystem()) {
    _runtime.frameTime(1.0 / kFps);
}

Driver::~Driver() {
    _runtime.SetRenderSystem(_render);
    _runtime.frameTime(_frameTime);
}

void Driver::Step(int frames) {
    for (int i = 0; i < frames; ++i) _runtime.Frame();
}

bool Driver::WaitForLoading(float seconds) {
    using com::quivo::game::LoadingScreenBarSystem;
    // Looks before each frame and once more after the last, so a loading screen removed by the
    // final frame still counts. 20 s allows up to 1200 frames.
    for (int i = 0; i < static_cast<int>(seconds * kFps); ++i) {
        if (!_runtime.scene().FindObjectOfType<LoadingScreenBarSystem>(true)) return true;
        _runtime.Frame();
    }
    return !_runtime.scene().FindObjectOfType<LoadingScreenBarSystem>(true);
}

void Driver::Play(float seconds, const std::function<bool()>& done) {
    if (!_game.level || !_game.movingBall) return;
    // Created on the first call for the level loaded then, and kept for later calls.
    if (!_bot) _bot = std::make_unique<Autoplayer>(_game.level->gameObject());
    const int frames = static_cast<int>(seconds * kFps);
    // The condition is tested before each frame, so one that already holds runs none; without it,
    // 2.5 s gives 150 frames.
    for (int i = 0; i < frames && !(done && done()); ++i) {
        for (const engine::PointerEvent& e : _bot->Frame(*_game.movingBall)) engine::Input::Push(e);
        _runtime.Frame();
    }
}

void Driver::LiftFinger() {
    if (!engine::Input::touchActive()) return;
    engine::Input::Push({engine::PointerEvent::Kind::Up, engine::Input::pointerPosition(), 0});
    Step(1);
}

void Driver::Tap() {
    const engine::Vector2 centre{engine::Input::screenWidth() * 0.5f, engine::Input::screenHeight() * 0.5f};
    engine::Input::Push({engine::PointerEvent::Kind::Down, centre, 0});
    engine::Input::Push({engine::PointerEvent::Kind::Up, centre, 0});
    Step(2);
}

void Driver::StartPlay() {
    // Noted before the tap, because the tap may hide the prompt and the log message below depends
    // on whether it was up.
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
    // A bot left from earlier play is reset for the new start.
    if (_bot) _bot->Reset();
}

void Driver::RenderOff() { _runtime.SetRenderSystem(nullptr); }
void Driver::RenderOn() { _runtime.SetRenderSystem(_render); }

bool Driver::Check(bool ok, const char* reason) {
    // A passing check leaves an earlier error text in place.
    if (!ok) _error = reason;
    return ok;
}

void Driver::LeaveChooser() {
    if (_game.uiID != MenuId::ExtraLevelChooser) return;
    _game.SetMenuUI(MenuId::Start);
    Seconds(0.5f);
}

void Driver::IntoPlay() {
    LeaveChooser();
    RenderOff();
    StartPlay();
}

void Driver::IntoTheLevel() {
    IntoPlay();
    Play(2.5f);
    RenderOn();
}

}  // namespace cirrus::showcase
