#pragma once
// How a run is put together, for every entry point (the game, the bot, screenshots, the
// sandbox) and the scene tests: a window, an offscreen GL context or none (headless); a
// Runtime with its input slot, the engine's frame tasks, the scene renderer (with GL) and
// the interface system. The GL context is made first and ends last, so it outlives
// everything drawn into it.
#include <memory>
#include <optional>
#include <string>

#include "app/AppInput.h"
#include "engine/runtime/Runtime.h"

namespace engine {
class GraphicsContext;
class SceneRenderer;
class UiSystem;
}  // namespace engine

namespace cirrus {

enum class RunSurface { Headless, Window, Offscreen };

struct RunSettings {
    RunSurface surface = RunSurface::Headless;
    // Window or frame size in pixels. Headless, it is the pointer's screen; 0 leaves that as
    // it is (the scene tests).
    int width = 540;
    int height = 960;
    // Length of every frame; nullopt runs in real time (a window the player watches).
    std::optional<double> frameTime = 1.0 / 60.0;
    bool input = true;       // the program's input: SDL's events with a window, a scripted finger
    bool frameTasks = true;  // background loads become objects; the preferences autosave
    bool interface = true;   // the screens: taps routed to their buttons, drawn over the scene
    // Where linked shader programs are kept between runs (GraphicsContext::Open); empty: none.
    std::string programCacheFolder;
};

class RunHost {
public:
    // Opens the surface and builds the runtime. Null, with error filled, when a window or
    // GL context was asked for and none could be made.
    static std::unique_ptr<RunHost> Open(const RunSettings& settings, std::string& error);
    ~RunHost();
    RunHost(const RunHost&) = delete;
    RunHost& operator=(const RunHost&) = delete;

    engine::Runtime& runtime() { return *_runtime; }
    engine::Scene& scene() { return _runtime->scene(); }
    engine::GraphicsContext* graphics() { return _graphics.get(); }  // null headless
    AppInput* input() { return _input.get(); }                       // null without input
    const RunSettings& settings() const { return _settings; }

    // One frame, shown when there is a window.
    void Frame();

private:
    explicit RunHost(const RunSettings& settings);

    RunSettings _settings;
    std::unique_ptr<engine::GraphicsContext> _graphics;
    std::unique_ptr<engine::Runtime> _runtime;
    std::unique_ptr<AppInput> _input;
    std::unique_ptr<engine::SceneRenderer> _renderer;
    std::unique_ptr<engine::UiSystem> _ui;
};

}  // namespace cirrus
