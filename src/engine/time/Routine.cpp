/*
 * Runs coroutines as tasks that sleep until a frame, a time, a physics step or the end of a frame.
 * Start hands the coroutine frame to a task and runs it to its first wait; BeginWait records what
 * it waits for, and the Resume passes continue the tasks that are due. When one routine awaits
 * another, the task's leaf moves to the inner one and back when it ends, so resuming always enters
 * the innermost. Finish destroys the frames, while the task entries stay in the list until no pass
 * is walking it.
 */
#include "engine/time/Routine.h"

#include <algorithm>
#include <exception>

#include "engine/core/Log.h"
#include "engine/time/Time.h"

namespace engine {

// ---- Routine ---------------------------------------------------------------------------

Routine& Routine::operator=(Routine&& o) noexcept {
    if (this != &o) {
        if (_handle) _handle.destroy();
        _handle = o._handle;
        // Emptied so that only one Routine destroys the frame.
        o._handle = {};
    }
    return *this;
}

Routine::~Routine() {
    if (_handle) _handle.destroy();
}

// The awaited routine joins its parent's task and becomes the leaf. Returning its handle starts it
// right away, with no frame lost between the two.
std::coroutine_handle<> Routine::await_suspend(Handle parent) noexcept {
    promise_type& child = _handle.promise();
    child.task = parent.promise().task;
    child.continuation = parent;
    if (child.task) child.task->leaf = _handle;
    return _handle;
}

std::coroutine_handle<> Routine::FinalAwaiter::await_suspend(Handle h) noexcept {
    promise_type& p = h.promise();
    RoutineTask* task = p.task;
    // A finished inner routine hands control back to its parent. The outermost has no
    // continuation, and a stopped task must not go on, so both end the task and return to the
    // resume() in Run.
    if (p.continuation && task && !task->stopped) {
        task->leaf = p.continuation;
        return p.continuation;
    }
    if (task) task->done = true;
    return std::noop_coroutine();
}

void Routine::promise_type::unhandled_exception() {
    try {
        throw;
    } catch (const std::exception& e) {
        Log::Error(std::string("Routine stopped by an exception: ") + e.what());
    } catch (...) {
        Log::Error("Routine stopped by an exception");
    }
    // Marks the whole task, so FinalAwaiter does not resume the parent: an exception in an inner
    // routine ends the outer ones too.
    if (task) task->stopped = true;
}

void detail::BeginWait(Routine::Handle h, RoutineWait wait, double seconds) {
    RoutineTask* task = h.promise().task;
    if (!task) return;
    task->leaf = h;
    task->wait = wait;
    switch (wait) {
        case RoutineWait::ScaledTime:
            // Stored as a point in time: 0.5 seconds asked for at 10.0 is due at 10.5.
            task->until = Time::timeAsDouble() + seconds;
            break;
        case RoutineWait::RealTime:
            task->until = Time::realtimeAsDouble() + seconds;
            break;
        default:
            task->until = 0.0;
            break;
    }
    // Notes the step or frame in which the wait began. Physics waits use the step counter, because
    // frames and physics steps need not match one to one.
    task->stamp = wait == RoutineWait::FixedUpdate ? task->scheduler->physicsSteps() : Time::frameCount();
}

// ---- RoutineScheduler ------------------------------------------------------------------

RoutineScheduler::~RoutineScheduler() { Clear(); }

Coroutine RoutineScheduler::Start(Object* owner, Routine routine) {
    if (!routine.valid()) return {};
    auto task = std::make_unique<RoutineTask>();
    task->id = _nextId++;
    // The plain pointer serves only for comparison in StopAll; the Ref below tells whether the
    // owner still exists.
    task->ownerKey = owner;
    task->owner = Ref<Object>(owner);
    task->scheduler = this;
    Routine::Handle h = routine.Release();
    h.promise().task = task.get();
    task->root = h;
    task->leaf = h;
    RoutineTask& t = *task;
    _tasks.push_back(std::move(task));
    // Taken before running, since a routine that ends without waiting is finished at once and its
    // task may be gone after Collect.
    Coroutine handle{t.id};
    // Runs at once up to its first wait, like any routine start.
    ++_phaseDepth;
    Run(t);
    --_phaseDepth;
    if (_phaseDepth == 0) Collect();
    return handle;
}

void RoutineScheduler::Run(RoutineTask& task) {
    // Cleared first, so that any wait seen after resume() is one recorded during this run.
    task.wait = RoutineWait::None;
    task.running = true;
    task.leaf.resume();
    task.running = false;
    if (task.done || task.stopped) Finish(task);
}

void RoutineScheduler::Finish(RoutineTask& task) {
    task.stopped = true;
    // Happens when a routine stops itself. Destroying the frame it is executing in would be
    // undefined, so only the flag is set.
    if (task.running) return;  // the frame is on the stack; Run finishes it
    if (task.root) {
        // The handles are cleared before the destroy, so a nested Finish, set off by a destructor
        // in the frame, finds nothing left to destroy.
        std::coroutine_handle<> root = task.root;
        task.root = {};
        task.leaf = {};
        root.destroy();
    }
}

void RoutineScheduler::Stop(Coroutine handle) {
    if (!handle) return;
    for (auto& t : _tasks)
        if (t->id == handle.id && !t->stopped) {
            Finish(*t);
            break;
        }
    // Within a pass the entry stays, and the outermost pass collects it.
    if (_phaseDepth == 0) Collect();
}

void RoutineScheduler::StopAll(const Object* owner) {
    for (std::size_t i = 0; i < _tasks.size(); ++i) {
        RoutineTask& t = *_tasks[i];
        if (t.ownerKey == owner && !t.stopped) Finish(t);
    }
    if (_phaseDepth == 0) Collect();
}

bool RoutineScheduler::IsRunning(Coroutine handle) const {
    if (!handle) return false;
    // A stopped task can still be in the list, so being found is not enough.
    for (const auto& t : _tasks)
        if (t->id == handle.id) return !t->stopped && !t->done;
    return false;
}

std::size_t RoutineScheduler::count() const { return _tasks.size(); }

// Erasing shifts the entries, so callers do this only at _phaseDepth 0, when no ResumeWhere is
// indexing the list.
void RoutineScheduler::Collect() {
    _tasks.erase(std::remove_if(_tasks.begin(), _tasks.end(),
                                [](const auto& t) { return t->stopped && !t->running && !t->root; }),
                 _tasks.end());
}

template <class Ready>
void RoutineScheduler::ResumeWhere(Ready ready) {
    ++_phaseDepth;
    // Routines started during this pass wait for the next one.
    std::size_t n = _tasks.size();
    for (std::size_t i = 0; i < n; ++i) {
        // The reference stays valid if a routine starts another and the vector grows, because
        // tasks are held by pointer.
        RoutineTask& t = *_tasks[i];
        if (t.stopped || t.running || t.wait == RoutineWait::None) continue;
        if (!t.owner) {  // owner destroyed without stopping it: drop
            Finish(t);
            continue;
        }
        if (ready(t)) Run(t);
    }
    --_phaseDepth;
    if (_phaseDepth == 0) Collect();
}

void RoutineScheduler::ResumeFrame() {
    const std::int64_t frame = Time::frameCount();
    const double now = Time::timeAsDouble();
    const double real = Time::realtimeAsDouble();
    // Absorbs rounding in summed frame times, so a wait due at 0.5 ends at 0.49999999 and not a
    // frame later.
    constexpr double eps = 1e-7;
    ResumeWhere([&](const RoutineTask& t) {
        // A wait never ends in the frame it began, even one of zero seconds: begun in frame 10, it
        // ends in frame 11 at the earliest.
        if (t.stamp >= frame) return false;
        switch (t.wait) {
            case RoutineWait::NextFrame:
                return true;
            case RoutineWait::ScaledTime:
                return now + eps >= t.until;
            case RoutineWait::RealTime:
                return real + eps >= t.until;
            default:
                return false;
        }
    });
}

void RoutineScheduler::ResumeFixed() {
    // Raised before the pass: a wait begun after step 5 carries stamp 5 and resumes in step 6,
    // while one begun during step 6 is held until step 7.
    ++_physicsSteps;
    ResumeWhere(
        [&](const RoutineTask& t) { return t.wait == RoutineWait::FixedUpdate && t.stamp < _physicsSteps; });
}

void RoutineScheduler::ResumeEndOfFrame() {
    // No stamp test, so a wait begun earlier in a frame ends in that same frame. One begun during
    // this pass waits for the next, as each task is visited once.
    ResumeWhere([](const RoutineTask& t) { return t.wait == RoutineWait::EndOfFrame; });
}

void RoutineScheduler::Clear() {
    for (auto& t : _tasks) {
        t->running = false;
        // Must come before the list is cleared, because a coroutine handle does not free its frame
        // when dropped.
        Finish(*t);
    }
    _tasks.clear();
}

}  // namespace engine
