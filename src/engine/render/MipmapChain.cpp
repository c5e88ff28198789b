/*
 * Shrinks an RGBA8 image to half size with a 2×2 box filter, the step ForEachMipLevel repeats
 * until both sides are 1.
 */
#include "engine/render/MipmapChain.h"

#include <algorithm>

namespace engine {

std::vector<uint8_t> HalveRgba(const uint8_t* pixels, int width, int height, int& outWidth, int& outHeight) {
    outWidth = std::max(1, width / 2);
    outHeight = std::max(1, height / 2);
    std::vector<uint8_t> out(static_cast<size_t>(outWidth) * outHeight * 4);
    // An odd last row or column is left out; a side of 1 averages its texels with themselves.
    const int stepX = width > 1 ? 1 : 0, stepY = height > 1 ? 1 : 0;
    for (int y = 0; y < outHeight; ++y) {
        const uint8_t* row0 = pixels + static_cast<size_t>(2 * y) * width * 4;
        const uint8_t* row1 = row0 + static_cast<size_t>(stepY) * width * 4;
        uint8_t* dst = out.data() + static_cast<size_t>(y) * outWidth * 4;
        for (int x = 0; x < outWidth; ++x) {
            const int a = 2 * x * 4, b = a + stepX * 4;
            // Adding 2 rounds to the nearest value: 1, 1, 2, 2 sum to 6 and give 2, where plain
            // division gives 1. The sum is an int, so four times 255 fits.
            for (int c = 0; c < 4; ++c)
                dst[x * 4 + c] =
                    static_cast<uint8_t>((row0[a + c] + row0[b + c] + row1[a + c] + row1[b + c] + 2) / 4);
        }
    }
    return out;
}

}  // namespace engine
