/*
 * Stateless float and int helpers: thin wrappers over the standard math functions, with clamping,
 * interpolation, stepping and angle functions built on top. The angle functions form a chain:
 * Repeat wraps a difference, DeltaAngle turns it into a signed shortest turn, and LerpAngle and
 * MoveTowardsAngle apply that turn to the starting angle. Sin, Cos and Tan take radians, so
 * degrees must be multiplied by Deg2Rad first.
 */
#pragma once
// Scalar helpers with the game's conventions (angles in degrees where named so).
#include <algorithm>
#include <cmath>
#include <limits>

namespace engine {

struct Mathf {
    static constexpr float PI = 3.14159265358979f;
    static constexpr float Deg2Rad = PI / 180.0f;
    static constexpr float Rad2Deg = 180.0f / PI;
    // The smallest positive denormal, not the rounding step at 1.0: adding it to 1.0f changes
    // nothing.
    static constexpr float Epsilon = std::numeric_limits<float>::denorm_min();
    static constexpr float Infinity = std::numeric_limits<float>::infinity();

    static float Abs(float v) { return std::fabs(v); }
    static int Abs(int v) { return v < 0 ? -v : v; }
    static float Min(float a, float b) { return a < b ? a : b; }
    static float Max(float a, float b) { return a > b ? a : b; }
    static int Min(int a, int b) { return a < b ? a : b; }
    static int Max(int a, int b) { return a > b ? a : b; }
    static float Sqrt(float v) { return std::sqrt(v); }
    static float Sin(float r) { return std::sin(r); }
    static float Cos(float r) { return std::cos(r); }
    static float Tan(float r) { return std::tan(r); }
    static float Asin(float v) { return std::asin(v); }
    static float Acos(float v) { return std::acos(v); }
    static float Atan2(float y, float x) { return std::atan2(y, x); }
    static float Pow(float b, float e) { return std::pow(b, e); }
    static float Floor(float v) { return std::floor(v); }
    static float Ceil(float v) { return std::ceil(v); }
    // Floors before the cast because a cast alone truncates towards zero: -1.5 gives -2 here, not
    // -1.
    static int FloorToInt(float v) { return static_cast<int>(std::floor(v)); }
    static int CeilToInt(float v) { return static_cast<int>(std::ceil(v)); }
    // Rounds half to even, like the engine players are used to.
    static float Round(float v) { return std::nearbyint(v); }
    static int RoundToInt(float v) { return static_cast<int>(std::nearbyint(v)); }
    // Zero counts as positive, so the result is never 0.
    static float Sign(float v) { return v >= 0.0f ? 1.0f : -1.0f; }

    static float Clamp(float v, float lo, float hi) { return v < lo ? lo : (v > hi ? hi : v); }
    static int Clamp(int v, int lo, int hi) { return v < lo ? lo : (v > hi ? hi : v); }
    static float Clamp01(float v) { return Clamp(v, 0.0f, 1.0f); }

    static float Lerp(float a, float b, float t) { return a + (b - a) * Clamp01(t); }
    static float LerpUnclamped(float a, float b, float t) { return a + (b - a) * t; }
    // Also works when a > b: (10, 0, 2.5) gives -7.5 / -10 = 0.75. Equal ends return 0 instead of
    // dividing by zero.
    static float InverseLerp(float a, float b, float v) { return a != b ? Clamp01((v - a) / (b - a)) : 0.0f; }
    static float MoveTowards(float current, float target, float maxDelta) {
        // Landing exactly on target prevents overshoot and jitter around it.
        if (Abs(target - current) <= maxDelta) return target;
        return current + Sign(target - current) * maxDelta;
    }
    // Wraps t into [0, length).
    static float Repeat(float t, float length) { return Clamp(t - Floor(t / length) * length, 0.0f, length); }
    // Bounces t between 0 and length.
    static float PingPong(float t, float length) {
        // One full bounce is two lengths: with length 3, t = 4 stays 4, then 3 - |4 - 3| = 2.
        t = Repeat(t, length * 2.0f);
        return length - Abs(t - length);
    }
    static float SmoothStep(float from, float to, float t) {
        t = Clamp01(t);
        t = -2.0f * t * t * t + 3.0f * t * t;
        return to * t + from * (1.0f - t);
    }
    // Relative comparison with a tiny absolute floor.
    static bool Approximately(float a, float b) {
        // The comparison is strict, so the floor is what lets 0 equal 0.
        return Abs(b - a) < Max(1e-6f * Max(Abs(a), Abs(b)), Epsilon * 8.0f);
    }
    // Shortest signed difference between two angles in degrees.
    static float DeltaAngle(float current, float target) {
        // From 10 to 350 this is 340, which becomes -20; exactly 180 stays positive.
        float d = Repeat(target - current, 360.0f);
        if (d > 180.0f) d -= 360.0f;
        return d;
    }
    // The result is not wrapped: halfway from 350 to 10 is 360.
    static float LerpAngle(float a, float b, float t) { return a + DeltaAngle(a, b) * Clamp01(t); }
    static float MoveTowardsAngle(float current, float target, float maxDelta) {
        float d = DeltaAngle(current, target);
        if (-maxDelta < d && d < maxDelta) return target;
        // Aiming at current + d takes the short way round; the result may leave [0, 360), as 350
        // towards 10 by 15 gives 365.
        return MoveTowards(current, current + d, maxDelta);
    }
    // Critically damped spring towards target; velocity is carried by the caller.
    static float SmoothDamp(float current, float target, float& velocity, float smoothTime, float deltaTime,
                            float maxSpeed = Infinity);
};

}  // namespace engine
