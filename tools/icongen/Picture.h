#pragma once
// Rasterizing shapes into coverage pictures, resampling them and writing PNG files.
#include <functional>
#include <string>
#include <vector>

#include "Shape.h"

namespace icongen {

// A picture of coverage (alpha) and brightness, rows top first, values 0..1.
struct Picture {
    int width = 0, height = 0;
    std::vector<float> alpha, light;

    Picture() = default;
    Picture(int w, int h) : width(w), height(h), alpha(size_t(w) * h, 0.0f), light(size_t(w) * h, 1.0f) {}
    float Alpha(int x, int y) const { return alpha[size_t(y) * width + x]; }
    float Light(int x, int y) const { return light[size_t(y) * width + x]; }
};

// Brightness inside a shape at a point, 0..1 (white when not given).
using Shading = std::function<float(Vec)>;

// Samples per pixel side: 4 x 4 samples, each a quarter-pixel box, so an edge through a
// pixel centre gives 0.5 and a corner its true share.
constexpr int kSamples = 4;

// Draws `shape` with `scale` pixels per design unit.
Picture Rasterize(const Shape& shape, int width, int height, float scale = 1.0f,
                  const Shading& light = nullptr);

// The smallest box holding every pixel above `threshold`: {x0, y0, x1, y1}, x1/y1 exclusive.
// All zero for an empty picture.
struct PixelBox {
    int x0 = 0, y0 = 0, x1 = 0, y1 = 0;
};
PixelBox CoverageBox(const Picture& picture, float threshold = 1.0f / 255.0f);

// The drawn part's edges to a fraction of a pixel: {x0, y0, x1, y1}. Each edge moves
// smoothly with the coverage (a straight edge a quarter into a pixel reads .25), so
// centring on it never jumps a whole pixel over a rounding difference.
struct Extent {
    float x0 = 0, y0 = 0, x1 = 0, y1 = 0;
};
Extent DrawnExtent(const Picture& picture);

// Gives see-through pixels next to the shape the brightness of their neighbour inside, so
// filtering at the edge of a shaded picture does not pull in white. Coverage is unchanged.
void BleedLight(Picture& picture, int passes = 2);

// Bilinear resampling at pixel centres with clamped edges, as the GPU draws a sprite
// without mipmaps.
Picture Resample(const Picture& picture, int width, int height);

// White (times brightness) with the coverage as alpha, straight (not premultiplied).
bool WritePng(const std::string& path, const Picture& picture);
bool ReadPng(const std::string& path, Picture& picture);
bool WriteRgbPng(const std::string& path, int width, int height, const std::vector<unsigned char>& rgb);

}  // namespace icongen
