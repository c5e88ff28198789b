/*
 * Paints a square RGBA texture on the CPU from a JSON description. Build checks the field names,
 * kind and size, then the matching branch reads its own fields and hands a per-pixel colour
 * function to the shared paint lambda. That lambda fills one buffer and moves it into the texture,
 * after which filter and wrap are set. Bad values end in JsonReader::Fail rather than being
 * replaced by a default.
 */
#include "engine/render/TextureRecipe.h"

#include <algorithm>
#include <cmath>

#include "engine/render/Material.h"

namespace engine {

namespace {

Color ColorOf(const JsonReader& r) {
    Color c;
    if (!ParseColor(r.json(), c)) r.Fail("expected \"#rrggbb[aa]\" or [r, g, b, a]");
    return c;
}

// The fallback stands in only for an absent key; a colour that is there but malformed still fails.
Color ColorField(const JsonReader& recipe, const char* key, Color fallback) {
    auto f = recipe.Find(key);
    return f ? ColorOf(*f) : fallback;
}

// The minimum protects the callers' indexing: checker reads entries 0 and 1, and stripes takes a
// remainder by the list's size, which must not be zero.
std::vector<Color> ColorList(const JsonReader& recipe, const char* key, size_t minimum) {
    std::vector<Color> out;
    JsonReader list = recipe[key];
    for (const JsonReader& e : list.Elements()) out.push_back(ColorOf(e));
    if (out.size() < minimum) list.Fail("needs at least " + std::to_string(minimum) + " colours");
    return out;
}

// As Texture2D::SetPixel rounds.
uint8_t ToByte(float v) { return static_cast<uint8_t>(std::lround(std::clamp(v, 0.0f, 1.0f) * 255.0f)); }

}  // namespace

std::shared_ptr<Texture2D> TextureRecipe::Build(const JsonReader& recipe) {
    // One list serves all recipes, so a field of another recipe, such as "bevel" on a gradient,
    // passes and is not read.
    recipe.ExpectOnly({"recipe", "size", "color", "background", "line", "tiles", "lineWidth", "bevel",
                       "colors", "cells", "count", "direction", "bottom", "top", "filter", "wrap"});
    std::string kind = recipe.Require<std::string>("recipe");
    int size = recipe.Get<int>("size", 64);
    // At the upper limit the buffer takes 2048 * 2048 * 4 bytes, or 16 MiB.
    if (size < 1 || size > 2048) recipe["size"].Fail("must be 1 .. 2048 pixels");
    auto texture = std::make_shared<Texture2D>(size, size);
    // Painted into one buffer handed over at the end: a boot builds every theme's recipes,
    // and a SetPixel per pixel cost it milliseconds.
    std::vector<uint8_t> rgba(static_cast<size_t>(size) * size * 4);
    // May run only once per build, because it moves rgba away at the end. Rows are filled from y =
    // 0, the bottom row, so v grows upwards.
    auto paint = [&](auto colorAt) {
        uint8_t* p = rgba.data();
        for (int y = 0; y < size; ++y)
            for (int x = 0; x < size; ++x, p += 4) {
                // Samples at pixel centres: with size 64, u runs from 0.5 / 64 to 63.5 / 64. It
                // therefore stays below 1, which keeps the cell and stripe numbers below in range.
                float u = (static_cast<float>(x) + 0.5f) / size, v = (static_cast<float>(y) + 0.5f) / size;
                const Color c = colorAt(x, y, u, v);
                p[0] = ToByte(c.r);
                p[1] = ToByte(c.g);
                p[2] = ToByte(c.b);
                p[3] = ToByte(c.a);
            }
        texture->SetPixels(std::move(rgba));
    };

    if (kind == "solid") {
        Color c = ColorField(recipe, "color", Color::white());
        paint([&](int, int, float, float) { return c; });
    } else if (kind == "tiles") {
        Color bg = ColorField(recipe, "background", Color::white());
        Color line = ColorField(recipe, "line", Color::gray());
        int tiles = std::max(1, recipe.Get<int>("tiles", 1));
        float lineWidth = recipe.Get<float>("lineWidth", 2.0f);
        float bevel = recipe.Get<float>("bevel", 0.0f);
        float cell = static_cast<float>(size) / tiles;
        paint([&](int x, int y, float, float) {
            float cx = std::fmod(static_cast<float>(x) + 0.5f, cell),
                  cy = std::fmod(static_cast<float>(y) + 0.5f, cell);
            // Distance in pixels to the nearest tile edge. Half the line is drawn on each side of
            // an edge: with size 128, 2 tiles and lineWidth 4, columns 62 to 65 form the line
            // between the tiles.
            float edge = std::min({cx, cy, cell - cx, cell - cy});
            if (edge < lineWidth * 0.5f) return line;
            // A soft bevel: lighter towards one corner of each tile, darker towards the other.
            float shade = ((cx - cy) / cell) * bevel;
            // The shade nears +bevel at a tile's lower right and -bevel at its upper left; ToByte
            // clamps sums that leave 0 .. 1.
            return Color(bg.r + shade, bg.g + shade, bg.b + shade, bg.a);
        });
    } else if (kind == "checker") {
        auto colors = ColorList(recipe, "colors", 2);
        int cells = std::max(1, recipe.Get<int>("cells", 2));
        paint([&](int, int, float u, float v) {
            // Cell column plus row, so neighbours differ in parity. The lower-left cell gets
            // colors[0], and entries after the second are unused.
            int i = static_cast<int>(u * cells) + static_cast<int>(v * cells);
            return colors[static_cast<size_t>(i % 2)];
        });
    } else if (kind == "stripes") {
        auto colors = ColorList(recipe, "colors", 1);
        int count = std::max(1, recipe.Get<int>("count", static_cast<int>(colors.size())));
        std::string direction = recipe.Get<std::string>("direction", "vertical");
        if (direction != "vertical" && direction != "horizontal" && direction != "diagonal")
            recipe["direction"].Fail("expected vertical, horizontal or diagonal");
        const bool vertical = direction == "vertical", horizontal = direction == "horizontal";
        paint([&](int, int, float u, float v) {
            // The diagonal wraps at 1, so its stripes carry on across the seam when the texture
            // repeats.
            float t = vertical ? u : horizontal ? v : std::fmod(u + v, 1.0f);
            // Colours cycle when there are more stripes than colours: 4 stripes of 3 colours use
            // entries 0, 1, 2, 0.
            return colors[static_cast<size_t>(static_cast<int>(t * count)) % colors.size()];
        });
    } else if (kind == "gradient") {
        Color bottom = ColorField(recipe, "bottom", Color::black());
        Color top = ColorField(recipe, "top", Color::white());
        paint([&](int, int, float, float v) { return Color::Lerp(bottom, top, v); });
    } else if (kind == "softdot") {
        Color c = ColorField(recipe, "color", Color::white());
        paint([&](int, int, float u, float v) {
            // Doubled so that the distance is 1 at the middle of each side; the corners lie beyond
            // that and clamp to transparent.
            float d = std::sqrt((u - 0.5f) * (u - 0.5f) + (v - 0.5f) * (v - 0.5f)) * 2.0f;
            float a = std::clamp(1.0f - d, 0.0f, 1.0f);
            // Smoothstep on the alpha flattens the fade at both ends: a = 0.5 stays 0.5, while a =
            // 0.25 falls to about 0.16.
            return Color(c.r, c.g, c.b, c.a * a * a * (3.0f - 2.0f * a));
        });
    } else {
        recipe["recipe"].Fail("unknown recipe '" + kind +
                              "' (solid, tiles, checker, stripes, gradient, softdot)");
    }

    // An unset filter means trilinear here, although a plain Texture starts as bilinear.
    std::string filter = recipe.Get<std::string>("filter", "trilinear");
    if (filter == "point")
        texture->filterMode = FilterMode::Point;
    else if (filter == "bilinear")
        texture->filterMode = FilterMode::Bilinear;
    else if (filter == "trilinear")
        texture->filterMode = FilterMode::Trilinear;
    else
        recipe["filter"].Fail("expected point, bilinear or trilinear");
    std::string wrap = recipe.Get<std::string>("wrap", "repeat");
    if (wrap == "repeat")
        texture->wrapMode = TextureWrapMode::Repeat;
    else if (wrap == "clamp")
        texture->wrapMode = TextureWrapMode::Clamp;
    else
        recipe["wrap"].Fail("expected repeat or clamp");
    texture->Apply();
    return texture;
}

}  // namespace engine
