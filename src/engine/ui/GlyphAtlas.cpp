/*
 * Packs glyph bitmaps into one coverage texture in shelves, left to right and then downward. A
 * caller reserves an area with Pack and fills it with BlitAlpha; when the height runs out, Pack
 * doubles it through Grow, up to the limit. Growing keeps positions and changes the version, while
 * clearing changes the generation too.
 */
#include "engine/ui/GlyphAtlas.h"

#include <algorithm>
#include <cstring>

#include "engine/render/Texture2D.h"

namespace engine {

namespace {
constexpr int kGutter = 1;  // keeps bilinear filtering from bleeding between glyphs
}

GlyphAtlas::GlyphAtlas(int width, int height, int maxHeight)
    : _width(width), _height(height), _maxHeight(std::max(height, maxHeight)) {
    MakeTexture(std::vector<uint8_t>(static_cast<size_t>(width) * height, 0));
}

GlyphAtlas::~GlyphAtlas() = default;

void GlyphAtlas::MakeTexture(std::vector<uint8_t> pixels) {
    _texture = std::make_shared<Texture2D>(_width, _height, TextureFormat::Alpha8);
    _texture->name = "glyph atlas";
    _texture->wrapMode = TextureWrapMode::Clamp;
    _texture->filterMode = FilterMode::Bilinear;
    _texture->memoryKind = MemoryKind::AtlasTextures;
    _texture->SetPixels(std::move(pixels));
}

const std::vector<uint8_t>& GlyphAtlas::pixels() const { return _texture->pixels(); }

// A 10 x 12 glyph takes 11 x 13 with the gutter. An area wider than the atlas is refused at once,
// as growing adds height only.
bool GlyphAtlas::Pack(int w, int h, int& outX, int& outY) {
    const int pw = w + kGutter, ph = h + kGutter;
    if (pw > _width) return false;
    if (shelfX + pw > _width) {  // next shelf
        shelfY += shelfHeight;
        shelfX = 0;
        shelfHeight = 0;
    }
    while (shelfY + ph > _height) {
        if (_height * 2 > _maxHeight) return false;
        Grow();
    }
    outX = shelfX;
    outY = shelfY;
    shelfX += pw;
    shelfHeight = std::max(shelfHeight, ph);
    return true;
}

void GlyphAtlas::BlitAlpha(int x, int y, int w, int h, const uint8_t* alpha, int pitch) {
    std::vector<uint8_t>& pixels = _texture->MutablePixels();
    for (int row = 0; row < h; ++row)
        std::memcpy(&pixels[static_cast<size_t>(y + row) * _width + x],
                    alpha + static_cast<size_t>(row) * pitch, static_cast<size_t>(w));
    _texture->Apply();
    ++_version;
}

void GlyphAtlas::Grow() {
    // Rows are top first, so the new rows go at the end and every glyph stays where it was.
    std::vector<uint8_t> pixels = _texture->pixels();
    // Pixel positions hold, but normalised coordinates do not: row 128 is 0.25 of 512 and 0.125 of
    // 1024.
    _height *= 2;
    pixels.resize(static_cast<size_t>(_width) * _height, 0);
    MakeTexture(std::move(pixels));
    ++_version;
}

// Zeroing matters because BlitAlpha does not write the gutters, where old ink would otherwise
// remain. The height reached so far is kept.
void GlyphAtlas::Clear() {
    std::vector<uint8_t>& pixels = _texture->MutablePixels();
    std::fill(pixels.begin(), pixels.end(), 0);
    _texture->Apply();
    shelfX = shelfY = shelfHeight = 0;
    ++_version;
    ++_generation;
}

}  // namespace engine
