/*
 * Keeps one process-wide set of clocks. BeginFrame advances unscaled, real and scaled time and
 * adds the scaled part to an accumulator, which is then drained by repeating FixedStepDue,
 * BeginFixedStep and EndFixedStep. While a step is open, time() and deltaTime() answer with
 * fixed-step values, so gameplay code can read them in either phase.
 */
#include "engine/time/Time.h"

#include <algorithm>

#include "engine/core/RunState.h"

namespace engine {

namespace {
struct Clock {
    double time = 0.0;
    double unscaledTime = 0.0;
    double fixedTime = 0.0;
    double realtime = 0.0;
    // Scaled seconds not yet spent on fixed steps; the remainder carries over to the next frame.
    double accumulator = 0.0;
    float deltaTime = 0.0f;
    float unscaledDeltaTime = 0.0f;
    float fixedDeltaTime = 0.02f;
    float timeScale = 1.0f;
    float maximumDeltaTime = 1.0f / 3.0f;
    std::int64_t frameCount = 0;
    bool inFixed = false;
};
Clock clock;
}  // namespace

float Time::time() { return static_cast<float>(timeAsDouble()); }
double Time::timeAsDouble() { return clock.inFixed ? clock.fixedTime : clock.time; }
float Time::deltaTime() { return clock.inFixed ? clock.fixedDeltaTime : clock.deltaTime; }
float Time::unscaledDeltaTime() { return clock.unscaledDeltaTime; }
float Time::unscaledTime() { return static_cast<float>(clock.unscaledTime); }
float Time::fixedTime() { return static_cast<float>(clock.fixedTime); }
double Time::fixedTimeAsDouble() { return clock.fixedTime; }
float Time::fixedDeltaTime() { return clock.fixedDeltaTime; }
// The floor keeps each step taking a positive amount from the accumulator; with a step of 0,
// FixedStepDue would stay true forever.
void Time::fixedDeltaTime(float v) { clock.fixedDeltaTime = std::max(v, 1e-4f); }
float Time::timeScale() { return clock.timeScale; }
void Time::timeScale(float v) { clock.timeScale = std::max(v, 0.0f); }
float Time::maximumDeltaTime() { return clock.maximumDeltaTime; }
void Time::maximumDeltaTime(float v) { clock.maximumDeltaTime = std::max(v, 1e-4f); }
float Time::realtimeSinceStartup() { return static_cast<float>(clock.realtime); }
double Time::realtimeAsDouble() { return clock.realtime; }
std::int64_t Time::frameCount() { return clock.frameCount; }
bool Time::inFixedTimeStep() { return clock.inFixed; }

void Time::Reset() { clock = Clock{}; }

namespace {
// A new run starts at time 0 with the default steps and scale.
const int kRunReset = RunState::Register(RunOrder::Default, &Time::Reset);
}  // namespace

void Time::BeginFrame(double unscaledDelta) {
    // A negative delta counts as zero, so no clock runs backwards, though the frame is still
    // counted.
    unscaledDelta = std::max(unscaledDelta, 0.0);
    ++clock.frameCount;
    clock.unscaledDeltaTime = static_cast<float>(unscaledDelta);
    clock.unscaledTime += unscaledDelta;
    clock.realtime += unscaledDelta;
    // A long hitch is clamped so the physics does not try to catch up with all of it.
    double capped = std::min(unscaledDelta, static_cast<double>(clock.maximumDeltaTime));
    // With the default cap, a 0.5 s hitch at scale 0.5 adds about 0.167 s here, while unscaledTime
    // and realtime took the full 0.5 s.
    double scaled = capped * clock.timeScale;
    clock.deltaTime = static_cast<float>(scaled);
    clock.time += scaled;
    clock.accumulator += scaled;
}

bool Time::FixedStepDue() {
    // A tiny tolerance keeps 1/60 s frames with 1/60 s steps from dropping a step to rounding.
    return clock.timeScale > 0.0f && clock.accumulator + 1e-9 >= clock.fixedDeltaTime;
}

// Call only after FixedStepDue returned true. With 0.05 s accumulated and 0.02 s steps, two steps
// run and about 0.01 s is left.
void Time::BeginFixedStep() {
    clock.accumulator -= clock.fixedDeltaTime;
    clock.fixedTime += clock.fixedDeltaTime;
    clock.inFixed = true;
}

void Time::EndFixedStep() { clock.inFixed = false; }

}  // namespace engine
