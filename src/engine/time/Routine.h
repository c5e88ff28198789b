#pragma once
// Routines: C++20 coroutines owned by a Behaviour, resumed by the frame loop.
//
//   engine::Routine Blink(float period) {
//       while (true) {
//           renderer->enabled(!renderer->enabled());
//           co_await engine::WaitForSeconds(period);   // scaled game time
//       }
//   }
//   blinking = StartCoroutine(Blink(0.5f));   // Coroutine handle, keep it to stop it
//   StopCoroutine(blinking);
//
// Waits: NextFrame() (resumes next frame after Update), WaitForSeconds(t) (scaled time, frozen
// at time scale 0), WaitForSecondsRealtime(t), WaitForEndOfFrame() (after rendering, this
// frame), WaitForFixedUpdate() (after the next physics step). Every wait but end-of-frame
// and fixed-update resumes on a later frame, even a wait of 0 s. `co_await Other()` runs a
// nested routine to its end. Routines run on the main thread only.
#include <coroutine>
#include <cstdint>
#include <memory>
#include <vector>

#include "engine/core/Ref.h"

namespace engine {

class RoutineScheduler;

enum class RoutineWait { None, NextFrame, ScaledTime, RealTime, EndOfFrame, FixedUpdate };

// One started routine (its outermost coroutine and whatever nested one is running now).
struct RoutineTask {
    std::uint64_t id = 0;
    const Object* ownerKey = nullptr;
    Ref<Object> owner;
    RoutineScheduler* scheduler = nullptr;
    std::coroutine_handle<> root;
    std::coroutine_handle<> leaf;
    RoutineWait wait = RoutineWait::None;
    double until = 0.0;      // seconds, for timed waits
    std::int64_t stamp = 0;  // frame or physics-step count when the wait began
    bool running = false;
    bool done = false;
    bool stopped = false;
};

// Handle to a started routine; empty when StartCoroutine failed.
struct Coroutine {
    std::uint64_t id = 0;
    explicit operator bool() const { return id != 0; }
    bool operator==(const Coroutine&) const = default;
};

// Return type of a routine function. Move-only; owns its coroutine frame until started.
class [[nodiscard]] Routine {
public:
    struct promise_type;
    using Handle = std::coroutine_handle<promise_type>;

    struct FinalAwaiter {
        bool await_ready() noexcept { return false; }
        std::coroutine_handle<> await_suspend(Handle h) noexcept;
        void await_resume() noexcept {}
    };

    struct promise_type {
        RoutineTask* task = nullptr;
        std::coroutine_handle<> continuation;
        Routine get_return_object() { return Routine(Handle::from_promise(*this)); }
        std::suspend_always initial_suspend() noexcept { return {}; }
        FinalAwaiter final_suspend() noexcept { return {}; }
        void return_void() {}
        void unhandled_exception();
    };

    Routine() = default;
    explicit Routine(Handle h) : _handle(h) {}
    Routine(Routine&& o) noexcept : _handle(o._handle) { o._handle = {}; }
    Routine& operator=(Routine&& o) noexcept;
    Routine(const Routine&) = delete;
    Routine& operator=(const Routine&) = delete;
    ~Routine();

    bool valid() const { return static_cast<bool>(_handle); }
    // Gives up ownership of the frame (the scheduler takes it).
    Handle Release() {
        Handle h = _handle;
        _handle = {};
        return h;
    }

    // Awaiting a routine runs it as a nested step of the awaiting one.
    bool await_ready() const noexcept { return !_handle || _handle.done(); }
    std::coroutine_handle<> await_suspend(Handle parent) noexcept;
    void await_resume() const noexcept {}

private:
    Handle _handle;
};

namespace detail {
void BeginWait(Routine::Handle h, RoutineWait wait, double seconds);
}

struct NextFrame {
    bool await_ready() const noexcept { return false; }
    void await_suspend(Routine::Handle h) const { detail::BeginWait(h, RoutineWait::NextFrame, 0); }
    void await_resume() const noexcept {}
};

// Waits t seconds of scaled game time (Time::time()).
struct WaitForSeconds {
    float seconds;
    explicit WaitForSeconds(float t) : seconds(t) {}
    bool await_ready() const noexcept { return false; }
    void await_suspend(Routine::Handle h) const { detail::BeginWait(h, RoutineWait::ScaledTime, seconds); }
    void await_resume() const noexcept {}
};

// Waits t seconds of unscaled time (Time::realtimeSinceStartup()).
struct WaitForSecondsRealtime {
    float seconds;
    explicit WaitForSecondsRealtime(float t) : seconds(t) {}
    bool await_ready() const noexcept { return false; }
    void await_suspend(Routine::Handle h) const { detail::BeginWait(h, RoutineWait::RealTime, seconds); }
    void await_resume() const noexcept {}
};

struct WaitForEndOfFrame {
    bool await_ready() const noexcept { return false; }
    void await_suspend(Routine::Handle h) const { detail::BeginWait(h, RoutineWait::EndOfFrame, 0); }
    void await_resume() const noexcept {}
};

struct WaitForFixedUpdate {
    bool await_ready() const noexcept { return false; }
    void await_suspend(Routine::Handle h) const { detail::BeginWait(h, RoutineWait::FixedUpdate, 0); }
    void await_resume() const noexcept {}
};

// The routines of one scene. The frame loop calls the Resume* phases.
class RoutineScheduler {
public:
    RoutineScheduler() = default;
    ~RoutineScheduler();
    RoutineScheduler(const RoutineScheduler&) = delete;
    RoutineScheduler& operator=(const RoutineScheduler&) = delete;

    Coroutine Start(Object* owner, Routine routine);
    void Stop(Coroutine handle);
    void StopAll(const Object* owner);
    bool IsRunning(Coroutine handle) const;
    std::size_t count() const;

    // After Update: NextFrame and timed waits.
    void ResumeFrame();
    // After each physics step.
    void ResumeFixed();
    // After rendering.
    void ResumeEndOfFrame();
    // Stops every routine (scene teardown).
    void Clear();

    std::int64_t physicsSteps() const { return _physicsSteps; }

private:
    void Run(RoutineTask& task);
    void Finish(RoutineTask& task);
    void Collect();
    template <class Ready>
    void ResumeWhere(Ready ready);

    std::vector<std::unique_ptr<RoutineTask>> _tasks;
    std::uint64_t _nextId = 1;
    std::int64_t _physicsSteps = 0;
    int _phaseDepth = 0;
};

}  // namespace engine
