#pragma once
// Lays out a UTF-8 string in a rectangle: line breaking, alignment, line spacing, best
// fit and truncation. Produces one quad per visible glyph in the rectangle's own units
// (origin at its lower-left corner, y up), with the glyph's place in the font's atlas.
#include <cstdint>
#include <string>
#include <vector>

#include "engine/core/Rect.h"
#include "engine/core/Vector.h"

namespace engine {

class Font;

// Where the block of lines sits in the rectangle.
enum class TextAnchor {
    UpperLeft = 0,
    UpperCenter = 1,
    UpperRight = 2,
    MiddleLeft = 3,
    MiddleCenter = 4,
    MiddleRight = 5,
    LowerLeft = 6,
    LowerCenter = 7,
    LowerRight = 8,
};
enum class HorizontalWrapMode { Wrap = 0, Overflow = 1 };
enum class VerticalWrapMode { Truncate = 0, Overflow = 1 };

struct TextSettings {
    int fontSize = 40;           // in layout units (canvas units: reference pixels)
    float pixelsPerUnit = 1.0f;  // screen pixels per unit: glyphs are rasterised at fontSize × this
    Vector2 extents{160, 30};    // rectangle size in units
    TextAnchor alignment = TextAnchor::UpperLeft;
    HorizontalWrapMode horizontalOverflow = HorizontalWrapMode::Wrap;
    VerticalWrapMode verticalOverflow = VerticalWrapMode::Truncate;
    float lineSpacing = 1.0f;  // multiplier of the font's line height
    bool resizeTextForBestFit = false;
    int resizeTextMinSize = 10;  // best-fit range, units
    int resizeTextMaxSize = 40;
};

struct TextGlyphQuad {
    uint32_t codepoint = 0;
    Rect rect;  // units, relative to the rectangle's lower-left corner
    int atlasX = 0, atlasY = 0, atlasWidth = 0, atlasHeight = 0;  // atlas pixels
};

struct TextLayoutResult {
    std::vector<TextGlyphQuad> quads;
    int fontSizeUsed = 0;        // after best fit
    int lineCount = 0;           // lines shown (after truncation)
    Vector2 size;                // the laid-out block: widest line × total height, units
    bool missingGlyphs = false;  // some character was not in the font
};

// Decodes UTF-8; malformed bytes become U+FFFD.
std::vector<uint32_t> DecodeUtf8(const std::string& text);

// Lays out text. A null font gives an empty result.
TextLayoutResult LayoutText(Font* font, const std::string& text, const TextSettings& settings);

// Size the text would take with no width limit (for content-fitting labels), units.
Vector2 PreferredTextSize(Font* font, const std::string& text, int fontSize, float pixelsPerUnit,
                          float lineSpacing = 1.0f);

}  // namespace engine
