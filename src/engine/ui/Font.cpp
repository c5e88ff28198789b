/*
 * Turns a font name into a loaded TrueType font, then serves glyph bitmaps and measurements from
 * it. Get maps the name to a file and Load reads it; after that each pixel size opens its own face
 * on first use. GetGlyph rasterises a glyph, crops it and packs it into the font's atlas, while
 * Advance and Kerning measure without touching the atlas. Cached glyphs hold atlas positions, so
 * they are valid for one atlas generation only, which atlasGeneration tracks.
 */
#include "engine/ui/Font.h"

#include <SDL2/SDL_ttf.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>

#include "engine/assets/AssetPath.h"
#include "engine/core/Log.h"
#include "engine/core/RegularFile.h"
#include "engine/platform/Application.h"
#include "engine/platform/BuildInfo.h"

namespace engine {

namespace {

bool EnsureTtf() {
    if (TTF_WasInit() > 0) return true;
    if (TTF_Init() != 0) {
        Log::Error(std::string("Font: SDL_ttf failed to start: ") + TTF_GetError());
        return false;
    }
    return true;
}

// The size sits in the upper 32 bits and the code point in the lower, so pairs never collide: size
// 16 with 'A' (65) gives 16 * 2^32 + 65.
uint64_t GlyphKey(uint32_t cp, int size) { return (static_cast<uint64_t>(size) << 32) | cp; }

}  // namespace

Font::Font(std::string path, std::vector<uint8_t> bytes)
    : _path(std::move(path)), data(std::move(bytes)), atlasGeneration(_atlas.generation()) {}

// The body runs before the members are destroyed, so the bytes the faces read from still exist
// while the faces are closed.
Font::~Font() {
    for (auto& [size, face] : faces) TTF_CloseFont(face);
}

std::shared_ptr<Font> Font::Load(const std::string& path) {
    std::string text, error;
    if (!RegularFile::Read(path, text, &error, RegularFile::kMaxAssetBytes)) {
        Log::Error("Font: " + error);
        return nullptr;
    }
    std::vector<uint8_t> bytes(text.begin(), text.end());
    if (bytes.empty() || !EnsureTtf()) {
        Log::Error("Font: empty or unreadable font file " + path);
        return nullptr;
    }
    std::shared_ptr<Font> font(new Font(path, std::move(bytes)));
    // Opening one face proves the bytes parse, and it stays in faces, so HasGlyph has a face to
    // ask from the start.
    if (!font->Face(16)) {
        Log::Error("Font: " + path + " is not a TrueType font");
        return nullptr;
    }
    return font;
}

// The result is stored under the requested name even when it is the fallback or null, so a bad
// name is tried and logged once.
std::shared_ptr<Font> Font::Get(const std::string& name) {
    static std::map<std::string, std::shared_ptr<Font>> cache;
    const std::string key = name.empty() ? DefaultName() : name;
    auto it = cache.find(key);
    if (it != cache.end()) return it->second;
    // Font names come from content: like every asset path they stay under the asset root.
    std::string file, why;
    std::shared_ptr<Font> font;
    if (!AssetPath::Normalize(key, file, why)) {
        Log::Error("Font: \"" + key + "\" is refused: " + why);
    } else {
        if (file.size() < 4 || file.compare(file.size() - 4, 4, ".ttf") != 0) file += ".ttf";
        // A mod's asset folder may bring its own fonts; the built-in ones are always there.
        std::string path = Application::assetRoot() + "/" + file;
        if (!std::filesystem::exists(path)) path = std::string(BuildInfo::defaultAssets()) + "/" + file;
        font = Load(path);
    }
    // The key test ends the recursion: a default font that fails to load gives null instead of
    // asking for itself again.
    if (!font && key != DefaultName()) {
        Log::Warning("Font: using the default font instead of " + key);
        font = Get(DefaultName());
    }
    cache[key] = font;
    return font;
}

TTF_Font* Font::Face(int pixelSize) {
    pixelSize = std::clamp(pixelSize, kMinPixelSize, kMaxPixelSize);
    auto it = faces.find(pixelSize);
    if (it != faces.end()) return it->second;
    // SDL reads data in place without copying, so the vector must not change while a face is open.
    SDL_RWops* rw = SDL_RWFromConstMem(data.data(), static_cast<int>(data.size()));
    TTF_Font* face = rw ? TTF_OpenFontRW(rw, 1, pixelSize) : nullptr;
    if (!face) return nullptr;
    TTF_SetFontHinting(face, TTF_HINTING_LIGHT);
    faces[pixelSize] = face;
    return face;
}

bool Font::HasGlyph(uint32_t codepoint) const {
    if (faces.empty()) return false;
    return TTF_GlyphIsProvided32(faces.begin()->second, codepoint) != 0;
}

FontMetrics Font::Metrics(int pixelSize) {
    TTF_Font* face = Face(pixelSize);
    if (!face) return {};
    return {static_cast<float>(TTF_FontAscent(face)), static_cast<float>(TTF_FontDescent(face)),
            static_cast<float>(TTF_FontLineSkip(face))};
}

// Kept apart from glyphs because an advance has no atlas position and outlives a rebuild. A
// missing character is measured as '?', the one GetGlyph draws, so measured and drawn widths
// agree.
float Font::Advance(uint32_t codepoint, int pixelSize) {
    pixelSize = std::clamp(pixelSize, kMinPixelSize, kMaxPixelSize);
    const uint64_t key = GlyphKey(codepoint, pixelSize);
    auto it = advances.find(key);
    if (it != advances.end()) return it->second;
    TTF_Font* face = Face(pixelSize);
    int minx = 0, maxx = 0, miny = 0, maxy = 0, advance = 0;
    if (face) {
        const uint32_t shown = TTF_GlyphIsProvided32(face, codepoint) ? codepoint : '?';
        TTF_GlyphMetrics32(face, shown, &minx, &maxx, &miny, &maxy, &advance);
    }
    return advances.emplace(key, static_cast<float>(advance)).first->second;
}

float Font::Kerning(uint32_t left, uint32_t right, int pixelSize) {
    TTF_Font* face = Face(pixelSize);
    return face ? static_cast<float>(TTF_GetFontKerningSizeGlyphs32(face, left, right)) : 0.0f;
}

// The returned reference lasts until the glyph cache is emptied, which a later call can do when
// the atlas fills up, so copy the Glyph to keep it longer. Clamping comes before the key, so sizes
// 600 and 512 share one entry.
const Glyph& Font::GetGlyph(uint32_t codepoint, int pixelSize) {
    pixelSize = std::clamp(pixelSize, kMinPixelSize, kMaxPixelSize);
    if (atlasGeneration != _atlas.generation()) {  // atlas was emptied: every position is stale
        glyphs.clear();
        atlasGeneration = _atlas.generation();
    }
    const uint64_t key = GlyphKey(codepoint, pixelSize);
    auto it = glyphs.find(key);
    if (it != glyphs.end()) return it->second;

    TTF_Font* face = Face(pixelSize);
    Glyph glyph;
    if (face) {
        if (TTF_GlyphIsProvided32(face, codepoint)) {
            glyph = Rasterise(face, codepoint);
            glyph.provided = true;
        } else {
            if (reportedMissing.insert(codepoint).second) {
                char hex[16];
                std::snprintf(hex, sizeof hex, "U+%04X", codepoint);
                Log::Warning("Font: " + _path + " has no glyph for " + hex);
            }
            glyph = Rasterise(face, '?');
            glyph.provided = false;
        }
    }
    return glyphs.emplace(key, glyph).first->second;
}

// Once the metrics are read, a failure or a blank character returns the advance with a zero-sized
// bitmap, so the pen still moves.
Glyph Font::Rasterise(TTF_Font* face, uint32_t codepoint) {
    Glyph g;
    int minx = 0, maxx = 0, miny = 0, maxy = 0, advance = 0;
    if (TTF_GlyphMetrics32(face, codepoint, &minx, &maxx, &miny, &maxy, &advance) != 0) return g;
    g.advance = static_cast<float>(advance);
    SDL_Surface* surface = TTF_RenderGlyph32_Blended(face, codepoint, SDL_Color{255, 255, 255, 255});
    if (!surface) return g;
    SDL_Surface* argb = SDL_ConvertSurfaceFormat(surface, SDL_PIXELFORMAT_ARGB8888, 0);
    SDL_FreeSurface(surface);
    if (!argb) return g;
    SDL_LockSurface(argb);
    // Crop to the inked pixels: the rendered cell is a whole line tall.
    int x0 = argb->w, x1 = -1, y0 = argb->h, y1 = -1;
    std::vector<uint8_t> alpha(static_cast<size_t>(argb->w) * argb->h);
    for (int y = 0; y < argb->h; ++y) {
        const auto* row =
            reinterpret_cast<const uint32_t*>(static_cast<const uint8_t*>(argb->pixels) + y * argb->pitch);
        for (int x = 0; x < argb->w; ++x) {
            const uint8_t a = static_cast<uint8_t>(row[x] >> 24);
            alpha[static_cast<size_t>(y) * argb->w + x] = a;
            if (a) {
                x0 = std::min(x0, x);
                x1 = std::max(x1, x);
                y0 = std::min(y0, y);
                y1 = std::max(y1, y);
            }
        }
    }
    SDL_UnlockSurface(argb);
    const int cellWidth = argb->w;
    SDL_FreeSurface(argb);
    if (x1 < 0) return g;  // blank (space)

    const int w = x1 - x0 + 1, h = y1 - y0 + 1;
    int ax = 0, ay = 0;
    if (!_atlas.Pack(w, h, ax, ay)) {
        // Full even at its largest: start over. Callers lay out again on a generation change.
        Log::Warning("Font: glyph atlas of " + _path + " is full; rebuilding it");
        // Clear raises the generation, so it is copied here; otherwise the next GetGlyph would
        // empty the cache again and lose this glyph.
        _atlas.Clear();
        glyphs.clear();
        atlasGeneration = _atlas.generation();
        if (!_atlas.Pack(w, h, ax, ay)) return g;
    }
    // Starts at the first inked pixel but steps by the full cell: with cellWidth 20, x0 3 and y0 5
    // the offset is 103.
    _atlas.BlitAlpha(ax, ay, w, h, &alpha[static_cast<size_t>(y0) * cellWidth + x0], cellWidth);
    g.atlasX = ax;
    g.atlasY = ay;
    g.width = w;
    g.height = h;
    // The cell starts at the pen, moved left by a negative left bearing; its top is the ascent line.
    g.left = static_cast<float>(std::min(minx, 0) + x0);
    // Rows count down and top counts up: an ascent of 15 with the first ink in row 4 gives 11.
    g.top = static_cast<float>(TTF_FontAscent(face) - y0);
    return g;
}

}  // namespace engine
