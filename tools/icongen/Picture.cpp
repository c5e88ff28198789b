/*
 * Turns distance shapes into pictures and measures, resamples, reads and writes them. A picture
 * holds alpha and light as separate float arrays, row by row, with light not multiplied by alpha.
 * Averages of light are therefore weighted by coverage, and BleedLight gives clear pixels near an
 * edge a matching brightness for whoever filters the image later.
 */
#include "Picture.h"

#include <stb/stb_image.h>
#include <stb/stb_image_write.h>

#include <algorithm>
#include <cmath>
#include <utility>

namespace icongen {

Picture Rasterize(const Shape& shape, int width, int height, float scale, const Shading& light) {
    Picture out(width, height);
    const float step = 1.0f / kSamples;
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) {
            const Vec centre{(x + 0.5f) / scale, (y + 0.5f) / scale};
            // Scaled to pixels, so the tests below hold at any scale: 0.75 units at scale 2 is 1.5
            // pixels, clearly outside. Only pixels near the edge pay for subsamples.
            const float d = shape(centre) * scale;
            float alpha = 0.0f, lit = 0.0f;
            // Distances are lower bounds, so a pixel more than a pixel from the edge is whole.
            if (d > 1.0f) {
                alpha = 0.0f;
            } else if (d < -1.0f) {
                alpha = 1.0f;
                lit = light ? light(centre) : 1.0f;
            } else {
                for (int j = 0; j < kSamples; ++j)
                    for (int i = 0; i < kSamples; ++i) {
                        const Vec p{(x + (i + 0.5f) * step) / scale, (y + (j + 0.5f) * step) / scale};
                        // Each subsample has a soft edge one subsample wide: 0.5 right on the
                        // outline, 1 from half a subsample inside.
                        const float c = std::clamp(0.5f - shape(p) * scale * kSamples, 0.0f, 1.0f);
                        alpha += c;
                        if (c > 0.0f) lit += c * (light ? light(p) : 1.0f);
                    }
                // Must come before alpha is averaged, since it divides by the raw sum of coverage.
                lit = alpha > 0.0f ? lit / alpha : 1.0f;
                alpha /= kSamples * kSamples;
            }
            out.alpha[size_t(y) * width + x] = alpha;
            out.light[size_t(y) * width + x] = alpha > 0.0f ? std::clamp(lit, 0.0f, 1.0f) : 1.0f;
        }
    return out;
}

// x1 and y1 are exclusive: a lone pixel in column 5 gives 5 to 6. The box starts inside out so the
// first match sets all four sides.
PixelBox CoverageBox(const Picture& p, float threshold) {
    PixelBox box{p.width, p.height, 0, 0};
    for (int y = 0; y < p.height; ++y)
        for (int x = 0; x < p.width; ++x)
            if (p.Alpha(x, y) >= threshold) {
                box.x0 = std::min(box.x0, x);
                box.y0 = std::min(box.y0, y);
                box.x1 = std::max(box.x1, x + 1);
                box.y1 = std::max(box.y1, y + 1);
            }
    // A match makes x1 at least 1, so 0 means no pixel reached the threshold.
    if (box.x1 == 0) return {};
    return box;
}

namespace {
// Pixels before the first solid one, each counted by how far it is from solid.
float LeadingGap(const std::vector<float>& peaks, bool reverse) {
    // Peaks of 0, 0, 0.25, 1 give 1 + 1 + 0.75 + 0 = 2.75, a position finer than a pixel. The
    // running maximum keeps a later dip from widening the gap, and a blank row counts its full
    // length.
    float gap = 0, peak = 0;
    for (size_t k = 0; k < peaks.size() && peak < 1.0f; ++k) {
        peak = std::max(peak, peaks[reverse ? peaks.size() - 1 - k : k]);
        gap += 1.0f - peak;
    }
    return gap;
}
}  // namespace

// Reduces the picture to the strongest alpha in each column and row, then measures the gap from
// all four sides. Soft edges thus shift the box by fractions, which lets Draw centre more finely
// than whole pixels.
Extent DrawnExtent(const Picture& p) {
    std::vector<float> columns(p.width, 0.0f), rows(p.height, 0.0f);
    for (int y = 0; y < p.height; ++y)
        for (int x = 0; x < p.width; ++x) {
            columns[x] = std::max(columns[x], p.Alpha(x, y));
            rows[y] = std::max(rows[y], p.Alpha(x, y));
        }
    return {LeadingGap(columns, false), LeadingGap(rows, false), p.width - LeadingGap(columns, true),
            p.height - LeadingGap(rows, true)};
}

void BleedLight(Picture& p, int passes) {
    std::vector<char> known(p.alpha.size());
    for (size_t i = 0; i < known.size(); ++i) known[i] = p.alpha[i] > 0.0f;
    for (int pass = 0; pass < passes; ++pass) {
        // Pixels filled in this pass are marked in a copy and become sources only in the next.
        // Marking them at once would smear light along the scan direction. Each pass spreads one
        // pixel outwards, and alpha is untouched.
        std::vector<char> next = known;
        for (int y = 0; y < p.height; ++y)
            for (int x = 0; x < p.width; ++x) {
                const size_t i = size_t(y) * p.width + x;
                if (known[i]) continue;
                float sum = 0;
                int n = 0;
                for (int dy = -1; dy <= 1; ++dy)
                    for (int dx = -1; dx <= 1; ++dx) {
                        const int nx = x + dx, ny = y + dy;
                        if (nx < 0 || ny < 0 || nx >= p.width || ny >= p.height) continue;
                        const size_t j = size_t(ny) * p.width + nx;
                        if (known[j]) sum += p.light[j], ++n;
                    }
                if (n) {
                    p.light[i] = sum / n;
                    next[i] = 1;
                }
            }
        known = std::move(next);
    }
}

Picture Resample(const Picture& src, int width, int height) {
    Picture out(width, height);
    const float sx = float(src.width) / width, sy = float(src.height) / height;
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) {
            // Maps pixel centres to pixel centres: halving 128 to 64 puts output 0 at 0.5, an even
            // mix of inputs 0 and 1. When enlarging, this can be negative, so floor is needed
            // where a plain cast would round towards zero.
            const float fx = (x + 0.5f) * sx - 0.5f, fy = (y + 0.5f) * sy - 0.5f;
            const int x0 = int(std::floor(fx)), y0 = int(std::floor(fy));
            const float tx = fx - x0, ty = fy - y0;
            float a = 0, l = 0;
            for (int j = 0; j < 2; ++j)
                for (int i = 0; i < 2; ++i) {
                    const int px = std::clamp(x0 + i, 0, src.width - 1),
                              py = std::clamp(y0 + j, 0, src.height - 1);
                    const float w = (i ? tx : 1 - tx) * (j ? ty : 1 - ty);
                    a += w * src.Alpha(px, py);
                    // Weighted by alpha so clear pixels lend no brightness: a solid 0.8 beside a
                    // clear 1.0 stays 0.8, not 0.9.
                    l += w * src.Alpha(px, py) * src.Light(px, py);
                }
            out.alpha[size_t(y) * width + x] = a;
            out.light[size_t(y) * width + x] = a > 0 ? l / a : 1.0f;
        }
    return out;
}

namespace {
// Clamped first, because a value above 1 would wrap round in the byte. 0.5 becomes 128.
unsigned char Byte(float v) {
    return static_cast<unsigned char>(std::lround(std::clamp(v, 0.0f, 1.0f) * 255.0f));
}
}  // namespace

bool WritePng(const std::string& path, const Picture& p) {
    std::vector<unsigned char> rgba(size_t(p.width) * p.height * 4);
    for (size_t i = 0; i < p.alpha.size(); ++i) {
        const unsigned char l = Byte(p.light[i]);
        rgba[i * 4 + 0] = rgba[i * 4 + 1] = rgba[i * 4 + 2] = l;
        rgba[i * 4 + 3] = Byte(p.alpha[i]);
    }
    // The flip setting is global to stb, so it is set before each write to keep the top row first.
    stbi_flip_vertically_on_write(0);
    return stbi_write_png(path.c_str(), p.width, p.height, 4, rgba.data(), p.width * 4) != 0;
}

// On failure p is left as it was. Asking for 4 channels makes the step of 4 hold whatever the file
// stores. Light comes from red alone, which matches the grey that WritePng produces.
bool ReadPng(const std::string& path, Picture& p) {
    int w = 0, h = 0, n = 0;
    stbi_set_flip_vertically_on_load_thread(0);
    unsigned char* data = stbi_load(path.c_str(), &w, &h, &n, 4);
    if (!data) return false;
    p = Picture(w, h);
    for (size_t i = 0; i < p.alpha.size(); ++i) {
        p.light[i] = data[i * 4] / 255.0f;
        p.alpha[i] = data[i * 4 + 3] / 255.0f;
    }
    stbi_image_free(data);
    return true;
}

// rgb must hold width * height * 3 bytes with no row padding, as the stride passed on is width *
// 3.
bool WriteRgbPng(const std::string& path, int width, int height, const std::vector<unsigned char>& rgb) {
    stbi_flip_vertically_on_write(0);
    return stbi_write_png(path.c_str(), width, height, 3, rgb.data(), width * 3) != 0;
}

}  // namespace icongen
