#pragma once
// Small painting kit of the skin generator: colours, value noise in 3D and the sphere
// direction of a point of an equirectangular ball texture. Everything is a pure function of
// its arguments, so every run paints the same pixels.
#include <cmath>
#include <cstdint>
#include <string>
#include <vector>

namespace skingen {

struct Rgb {
    float r = 0, g = 0, b = 0, a = 1;
};
struct Dir {
    float x, y, z;
};

Rgb Hex(const char* hex);
Rgb Mix(Rgb a, Rgb b, float t);
float Clamp01(float v);
float Smooth(float edge0, float edge1, float v);

// Direction on the unit sphere of texture point (u, v): u around the equator, v = 1 at the top.
// It matches the engine's sphere mesh, so a pattern painted by direction is not stretched.
Dir SphereDir(float u, float v);
float Dot(Dir a, Dir b);
Dir Normalized(Dir d);

// Smooth value noise in [0, 1] and its fractal sum (octaves halve in size).
float Noise(float x, float y, float z, int seed);
float Fractal(float x, float y, float z, int octaves, int seed);

// A picture being painted, row 0 at the top.
struct Canvas {
    int width = 0, height = 0;
    std::vector<Rgb> pixels;
    Canvas(int w, int h) : width(w), height(h), pixels(size_t(w) * size_t(h)) {}
    Rgb& at(int x, int y) { return pixels[size_t(y) * size_t(width) + size_t(x)]; }
};

// Writes the canvas as an 8-bit RGBA PNG. False on failure.
bool WritePng(const Canvas& canvas, const std::string& path);

}  // namespace skingen
