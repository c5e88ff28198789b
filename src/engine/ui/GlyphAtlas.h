#pragma once
// The texture that glyph bitmaps are packed into, shelf by shelf: one byte of coverage a
// pixel (an Alpha8 texture, sampled as white with that alpha, so text takes its colour from
// the vertex colour). Glyphs are written straight into the texture's pixels, rows top first
// (the interface samples it that way), and the GPU copy follows on the next draw; there is
// no second copy of the atlas anywhere.
#include <cstdint>
#include <memory>
#include <vector>

namespace engine {

class Texture2D;

class GlyphAtlas {
public:
    // Starts at width × height pixels; grows by doubling the height up to maxHeight.
    explicit GlyphAtlas(int width = 1024, int height = 512, int maxHeight = 4096);
    ~GlyphAtlas();
    GlyphAtlas(const GlyphAtlas&) = delete;
    GlyphAtlas& operator=(const GlyphAtlas&) = delete;

    int width() const { return _width; }
    int height() const { return _height; }
    // Coverage, row-major, row 0 at the top, width × height bytes.
    const std::vector<uint8_t>& pixels() const;
    // What the interface draws; a new texture after the atlas grew.
    const std::shared_ptr<Texture2D>& texture() const { return _texture; }
    // Changes whenever pixels change.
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
    void MakeTexture(std::vector<uint8_t> pixels);

    int _width, _height, _maxHeight;
    std::shared_ptr<Texture2D> _texture;
    int shelfX = 0, shelfY = 0, shelfHeight = 0;
    uint32_t _version = 1;
    uint32_t _generation = 1;
};

}  // namespace engine
