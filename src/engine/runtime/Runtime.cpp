#include "engine/runtime/Runtime.h"

#include "engine/core/Assert.h"
#include "engine/core/Log.h"
#include "engine/core/RunState.h"
#include "engine/core/StartupTimeline.h"
#include "engine/time/Time.h"

namespace engine {

namespace {
Runtime* current = nullptr;
int live = 0;  // runtimes alive: the run ends with the last one
}  // namespace

Runtime::Runtime() : _scene(std::make_unique<Scene>("Game")) {
    if (current) Log::Warning("A second Runtime was created; the newest one is current");
    current = this;
    ++live;
    Time::Reset();
    Scene::active(_scene.get());
}

Runtime::~Runtime() {
    _scene.reset();
    if (current == this) current = nullptr;
    // The run is over: clock, input, preferences, listeners and the game's event handlers
    // go back to a fresh run's, so the next Runtime starts clean.
    if (--live == 0) RunState::EndRun();
}

Runtime* Runtime::Current() { return current; }

Scene& Runtime::LoadScene(std::unique_ptr<Scene> scene) {
    if (!scene) scene = std::make_unique<Scene>("Game");
    _scene.reset();
    _scene = std::move(scene);
    Scene::active(_scene.get());
    return *_scene;
}

void Runtime::LoadSceneAtEndOfFrame(std::string name, std::function<void(Scene&)> populate) {
    _pendingSceneName = std::move(name);
    _pendingScene = std::move(populate);
}

void Runtime::SetFrameTask(FramePhase phase, std::function<void()> task) {
    if (phase == FramePhase::BackgroundLoads)
        _backgroundLoads = std::move(task);
    else if (phase == FramePhase::Autosave)
        _autosave = std::move(task);
    else
        CIRRUS_UNREACHABLE("only the background loads and the autosave are frame tasks");
}

void Runtime::Frame() {
    if (_frameTime) {
        Frame(*_frameTime);
        return;
    }
    auto now = std::chrono::steady_clock::now();
    double dt = _lastFrame ? std::chrono::duration<double>(now - *_lastFrame).count() : 0.0;
    _lastFrame = now;
    Frame(dt);
}

void Runtime::Frame(double realDeltaSeconds) {
    CIRRUS_ASSERT(!_inFrame, "Runtime::Frame called from inside a frame");
    struct InFrame {
        bool& flag;
        explicit InFrame(bool& f) : flag(f) { flag = true; }
        ~InFrame() { flag = false; }
    } inFrame(_inFrame);
    Scene& scene = *_scene;
    RoutineScheduler& routines = scene.routines();
    Time::BeginFrame(realDeltaSeconds);

    // FramePhase::Input: the frame's pointer state is fixed before anything reads it.
    if (_input) _input->Poll();
    // FramePhase::InterfaceEvents: taps reach the buttons before any update.
    if (_interface) _interface->RouteEvents();
    // FramePhase::BackgroundLoads.
    if (_backgroundLoads) _backgroundLoads();

    // FramePhase::Starts, then FramePhase::FixedSteps: as many as the scaled time holds.
    scene.RunPendingStarts();
    while (Time::FixedStepDue()) {
        Time::BeginFixedStep();
        scene.FixedUpdate();
        if (_physics) {
            _physics->Step(Time::fixedDeltaTime());
            _physics->DispatchCallbacks();
        }
        routines.ResumeFixed();
        Time::EndFixedStep();
    }

    // FramePhase::Update, then FramePhase::Routines (next frame, timed waits).
    scene.Update();
    routines.ResumeFrame();

    // FramePhase::LateUpdate.
    scene.LateUpdate();
    StartupTimeline::Mark("updates");

    // FramePhase::Render (cameras' pre-render hooks, then drawing), FramePhase::InterfaceDraw.
    if (_render) _render->Render(scene);
    StartupTimeline::Mark("render");
    if (_interface) _interface->Draw(scene);
    StartupTimeline::Mark("interface");

    // FramePhase::EndOfFrame.
    routines.ResumeEndOfFrame();

    // FramePhase::Destroys: objects destroyed during the frame go, after everyone saw them.
    scene.FlushDestroys();

    // FramePhase::Autosave.
    if (_autosave) _autosave();

    // FramePhase::SceneSwitch: nothing of the old scene runs any more.
    if (_pendingScene) {
        auto populate = std::move(_pendingScene);
        _pendingScene = nullptr;
        populate(LoadScene(std::make_unique<Scene>(std::move(_pendingSceneName))));
    }
}

void Runtime::Pause(bool paused) { _scene->BroadcastApplicationPause(paused); }

void Runtime::Quit() {
    _quitting = true;
    _scene->BroadcastApplicationQuit();
}

}  // namespace engine
