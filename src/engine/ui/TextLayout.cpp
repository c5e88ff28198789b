/*
 * Turns a UTF-8 string into glyph quads placed in a rectangle. LayoutText decodes the string to
 * codepoints, and LayoutOnce then picks a font size, breaks the text into lines with Breaker,
 * drops lines that don't fit and walks each remaining line with a pen. Measuring and drawing both
 * use the same whole pixel size and convert back to units, so a line takes the width it was broken
 * for. Breaker only refers to the font and codepoints, so both must outlive it.
 */
#include "engine/ui/TextLayout.h"

#include <algorithm>
#include <cmath>

#include "engine/ui/Font.h"

namespace engine {

namespace {

struct Line {
    size_t begin = 0, end = 0;  // [begin, end) into the codepoints
    float width = 0.0f;         // without trailing blanks, units
};

// Measures and breaks text at one font size.
class Breaker {
public:
    // The pixel size is rounded and clamped first, then the scale back to units is taken from the
    // result. With size 15 at 1.5 pixels per unit, 22.5 rounds to 23 and a pixel is 15/23 of a
    // unit, provided the font's limits allow 23. Callers pass a size of at least 1.
    Breaker(Font& font, const std::vector<uint32_t>& cps, int fontSize, float pixelsPerUnit)
        : font(font),
          cps(cps),
          px(std::clamp(static_cast<int>(std::lround(fontSize * pixelsPerUnit)), Font::kMinPixelSize,
                        Font::kMaxPixelSize)),
          unitsPerPixel(static_cast<float>(fontSize) / static_cast<float>(px)) {}

    int pixelSize() const { return px; }
    float toUnits(float pixels) const { return pixels * unitsPerPixel; }

    // Kerning counts only against a previous character on the same line, so an advance depends on
    // where its line begins.
    float Advance(size_t i, size_t lineBegin) const {
        float a = font.Advance(cps[i], px);
        if (i > lineBegin) a += font.Kerning(cps[i - 1], cps[i], px);
        return toUnits(a);
    }

    // Trailing blanks are left out so that centred and right-aligned lines line up by their
    // visible end. A line of blanks has width 0.
    float Width(size_t begin, size_t end) const {
        while (end > begin && IsBlank(cps[end - 1])) --end;
        float w = 0.0f;
        for (size_t i = begin; i < end; ++i) w += Advance(i, begin);
        return w;
    }

    // Greedy breaking at blanks; a word longer than the line breaks between letters.
    std::vector<Line> Break(float maxWidth) const {
        // With letters and blanks 10 units wide, no kerning and maxWidth 50, "ab cdef" reaches 60
        // at 'e'. The line ends at the blank, "cde" is measured again from its new start as 30,
        // and the result is "ab" and "cdef".
        std::vector<Line> lines;
        const size_t n = cps.size();
        size_t start = 0;
        float width = 0.0f;
        size_t lastBlank = SIZE_MAX;
        auto push = [&](size_t b, size_t e) { lines.push_back({b, e, Width(b, e)}); };
        for (size_t i = 0; i < n; ++i) {
            const uint32_t c = cps[i];
            if (c == '\n') {
                push(start, i);
                start = i + 1;
                width = 0.0f;
                lastBlank = SIZE_MAX;
                continue;
            }
            const float adv = Advance(i, start);
            // Blanks never start a new line; they hang past the edge. Requiring i > start leaves
            // at least one character on a line, even at width 0. An infinite maxWidth makes this
            // test false, so only '\n' breaks.
            if (!IsBlank(c) && i > start && width + adv > maxWidth + 1e-3f) {
                if (lastBlank != SIZE_MAX && lastBlank >= start) {
                    push(start, lastBlank);
                    // The blank at the break belongs to neither line.
                    start = lastBlank + 1;
                } else {
                    push(start, i);
                    start = i;
                }
                lastBlank = SIZE_MAX;
                width = 0.0f;
                // The carried-over letters are summed again because the first of them has lost its
                // kerning.
                for (size_t k = start; k < i; ++k) width += Advance(k, start);
                width += Advance(i, start);
                continue;
            }
            if (IsBlank(c)) lastBlank = i;
            width += adv;
        }
        // This runs even when nothing is left, so empty text gives one empty line and a final '\n'
        // adds another.
        push(start, n);
        return lines;
    }

    static bool IsBlank(uint32_t c) { return c == ' ' || c == '\t' || c == 0x00A0; }

    Font& font;
    const std::vector<uint32_t>& cps;
    int px;
    // Initialised from px, so it must stay declared after it.
    float unitsPerPixel;
};

// Line spacing applies only between lines. With ascent 30, descent -10, line skip 45, spacing 1
// and one pixel per unit, three lines take 40 + 2 × 45 = 130.
float BlockHeight(const FontMetrics& m, const Breaker& b, size_t lines, float lineSpacing) {
    if (lines == 0) return 0.0f;
    const float lineHeight = b.toUnits(m.lineSkip) * lineSpacing;
    return b.toUnits(m.ascent - m.descent) + lineHeight * static_cast<float>(lines - 1);
}

// Width is checked in wrap mode too, since a single letter can be wider than the rectangle.
bool Fits(Font& font, const std::vector<uint32_t>& cps, const TextSettings& s, int size) {
    Breaker b(font, cps, size, s.pixelsPerUnit);
    const bool wrap = s.horizontalOverflow == HorizontalWrapMode::Wrap;
    const auto lines = b.Break(wrap ? s.extents.x : INFINITY);
    float widest = 0.0f;
    for (const auto& l : lines) widest = std::max(widest, l.width);
    if (widest > s.extents.x + 1e-3f) return false;
    const FontMetrics m = font.Metrics(b.pixelSize());
    return BlockHeight(m, b, lines.size(), s.lineSpacing) <= s.extents.y + 1e-3f;
}

}  // namespace

// A bad sequence gives one U+FFFD and skips a single byte, so decoding picks up again at the next
// valid lead byte. C3 A9 decodes as (3 << 6) | 0x29 = 0xE9, while the overlong C0 80 gives two
// U+FFFD.
std::vector<uint32_t> DecodeUtf8(const std::string& text) {
    std::vector<uint32_t> out;
    out.reserve(text.size());
    const auto* p = reinterpret_cast<const unsigned char*>(text.data());
    const size_t n = text.size();
    size_t i = 0;
    while (i < n) {
        const unsigned char c = p[i];
        int len = c < 0x80 ? 1 : (c >> 5) == 0x6 ? 2 : (c >> 4) == 0xE ? 3 : (c >> 3) == 0x1E ? 4 : 0;
        // Checking the length here keeps the continuation loop from reading past the end of a
        // cut-off string.
        if (len == 0 || i + len > n) {
            out.push_back(0xFFFD);
            ++i;
            continue;
        }
        uint32_t cp = len == 1 ? c : len == 2 ? (c & 0x1F) : len == 3 ? (c & 0x0F) : (c & 0x07);
        bool ok = true;
        for (int k = 1; k < len; ++k) {
            if ((p[i + k] & 0xC0) != 0x80) {
                ok = false;
                break;
            }
            cp = (cp << 6) | (p[i + k] & 0x3F);
        }
        // Reject overlong forms and surrogates.
        static const uint32_t minimum[5] = {0, 0, 0x80, 0x800, 0x10000};
        if (!ok || cp < minimum[len] || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) {
            out.push_back(0xFFFD);
            ++i;
            continue;
        }
        out.push_back(cp);
        i += len;
    }
    return out;
}

namespace {

TextLayoutResult LayoutOnce(Font* font, const std::vector<uint32_t>& cps, const TextSettings& s) {
    TextLayoutResult result;

    int size = std::max(1, s.fontSize);
    if (s.resizeTextForBestFit) {
        // Largest size in the range that fits; the smallest when none does.
        int lo = std::max(1, std::min(s.resizeTextMinSize, s.resizeTextMaxSize));
        int hi = std::max(lo, s.resizeTextMaxSize);
        size = lo;
        // The binary search relies on smaller sizes fitting whenever a larger one does. For 10 to
        // 40 with 22 the largest fit, it tries 25, 17, 21, 23 and 22.
        while (lo <= hi) {
            const int mid = (lo + hi) / 2;
            if (Fits(*font, cps, s, mid)) {
                size = mid;
                lo = mid + 1;
            } else {
                hi = mid - 1;
            }
        }
    }
    result.fontSizeUsed = size;

    Breaker b(*font, cps, size, s.pixelsPerUnit);
    const bool wrap = s.horizontalOverflow == HorizontalWrapMode::Wrap;
    auto lines = b.Break(wrap ? s.extents.x : INFINITY);
    const FontMetrics m = font->Metrics(b.pixelSize());
    const float ascent = b.toUnits(m.ascent);
    const float lineHeight = b.toUnits(m.lineSkip) * s.lineSpacing;

    if (s.verticalOverflow == VerticalWrapMode::Truncate && lines.size() > 1) {
        // Whole lines only, but always the first: an empty label helps nobody.
        size_t keep = 1;
        while (keep < lines.size() && BlockHeight(m, b, keep + 1, s.lineSpacing) <= s.extents.y + 1e-3f)
            ++keep;
        lines.resize(keep);
    }
    result.lineCount = static_cast<int>(lines.size());
    const float blockHeight = BlockHeight(m, b, lines.size(), s.lineSpacing);
    float widest = 0.0f;
    for (const auto& l : lines) widest = std::max(widest, l.width);
    result.size = {widest, blockHeight};

    // Relies on the numeric order of TextAnchor: MiddleRight is 5, giving column 2 and row 1.
    const int column = static_cast<int>(s.alignment) % 3;  // 0 left, 1 centre, 2 right
    const int row = static_cast<int>(s.alignment) / 3;     // 0 upper, 1 middle, 2 lower
    // y points up, so this is the block's upper edge. A block of 40 in a height of 100 starts at
    // 100, 70 or 40.
    const float top = row == 0 ? s.extents.y : row == 1 ? (s.extents.y + blockHeight) * 0.5f : blockHeight;

    for (size_t li = 0; li < lines.size(); ++li) {
        const Line& line = lines[li];
        const float baseline = top - ascent - lineHeight * static_cast<float>(li);
        // The pen starts below 0 when an overflowing line is wider than the rectangle, so a
        // centred line sticks out equally on both sides.
        float pen = column == 0   ? 0.0f
                    : column == 1 ? (s.extents.x - line.width) * 0.5f
                                  : s.extents.x - line.width;
        for (size_t i = line.begin; i < line.end; ++i) {
            const uint32_t c = cps[i];
            // Must follow the same kerning rule as Breaker::Advance, or the drawn line would
            // differ from its measured width.
            if (i > line.begin) pen += b.toUnits(font->Kerning(cps[i - 1], c, b.pixelSize()));
            const Glyph& g = font->GetGlyph(c, b.pixelSize());
            if (!g.provided && !Breaker::IsBlank(c) && c != '\t') result.missingGlyphs = true;
            // Glyphs without pixels, such as a space, get no quad but still move the pen.
            if (g.width > 0 && g.height > 0) {
                TextGlyphQuad q;
                q.codepoint = c;
                const float x0 = pen + b.toUnits(g.left);
                const float y1 = baseline + b.toUnits(g.top);
                q.rect =
                    Rect(x0, y1 - b.toUnits(static_cast<float>(g.height)),
                         b.toUnits(static_cast<float>(g.width)), b.toUnits(static_cast<float>(g.height)));
                q.atlasX = g.atlasX;
                q.atlasY = g.atlasY;
                q.atlasWidth = g.width;
                q.atlasHeight = g.height;
                result.quads.push_back(q);
            }
            pen += b.toUnits(font->Advance(c, b.pixelSize()));
        }
    }
    return result;
}

}  // namespace

TextLayoutResult LayoutText(Font* font, const std::string& text, const TextSettings& s) {
    if (!font) return {};
    const auto cps = DecodeUtf8(text);
    // Read before the layout, because fetching glyphs there is what can change it.
    const uint32_t generation = font->atlas().generation();
    TextLayoutResult result = LayoutOnce(font, cps, s);
    // The atlas filled up and was emptied part-way: the first glyphs point at stale pixels.
    if (font->atlas().generation() != generation) result = LayoutOnce(font, cps, s);
    return result;
}

// Text still breaks at '\n'. No atlas positions are kept, so the generation needs no check here.
Vector2 PreferredTextSize(Font* font, const std::string& text, int fontSize, float pixelsPerUnit,
                          float lineSpacing) {
    if (!font) return {};
    const auto cps = DecodeUtf8(text);
    Breaker b(*font, cps, std::max(1, fontSize), pixelsPerUnit);
    const auto lines = b.Break(INFINITY);
    float widest = 0.0f;
    for (const auto& l : lines) widest = std::max(widest, l.width);
    return {widest, BlockHeight(font->Metrics(b.pixelSize()), b, lines.size(), lineSpacing)};
}

}  // namespace engine
