#include "engine/ui/GlyphAtlas.h"

#include <algorithm>
#include <cstring>

namespace engine {

namespace {
constexpr int kGutter = 1;  // keeps bilinear filtering from bleeding between glyphs
}

GlyphAtlas::GlyphAtlas(int width, int height, int maxHeight)
    : _width(width),
      _height(height),
      _maxHeight(std::max(height, maxHeight)),
      _pixels(static_cast<size_t>(width) * height * 4, 0) {
    // Transparent white, so filtering at glyph edges never darkens the colour.
    for (size_t i = 0; i < _pixels.size(); i += 4) _pixels[i] = _pixels[i + 1] = _pixels[i + 2] = 255;
    pixelBytes.Set(std::int64_t(_pixels.capacity()));
}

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
    for (int row = 0; row < h; ++row) {
        uint8_t* dst = &_pixels[(static_cast<size_t>(y + row) * _width + x) * 4];
        const uint8_t* src = alpha + static_cast<size_t>(row) * pitch;
        for (int col = 0; col < w; ++col) dst[col * 4 + 3] = src[col];
    }
    ++_version;
}

void GlyphAtlas::Grow() {
    const int newHeight = _height * 2;
    _pixels.resize(static_cast<size_t>(_width) * newHeight * 4);
    for (size_t i = static_cast<size_t>(_width) * _height * 4; i < _pixels.size(); i += 4) {
        _pixels[i] = _pixels[i + 1] = _pixels[i + 2] = 255;
        _pixels[i + 3] = 0;
    }
    _height = newHeight;
    pixelBytes.Set(std::int64_t(_pixels.capacity()));
    ++_version;
}

void GlyphAtlas::Clear() {
    for (size_t i = 3; i < _pixels.size(); i += 4) _pixels[i] = 0;
    shelfX = shelfY = shelfHeight = 0;
    ++_version;
    ++_generation;
}

}  // namespace engine
