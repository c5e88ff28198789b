/*
 * Supplies stateless colour, geometry and noise helpers and turns a finished canvas into a PNG.
 * Hash gives every lattice point a repeatable value, Noise blends the eight values around a
 * position, and Fractal sums several scales of Noise. Channels are kept as unclamped floats until
 * WritePng converts them to bytes.
 */
#include "Paint.h"

#include <algorithm>
#include <cstdlib>

#include "engine/render/Texture2D.h"

namespace skingen {

// Needs all six digits, as the value is split by bit position: "#ffb319" gives 255, 179 and 25
// over 255, but "#fff" would be read as 000fff. Alpha is 1.
Rgb Hex(const char* hex) {
    if (*hex == '#') ++hex;
    const unsigned long v = std::strtoul(hex, nullptr, 16);
    return {((v >> 16) & 255) / 255.0f, ((v >> 8) & 255) / 255.0f, (v & 255) / 255.0f, 1.0f};
}

Rgb Mix(Rgb a, Rgb b, float t) {
    return {a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t, a.a + (b.a - a.a) * t};
}

float Clamp01(float v) { return std::min(1.0f, std::max(0.0f, v)); }

// The edges must differ, or the division has a zero divisor.
float Smooth(float edge0, float edge1, float v) {
    const float t = Clamp01((v - edge0) / (edge1 - edge0));
    return t * t * (3.0f - 2.0f * t);
}

// v = 1 gives (0, 1, 0), while u = 0 and u = 1 meet in the same direction, so patterns painted by
// direction join there.
Dir SphereDir(float u, float v) {
    const float pi = 3.14159265f;
    const float phi = pi * (1.0f - v), theta = 2.0f * pi * u;
    return {std::sin(phi) * std::cos(theta), std::cos(phi), std::sin(phi) * std::sin(theta)};
}

float Dot(Dir a, Dir b) { return a.x * b.x + a.y * b.y + a.z * b.z; }

Dir Normalized(Dir d) {
    const float l = std::sqrt(Dot(d, d));
    return l > 0 ? Dir{d.x / l, d.y / l, d.z / l} : d;
}

namespace {
// Unsigned arithmetic wraps, so negative coordinates are fine; 24 bits fit a float exactly.
float Hash(int x, int y, int z, int seed) {
    uint32_t h = uint32_t(x) * 374761393u + uint32_t(y) * 668265263u + uint32_t(z) * 2147483647u +
                 uint32_t(seed) * 144665u;
    h = (h ^ (h >> 13)) * 1274126177u;
    h ^= h >> 16;
    return float(h & 0xffffff) / float(0xffffff);
}
float Fade(float t) { return t * t * (3.0f - 2.0f * t); }
}  // namespace

float Noise(float x, float y, float z, int seed) {
    // Floor, not truncation, keeps the fraction in [0, 1) below zero: -0.25 lies in cell -1 at
    // 0.75.
    const int xi = int(std::floor(x)), yi = int(std::floor(y)), zi = int(std::floor(z));
    const float fx = Fade(x - xi), fy = Fade(y - yi), fz = Fade(z - zi);
    auto lerp = [](float a, float b, float t) { return a + (b - a) * t; };
    float c[2][2][2];
    for (int i = 0; i < 2; ++i)
        for (int j = 0; j < 2; ++j)
            for (int k = 0; k < 2; ++k) c[i][j][k] = Hash(xi + i, yi + j, zi + k, seed);
    const float x00 = lerp(c[0][0][0], c[1][0][0], fx), x10 = lerp(c[0][1][0], c[1][1][0], fx);
    const float x01 = lerp(c[0][0][1], c[1][0][1], fx), x11 = lerp(c[0][1][1], c[1][1][1], fx);
    return lerp(lerp(x00, x10, fy), lerp(x01, x11, fy), fz);
}

float Fractal(float x, float y, float z, int octaves, int seed) {
    float sum = 0, weight = 0, amp = 1, f = 1;
    for (int o = 0; o < octaves; ++o) {
        sum += Noise(x * f, y * f, z * f, seed + o) * amp;
        weight += amp;
        amp *= 0.5f;
        f *= 2.0f;
    }
    // Dividing by the summed amplitudes (1.75 for three octaves) keeps the result in [0, 1];
    // octaves must be at least 1.
    return sum / weight;
}

bool WritePng(const Canvas& canvas, const std::string& path) {
    std::vector<uint8_t> rgba(size_t(canvas.width) * size_t(canvas.height) * 4);
    for (int y = 0; y < canvas.height; ++y)
        for (int x = 0; x < canvas.width; ++x) {
            // Texture2D keeps the bottom row first.
            const Rgb& p = canvas.pixels[size_t(canvas.height - 1 - y) * size_t(canvas.width) + size_t(x)];
            uint8_t* o = &rgba[(size_t(y) * size_t(canvas.width) + size_t(x)) * 4];
            o[0] = uint8_t(std::lround(Clamp01(p.r) * 255));
            o[1] = uint8_t(std::lround(Clamp01(p.g) * 255));
            o[2] = uint8_t(std::lround(Clamp01(p.b) * 255));
            o[3] = uint8_t(std::lround(Clamp01(p.a) * 255));
        }
    engine::Texture2D texture(canvas.width, canvas.height, std::move(rgba));
    return texture.EncodeToPNG(path);
}

}  // namespace skingen
