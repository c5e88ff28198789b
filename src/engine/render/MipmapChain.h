#pragma once
// Mipmap levels built on the CPU. A software GL (llvmpipe) makes its mipmaps with draws
// whose shaders it compiles on first use, tens of milliseconds at start-up; halving the
// pixels ourselves costs a few hundred microseconds for the textures the game shows.
#include <cstdint>
#include <vector>

namespace engine {

// The next level of a tightly packed RGBA8 image: each texel the average of the (up to) 2×2
// texels it covers; a side of 1 stays 1. Sizes of the new level go to outWidth/outHeight.
std::vector<uint8_t> HalveRgba(const uint8_t* pixels, int width, int height, int& outWidth, int& outHeight);

// Calls upload(level, width, height, pixels) for level 0 (the given pixels) and every
// smaller level down to 1×1.
template <class Upload>
void ForEachMipLevel(const uint8_t* pixels, int width, int height, Upload&& upload) {
    upload(0, width, height, pixels);
    std::vector<uint8_t> level;
    const uint8_t* source = pixels;
    for (int i = 1; width > 1 || height > 1; ++i) {
        int w = 0, h = 0;
        std::vector<uint8_t> next = HalveRgba(source, width, height, w, h);
        level.swap(next);
        source = level.data();
        width = w;
        height = h;
        upload(i, width, height, source);
    }
}

}  // namespace engine
