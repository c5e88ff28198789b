#pragma once
// Runtime: the frame loop. Owns the playing Scene and the clock, and runs every phase of a
// frame in one function (Frame), in the order of FramePhase. The slots of other layers are
// filled from outside: the systems of FrameSystems.h and the tasks of SetFrameTask.
// One Runtime at a time (it resets the static Time on creation). When the last one ends,
// the run's state goes back to a fresh run's (engine/core/RunState.h). Main thread only.
#include <chrono>
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "engine/runtime/FrameSystems.h"
#include "engine/scene/Scene.h"

namespace engine {

// The phases of one frame, in the order Frame() runs them.
enum class FramePhase {
    Input,            // slot: InputSystem::Poll (platform events, the frame's pointer)
    InterfaceEvents,  // slot: InterfaceSystem::RouteEvents (taps reach the canvases)
    BackgroundLoads,  // task: finished background loads become objects on the main thread
    Starts,           // Start of the components made since the last frame
    FixedSteps,       // each: FixedUpdate, PhysicsSystem Step + callbacks, WaitForFixedUpdate
    Update,
    Routines,  // NextFrame and timed waits
    LateUpdate,
    Render,         // slot: RenderSystem::Render (cameras' pre-render hooks, then the scene)
    InterfaceDraw,  // slot: InterfaceSystem::Draw (the canvases over the scene)
    EndOfFrame,     // WaitForEndOfFrame routines
    Destroys,       // objects Destroy()ed during the frame
    Autosave,       // task: preferences written when their flush is due
    SceneSwitch,    // a scene asked for with LoadSceneAtEndOfFrame
};

class Runtime {
public:
    // Starts with an empty scene named "Game" and a fresh clock.
    Runtime();
    ~Runtime();
    Runtime(const Runtime&) = delete;
    Runtime& operator=(const Runtime&) = delete;

    // The runtime alive now, or nullptr.
    static Runtime* Current();

    Scene& scene() { return *_scene; }
    // Replaces the playing scene (the old one is torn down: OnDisable, OnDestroy).
    Scene& LoadScene(std::unique_ptr<Scene> scene);
    // Replaces the playing scene at the end of this frame, after its pending destroys: a new
    // scene named name becomes the playing one and populate fills it. The way for code that
    // runs inside a scene (a loading screen's routine) to switch scenes; a later request in
    // the same frame wins.
    void LoadSceneAtEndOfFrame(std::string name, std::function<void(Scene&)> populate);

    void SetInputSystem(InputSystem* s) { _input = s; }
    void SetPhysicsSystem(PhysicsSystem* s) { _physics = s; }
    void SetRenderSystem(RenderSystem* s) { _render = s; }
    void SetInterfaceSystem(InterfaceSystem* s) { _interface = s; }
    InterfaceSystem* interfaceSystem() const { return _interface; }
    // The task of FramePhase::BackgroundLoads or FramePhase::Autosave (empty: none).
    void SetFrameTask(FramePhase phase, std::function<void()> task);
    InputSystem* inputSystem() const { return _input; }
    PhysicsSystem* physicsSystem() const { return _physics; }
    RenderSystem* renderSystem() const { return _render; }

    // Frame time Frame() uses: a fixed value (headless, deterministic; default 1/60 s) or
    // nullopt to measure the wall clock between frames.
    void frameTime(std::optional<double> seconds) { _frameTime = seconds; }
    std::optional<double> frameTime() const { return _frameTime; }

    // Runs one frame with the configured frame time.
    void Frame();
    // Runs one frame that lasted realDeltaSeconds of unscaled time.
    void Frame(double realDeltaSeconds);

    // Application going to the background (true) or back (false): OnApplicationPause.
    void Pause(bool paused);
    // OnApplicationQuit to every active component; the caller then ends the loop.
    void Quit();
    bool quitting() const { return _quitting; }

private:
    std::unique_ptr<Scene> _scene;
    InputSystem* _input = nullptr;
    PhysicsSystem* _physics = nullptr;
    RenderSystem* _render = nullptr;
    InterfaceSystem* _interface = nullptr;
    std::function<void()> _backgroundLoads, _autosave;
    std::optional<double> _frameTime = 1.0 / 60.0;
    std::optional<std::chrono::steady_clock::time_point> _lastFrame;
    std::string _pendingSceneName;
    std::function<void(Scene&)> _pendingScene;
    bool _quitting = false;
    bool _inFrame = false;  // a frame is running: Frame() must not be called again inside it
};

}  // namespace engine
