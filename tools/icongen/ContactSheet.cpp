/*
 * Builds one RGB sheet from all the icons and writes it as a PNG. Each picture is resampled to the
 * icon size, then blended twice into a shared float canvas: in white on a dark tile and in the
 * icon's tint on a light one. The label goes under the pair. Colours stay floats until the end, so
 * rounding to bytes happens just once.
 */
#include "ContactSheet.h"

#include <SDL2/SDL_ttf.h>

#include <algorithm>
#include <cmath>
#include <cstdio>

namespace icongen {

namespace {

struct Rgb {
    float r, g, b;
};
constexpr Rgb kSheet{0.16f, 0.18f, 0.22f}, kDark{0.09f, 0.13f, 0.20f}, kLight{0.93f, 0.95f, 0.97f};

Rgb Hex(unsigned v) { return {((v >> 16) & 255) / 255.0f, ((v >> 8) & 255) / 255.0f, (v & 255) / 255.0f}; }

// The game's palette on the light tile, darkened a little to read on white.
Rgb TintFor(const std::string& name) {
    // rfind with position 0 can match only at the start, so this tests a prefix: "coin_x" passes
    // and "my_coin" does not.
    auto starts = [&](const char* p) { return name.rfind(p, 0) == 0; };
    if (starts("heart")) return Hex(0xFF6B6B);
    if (starts("coin") || starts("star") || starts("medal") || starts("trophy") || starts("crown") ||
        starts("key") || starts("button") || starts("pill"))
        return Hex(0xF0A800);
    return Hex(0x2E8BE6);
}

// Pixels are row by row, three floats each, starting black. Blend does the bounds check for Fill
// and Draw too, so their rectangles may hang over the edge.
struct Canvas {
    int width, height;
    std::vector<float> rgb;
    Canvas(int w, int h) : width(w), height(h), rgb(size_t(w) * h * 3) {}
    void Fill(int x0, int y0, int w, int h, Rgb c) {
        for (int y = y0; y < y0 + h; ++y)
            for (int x = x0; x < x0 + w; ++x) Blend(x, y, c, 1.0f);
    }
    void Blend(int x, int y, Rgb c, float a) {
        if (x < 0 || y < 0 || x >= width || y >= height || a <= 0) return;
        float* p = &rgb[(size_t(y) * width + x) * 3];
        p[0] += (c.r - p[0]) * a;
        p[1] += (c.g - p[1]) * a;
        p[2] += (c.b - p[2]) * a;
    }
    void Draw(const Picture& pic, int x0, int y0, Rgb tint) {
        for (int y = 0; y < pic.height; ++y)
            for (int x = 0; x < pic.width; ++x) {
                // Light scales the tint before alpha mixes it with the tile, so shaded buttons
                // keep their lip and gloss in colour.
                const float l = pic.Light(x, y);
                Blend(x0 + x, y0 + y, {tint.r * l, tint.g * l, tint.b * l}, pic.Alpha(x, y));
            }
    }
};

void DrawLabel(Canvas& canvas, TTF_Font* font, const std::string& text, int centreX, int top) {
    if (!font) return;
    SDL_Surface* rendered = TTF_RenderUTF8_Blended(font, text.c_str(), SDL_Color{255, 255, 255, 255});
    if (!rendered) return;
    // RGBA32 fixes the byte order on every platform, which is what lets the loop read alpha at
    // byte 3. Rows are stepped by pitch because SDL may pad them.
    SDL_Surface* s = SDL_ConvertSurfaceFormat(rendered, SDL_PIXELFORMAT_RGBA32, 0);
    SDL_FreeSurface(rendered);
    if (!s) return;
    const auto* px = static_cast<const unsigned char*>(s->pixels);
    const int x0 = centreX - s->w / 2;
    for (int y = 0; y < s->h; ++y)
        for (int x = 0; x < s->w; ++x)
            canvas.Blend(x0 + x, top + y, {0.85f, 0.88f, 0.92f},
                         px[size_t(y) * s->pitch + x * 4 + 3] / 255.0f);
    SDL_FreeSurface(s);
}

}  // namespace

bool WriteContactSheet(const std::vector<Icon>& icons, const std::vector<Picture>& pictures,
                       const std::string& path, const std::string& fontPath, int iconSize) {
    // At iconSize 64 a tile is 80, a cell 172 x 108, and 1400 / 172 gives 8 columns. At 128 the
    // cell is 332 wide and 4 columns fit.
    const int kIcon = iconSize, kTile = iconSize + iconSize / 4, kCellW = 2 * kTile + 12, kCellH = kTile + 28;
    const int kColumns = std::clamp(1400 / kCellW, 1, 8);
    // Rounds up, so 9 icons in 8 columns take 2 rows.
    const int rows = (int(icons.size()) + kColumns - 1) / kColumns;
    Canvas canvas(kColumns * kCellW + 8, rows * kCellH + 8);
    canvas.Fill(0, 0, canvas.width, canvas.height, kSheet);
    TTF_Font* font = nullptr;
    if (TTF_WasInit() > 0 || TTF_Init() == 0) font = TTF_OpenFont(fontPath.c_str(), 13);
    if (!font)
        std::fprintf(stderr, "icongen: no label font at %s, sheet left unlabelled\n", fontPath.c_str());
    for (size_t i = 0; i < icons.size(); ++i) {
        const int cx = 8 + int(i % kColumns) * kCellW, cy = 8 + int(i / kColumns) * kCellH;
        const Picture& pic = pictures[i];
        // The longer side drawn at 64 px, as a phone shows an icon in a small button.
        const float k = float(kIcon) / std::max(pic.width, pic.height);
        // A 256 x 128 picture at size 64 becomes 64 x 32. The minimum of 1 keeps a very thin one
        // from rounding to nothing.
        const Picture small = Resample(pic, std::max(1, int(std::lround(pic.width * k))),
                                       std::max(1, int(std::lround(pic.height * k))));
        const int ox = (kTile - small.width) / 2, oy = (kTile - small.height) / 2;
        canvas.Fill(cx, cy, kTile, kTile, kDark);
        canvas.Draw(small, cx + ox, cy + oy, {1, 1, 1});
        canvas.Fill(cx + kTile + 4, cy, kTile, kTile, kLight);
        canvas.Draw(small, cx + kTile + 4 + ox, cy + oy, TintFor(icons[i].name));
        DrawLabel(canvas, font, icons[i].name, cx + kTile + 2, cy + kTile + 4);
    }
    if (font) TTF_CloseFont(font);
    std::vector<unsigned char> bytes(canvas.rgb.size());
    for (size_t i = 0; i < bytes.size(); ++i)
        bytes[i] = static_cast<unsigned char>(std::lround(std::clamp(canvas.rgb[i], 0.0f, 1.0f) * 255.0f));
    return WriteRgbPng(path, canvas.width, canvas.height, bytes);
}

}  // namespace icongen
