#pragma once
// A TrueType font (through SDL2_ttf) rasterised on demand at any pixel size into one
// shared glyph atlas per font. Glyph metrics are in pixels of the requested size, y up
// from the baseline. Fonts are shared: `Font::Get` caches by path for the program's life.
#include <cstdint>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <unordered_map>
#include <vector>

#include "engine/ui/GlyphAtlas.h"

typedef struct _TTF_Font TTF_Font;

namespace engine {

struct Glyph {
    bool provided = false;  // the font has this character (else the fallback was used)
    int atlasX = 0, atlasY = 0, width = 0, height = 0;  // bitmap in the atlas, pixels
    float left = 0.0f;                                  // bitmap's left edge from the pen position
    float top = 0.0f;                                   // bitmap's top edge above the baseline
    float advance = 0.0f;                               // pen movement after this glyph
};

struct FontMetrics {
    float ascent = 0.0f;    // above the baseline, pixels
    float descent = 0.0f;   // below the baseline, pixels (negative)
    float lineSkip = 0.0f;  // baseline to baseline
};

class Font {
public:
    ~Font();
    Font(const Font&) = delete;
    Font& operator=(const Font&) = delete;

    // Loads a TTF file; null with a logged error naming the path when it cannot be read.
    static std::shared_ptr<Font> Load(const std::string& path);
    // Cached by name: a path relative to the asset root without extension
    // ("fonts/DejaVuSans"; the game's asset root first, then the built-in assets), an
    // absolute path, or empty for the default UI font.
    static std::shared_ptr<Font> Get(const std::string& name);
    static const char* DefaultName() { return "fonts/DejaVuSans"; }

    const std::string& path() const { return _path; }
    GlyphAtlas& atlas() { return _atlas; }
    const GlyphAtlas& atlas() const { return _atlas; }

    bool HasGlyph(uint32_t codepoint) const;
    FontMetrics Metrics(int pixelSize);
    // Rasterises on first use. A character the font lacks is drawn as '?' and reported once.
    const Glyph& GetGlyph(uint32_t codepoint, int pixelSize);
    // Pen advance without rasterising (measuring at many sizes stays cheap), pixels.
    float Advance(uint32_t codepoint, int pixelSize);
    float Kerning(uint32_t left, uint32_t right, int pixelSize);

    static constexpr int kMinPixelSize = 1;
    static constexpr int kMaxPixelSize = 512;

private:
    Font(std::string path, std::vector<uint8_t> data);
    TTF_Font* Face(int pixelSize);
    Glyph Rasterise(TTF_Font* face, uint32_t codepoint);

    std::string _path;
    std::vector<uint8_t> data;  // kept alive: faces read from it
    std::map<int, TTF_Font*> faces;
    std::unordered_map<uint64_t, Glyph> glyphs;
    std::unordered_map<uint64_t, float> advances;
    std::set<uint32_t> reportedMissing;
    GlyphAtlas _atlas;
    uint32_t atlasGeneration;
};

}  // namespace engine
