/*
 * A plain value type for colours, with arithmetic per component, blending and named constants. The
 * operators treat alpha like the other components and do not clamp, so sums can leave 0..1 and
 * differences can go negative.
 */
#pragma once
// Linear RGBA colour, components 0..1.
#include <cstdint>
#include <ostream>

#include "engine/core/Mathf.h"

namespace engine {

struct Color {
    float r = 0.0f, g = 0.0f, b = 0.0f, a = 1.0f;
    constexpr Color() = default;
    constexpr Color(float r_, float g_, float b_, float a_ = 1.0f) : r(r_), g(g_), b(b_), a(a_) {}

    constexpr Color operator+(Color o) const { return {r + o.r, g + o.g, b + o.b, a + o.a}; }
    constexpr Color operator-(Color o) const { return {r - o.r, g - o.g, b - o.b, a - o.a}; }
    constexpr Color operator*(Color o) const { return {r * o.r, g * o.g, b * o.b, a * o.a}; }
    // Scales alpha as well: white × 0.5 is a half-transparent grey, not an opaque one.
    constexpr Color operator*(float s) const { return {r * s, g * s, b * s, a * s}; }
    // Compares the floats exactly, so results of arithmetic may differ by rounding.
    bool operator==(const Color&) const = default;

    static Color Lerp(Color x, Color y, float t) { return LerpUnclamped(x, y, Mathf::Clamp01(t)); }
    // With t outside 0..1 this runs past the end colours: from 0.2 to 0.6, t = 1.5 gives 0.8. Lerp
    // clamps t first.
    static Color LerpUnclamped(Color x, Color y, float t) { return x + (y - x) * t; }
    // From 0xRRGGBB (alpha 1) or 0xRRGGBBAA with hasAlpha.
    static Color Hex(uint32_t rgb, bool hasAlpha = false);
    static Color HSVToRGB(float h, float s, float v);

    static constexpr Color white() { return {1, 1, 1, 1}; }
    static constexpr Color black() { return {0, 0, 0, 1}; }
    static constexpr Color clear() { return {0, 0, 0, 0}; }
    static constexpr Color red() { return {1, 0, 0, 1}; }
    static constexpr Color green() { return {0, 1, 0, 1}; }
    static constexpr Color blue() { return {0, 0, 1, 1}; }
    static constexpr Color yellow() { return {1, 0.92f, 0.016f, 1}; }
    static constexpr Color gray() { return {0.5f, 0.5f, 0.5f, 1}; }
};

std::ostream& operator<<(std::ostream& os, const Color& c);

}  // namespace engine
