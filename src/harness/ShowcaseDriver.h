#pragma once
// What every screen of the showcase (`cirrus --screen NAME`) is reached with: frames of
// 1/60 s on the booted game, the bot's finger, taps, and the steps several screens share on
// their way (past the chooser, into play, into the level). Each screen is one function in
// the file of its part of the game, listed in that file's table (ShowcaseScreens.h).
#include <functional>
#include <memory>
#include <optional>
#include <string>

namespace engine {
class RenderSystem;
class Runtime;
}  // namespace engine

namespace com::quivo::game {
class Autoplayer;
class GameManager;
}  // namespace com::quivo::game

namespace cirrus::showcase {

constexpr int kFps = 60;

// Steps the runtime at 1/60 s per frame whatever it was set to (a window runs in real time),
// and puts the frame time and the renderer back when done.
class Driver {
public:
    Driver(engine::Runtime& runtime, com::quivo::game::GameManager& game, std::string& error);
    ~Driver();
    Driver(const Driver&) = delete;
    Driver& operator=(const Driver&) = delete;

    com::quivo::game::GameManager& game() { return _game; }
    engine::Runtime& runtime() { return _runtime; }

    void Step(int frames);
    void Seconds(float s) { Step(static_cast<int>(s * kFps + 0.5f)); }
    // Until the loading screen has faded out and removed itself (at most `seconds`).
    bool WaitForLoading(float seconds);
    // The bot's finger on the ball for up to `seconds`, until `done` holds.
    void Play(float seconds, const std::function<bool()>& done = {});
    void LiftFinger();
    // A finger tap in the middle of the screen, as the player starts a level.
    void Tap();
    // Starts play with a tap on the prompt; through the manager if the prompt is not up.
    void StartPlay();
    void RenderOff();
    void RenderOn();

    // True when ok; otherwise false with `reason` as the error.
    bool Check(bool ok, const char* reason);

    // Shared ways: a level with an extra-level offer starts on the chooser, and the way on
    // goes past it to the start menu.
    void LeaveChooser();
    // Past the chooser into play, rendering off while the bot plays.
    void IntoPlay();
    // Into play and 2.5 s along the level, rendering on again.
    void IntoTheLevel();

private:
    engine::Runtime& _runtime;
    com::quivo::game::GameManager& _game;
    std::string& _error;
    std::optional<double> _frameTime;
    engine::RenderSystem* _render;
    std::unique_ptr<com::quivo::game::Autoplayer> _bot;
};

}  // namespace cirrus::showcase
