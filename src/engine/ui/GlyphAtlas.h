#pragma once
// A CPU-side RGBA texture that glyph bitmaps are packed into, shelf by shelf. The UI
// draw pass uploads it whenever `version()` changes. Pixels are white with the glyph's
// coverage in alpha, so text takes its colour from the vertex colour.
#include <cstdint>
#include <vector>

#include "engine/core/MemoryTally.h"

namespace engine {

class GlyphAtlas {
public:
    // Starts at width × height pixels; grows by doubling the height up to maxHeight.
    explicit GlyphAtlas(int width = 1024, int height = 512, int maxHeight = 4096);

    int width() const { return _width; }
    int height() const { return _height; }
    // Row-major RGBA8, row 0 at the top, width × height × 4 bytes.
    const std::vector<uint8_t>& pixels() const { return _pixels; }
    // Changes whenever pixels change (upload trigger).
    uint32_t version() const { return _version; }
    // Changes when the atlas was emptied and every packed position became invalid.
    uint32_t generation() const { return _generation; }

    // Reserves a w × h area (plus a 1 pixel gutter); false when the atlas is full even at
    // its largest size.
    bool Pack(int w, int h, int& outX, int& outY);
    // Copies an alpha-only bitmap (row-major, `pitch` bytes per row) to (x, y).
    void BlitAlpha(int x, int y, int w, int h, const uint8_t* alpha, int pitch);
    // Forgets every glyph (used when the atlas is full); bumps generation.
    void Clear();

private:
    void Grow();

    int _width, _height, _maxHeight;
    std::vector<uint8_t> _pixels;
    MemoryCharge pixelBytes{MemoryKind::AtlasPages};
    int shelfX = 0, shelfY = 0, shelfHeight = 0;
    uint32_t _version = 1;
    uint32_t _generation = 1;
};

}  // namespace engine
