#pragma once
// Frame and fixed-step timing, in seconds. The frame loop (Runtime) writes it; everything
// else reads it through these static accessors. One clock per process (one runtime at a
// time); Runtime resets it when created.
#include <cstdint>

namespace engine {

class Time {
public:
    // Scaled game time at the start of this frame (inside FixedUpdate: the fixed-step time).
    static float time();
    static double timeAsDouble();
    // Scaled frame time (inside FixedUpdate: fixedDeltaTime).
    static float deltaTime();
    static float unscaledDeltaTime();
    static float unscaledTime();
    // Scaled time of the current fixed step.
    static float fixedTime();
    static double fixedTimeAsDouble();
    // Length of one physics step in scaled seconds. Default 0.02.
    static float fixedDeltaTime();
    static void fixedDeltaTime(float v);
    // 1 = real time, 0 = frozen (fixed steps and scaled waits stop). Default 1.
    static float timeScale();
    static void timeScale(float v);
    // Largest frame time the fixed steps catch up with (seconds). Default 1/3.
    static float maximumDeltaTime();
    static void maximumDeltaTime(float v);
    // Unscaled seconds since the runtime started (simulated in headless runs).
    static float realtimeSinceStartup();
    static double realtimeAsDouble();
    // Frames begun since the runtime started (1 during the first frame).
    static std::int64_t frameCount();
    static bool inFixedTimeStep();

    // Back to defaults and zero (new runtime, tests).
    static void Reset();

private:
    friend class Runtime;
    static void BeginFrame(double unscaledDelta);
    static void BeginFixedStep();
    static void EndFixedStep();
    static bool FixedStepDue();
};

}  // namespace engine
