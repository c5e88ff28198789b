/*
 * Checks text on its way from bytes to placed glyphs: UTF-8 decoding, line breaking, alignment,
 * sizing and the atlas that stores glyph coverage. LayoutText takes a font, a string and settings,
 * and returns quads that hold a glyph's place in the rectangle and its area in the font's atlas.
 * The text tests share one font, and with it one atlas, while the atlas tests build their own.
 * Many expectations on text size are ranges or margins, because they depend on the font's metrics.
 */
#include <gtest/gtest.h>

#include <string>

#include "engine/core/Log.h"
#include "engine/core/MemoryTally.h"
#include "engine/render/Texture2D.h"
#include "engine/ui/Font.h"
#include "engine/ui/GlyphAtlas.h"
#include "engine/ui/TextLayout.h"
#include "support/TestPaths.h"

using namespace engine;

namespace {

Font& UiFont() {
    // Loaded on the first call and held by the static pointer, so the returned reference stays
    // valid from test to test.
    static std::shared_ptr<Font> font = Font::Load(std::string(CIRRUS_TEST_ASSETS) + "/fonts/DejaVuSans.ttf");
    return *font;
}

TextSettings Box(float w, float h, int size = 40) {
    // Wrapping, vertical overflow and best fit stay at their defaults, so assigning a new Box to
    // existing settings also resets those.
    TextSettings s;
    s.extents = {w, h};
    s.fontSize = size;
    return s;
}

Rect Bounds(const TextLayoutResult& r) {
    // The bounds start inverted so that the first quad sets them. Without quads the size comes out
    // negative, about -2e9, so pass text that draws something.
    float x0 = 1e9f, y0 = 1e9f, x1 = -1e9f, y1 = -1e9f;
    for (const auto& q : r.quads) {
        x0 = std::min(x0, q.rect.x);
        y0 = std::min(y0, q.rect.y);
        x1 = std::max(x1, q.rect.x + q.rect.width);
        y1 = std::max(y1, q.rect.y + q.rect.height);
    }
    return {x0, y0, x1 - x0, y1 - y0};
}

// Sum of glyph coverage inside one quad's atlas area.
int Ink(const Font& font, const TextGlyphQuad& q) {
    // One byte a pixel, row after row, with the atlas width as the stride. A sum of 0 means that
    // the glyph's area is blank.
    const auto& px = font.atlas().pixels();
    int sum = 0;
    for (int y = q.atlasY; y < q.atlasY + q.atlasHeight; ++y)
        for (int x = q.atlasX; x < q.atlasX + q.atlasWidth; ++x)
            sum += px[static_cast<size_t>(y) * font.atlas().width() + x];
    return sum;
}

}  // namespace

TEST(TextLayout, TurkishAndCyrillicLabelsHaveEveryGlyph) {
    struct Case {
        const char* text;
        size_t visible;
    };
    // The visible count leaves out blanks, which get no quad: "Уровень 12" has ten characters but
    // nine quads.
    const Case cases[] = {
        {"Başla, İyi, ğüşöç", 15},
        {"Играть", 6},
        {"ÇĞİÖŞÜ çğıöşü", 12},
        {"Уровень 12", 9},
    };
    for (const auto& c : cases) {
        const auto r = LayoutText(&UiFont(), c.text, Box(2000, 200));
        EXPECT_FALSE(r.missingGlyphs) << c.text;
        ASSERT_EQ(r.quads.size(), c.visible) << c.text;
        for (const auto& q : r.quads)
            EXPECT_GT(Ink(UiFont(), q), 0) << c.text << " U+" << std::hex << q.codepoint;
    }
    // Dotted capital I and dotless small i are distinct glyphs from I and i.
    const auto dotted = LayoutText(&UiFont(), "İ", Box(200, 200));
    const auto plain = LayoutText(&UiFont(), "I", Box(200, 200));
    ASSERT_EQ(dotted.quads.size(), 1u);
    ASSERT_EQ(plain.quads.size(), 1u);
    EXPECT_GT(dotted.quads[0].rect.height, plain.quads[0].rect.height);
}

TEST(TextLayout, MissingCharacterIsReportedAndDrawnAsQuestionMark) {
    std::vector<std::string> lines;
    // The sink writes to the local vector, so it is removed before the assertions: a failing
    // ASSERT returns at once and would leave it registered.
    const int sink = Log::AddSink([&](LogLevel level, const std::string& line) {
        if (level == LogLevel::Warning) lines.push_back(line);
    });
    // The literal is split before b because a hex escape would otherwise take b in as a further
    // digit.
    const auto r = LayoutText(&UiFont(),
                              "a\xEE\x80\x81"
                              "b",
                              Box(400, 100));  // U+E001, private use
    // The same character again, which must not add a second warning.
    LayoutText(&UiFont(), "\xEE\x80\x81", Box(400, 100));
    Log::RemoveSink(sink);
    EXPECT_TRUE(r.missingGlyphs);
    // One quad each for a, the question mark and b.
    EXPECT_EQ(r.quads.size(), 3u);
    ASSERT_EQ(lines.size(), 1u) << "reported once per character";
    EXPECT_NE(lines[0].find("U+E001"), std::string::npos);
}

TEST(TextLayout, AlignmentPlacesTheBlockInTheRectangle) {
    const float W = 600, H = 200;
    for (int a = 0; a < 9; ++a) {
        TextSettings s = Box(W, H);
        // Anchors are numbered in rows from the upper left: 4 gives column 1, row 1, the centre.
        s.alignment = static_cast<TextAnchor>(a);
        const Rect b = Bounds(LayoutText(&UiFont(), "Play", s));
        const int column = a % 3, row = a / 3;
        const float cx = b.x + b.width / 2, cy = b.y + b.height / 2;
        // expectX holds what was measured and wantX the target. The column picks the left edge,
        // the centre or the right edge, whichever that alignment fixes; glyphs need not touch the
        // box exactly, hence the margin.
        const float expectX[3] = {b.x, cx, b.x + b.width};
        const float wantX[3] = {0, W / 2, W};
        EXPECT_NEAR(expectX[column], wantX[column], 6) << "anchor " << a;
        // Capitals reach close to the ascent line; the descent leaves room under them.
        const float expectY[3] = {b.y + b.height, cy, b.y};
        const float wantY[3] = {H - 4, H / 2, 0};  // the descender of y touches the bottom
        EXPECT_NEAR(expectY[row], wantY[row], 8) << "anchor " << a;
    }
}

TEST(TextLayout, WrapsAtBlanksAndBreaksOverlongWords) {
    TextSettings s = Box(300, 1000);
    const auto wrapped = LayoutText(&UiFont(), "Collect three keys to open the chest room", s);
    EXPECT_GE(wrapped.lineCount, 3);
    EXPECT_LE(wrapped.size.x, 300.0f);
    // Allows a glyph's quad to reach up to 2 units past the box, although the measured line width
    // may not.
    for (const auto& q : wrapped.quads) EXPECT_LE(q.rect.x + q.rect.width, 302.0f);

    const auto word = LayoutText(&UiFont(), "Supercalifragilistic", Box(150, 1000));
    EXPECT_GE(word.lineCount, 2);
    EXPECT_EQ(word.quads.size(), 20u) << "no letter is lost at a forced break";

    // Turns wrapping off, so the same text stays on one line and runs wider than the box.
    s.horizontalOverflow = HorizontalWrapMode::Overflow;
    const auto single = LayoutText(&UiFont(), "Collect three keys to open the chest room", s);
    EXPECT_EQ(single.lineCount, 1);
    EXPECT_GT(single.size.x, 300.0f);

    const auto breaks = LayoutText(&UiFont(), "a\nb\n\nc", Box(300, 1000));
    // The empty line between b and c counts too.
    EXPECT_EQ(breaks.lineCount, 4);
}

TEST(TextLayout, TruncatesWholeLinesButKeepsTheFirst) {
    TextSettings s = Box(1000, 100, 40);  // one 40-unit line is about 47 units tall
    const char* text = "one\ntwo\nthree";
    // Two lines take about 94 of the 100 units; a third would need about 141 and is dropped whole.
    EXPECT_EQ(LayoutText(&UiFont(), text, s).lineCount, 2);
    s.verticalOverflow = VerticalWrapMode::Overflow;
    EXPECT_EQ(LayoutText(&UiFont(), text, s).lineCount, 3);
    // The new Box also brings back truncation. Even one line is too tall for 10 units, but the
    // first is kept.
    s = Box(1000, 10, 40);
    EXPECT_EQ(LayoutText(&UiFont(), text, s).lineCount, 1);
}

TEST(TextLayout, BestFitPicksTheLargestSizeThatFits) {
    TextSettings s = Box(400, 80);
    s.resizeTextForBestFit = true;
    s.resizeTextMinSize = 10;
    s.resizeTextMaxSize = 120;
    // Without wrapping, a larger size cannot be made to fit by breaking the text into two lines.
    s.horizontalOverflow = HorizontalWrapMode::Overflow;
    const auto r = LayoutText(&UiFont(), "Level complete", s);
    // Strictly inside the range, so the size was found by fitting and is not just one of the
    // limits.
    ASSERT_GT(r.fontSizeUsed, 10);
    ASSERT_LT(r.fontSizeUsed, 120);
    EXPECT_LE(r.size.x, 400.0f);
    EXPECT_LE(r.size.y, 80.0f);
    s.resizeTextForBestFit = false;
    // One size up must overflow in width or height, which shows that the chosen size was the
    // largest.
    s.fontSize = r.fontSizeUsed + 1;
    const auto bigger = LayoutText(&UiFont(), "Level complete", s);
    EXPECT_TRUE(bigger.size.x > 400.0f || bigger.size.y > 80.0f);

    // Nothing fits: the smallest size of the range.
    s = Box(5, 5);
    s.resizeTextForBestFit = true;
    s.resizeTextMinSize = 12;
    s.resizeTextMaxSize = 60;
    // 12 is returned although it does not fit either.
    EXPECT_EQ(LayoutText(&UiFont(), "Level complete", s).fontSizeUsed, 12);
}

TEST(TextLayout, SizeInUnitsDoesNotDependOnScreenScale) {
    // The last argument is the screen scale. At 0.5 the size may differ by 4 % from the one at 1,
    // but must not come out half as large.
    const Vector2 ref = PreferredTextSize(&UiFont(), "Başla İyi", 60, 1.0f);
    for (float scale : {0.5f, 0.75f, 2.0f}) {
        const Vector2 v = PreferredTextSize(&UiFont(), "Başla İyi", 60, scale);
        EXPECT_NEAR(v.x, ref.x, ref.x * 0.04f) << scale;
        EXPECT_NEAR(v.y, ref.y, ref.y * 0.04f) << scale;
    }
}

TEST(TextLayout, DecodesUtf8AndReplacesMalformedBytes) {
    struct Case {
        std::string in;
        std::vector<uint32_t> out;
    };
    // Malformed input gives one U+FFFD for each bad byte, so the three-byte surrogate gives three.
    // A valid pair such as C5 9F decodes to (5 << 6) + 0x1F = 0x15F.
    const Case cases[] = {
        {"Aş", {'A', 0x15F}},
        {"И€😀", {0x418, 0x20AC, 0x1F600}},
        {"\xC3", {0xFFFD}},                          // truncated
        {"\xC0\xAF", {0xFFFD, 0xFFFD}},              // overlong '/'
        {"\xED\xA0\x80", {0xFFFD, 0xFFFD, 0xFFFD}},  // surrogate
        {"a\xFF"
         "b",
         {'a', 0xFFFD, 'b'}},
    };
    for (const auto& c : cases) EXPECT_EQ(DecodeUtf8(c.in), c.out) << c.in;
}

// One byte a pixel, written straight into the texture the interface draws: growing makes a
// taller texture and leaves every glyph's coverage where it was.
TEST(GlyphAtlas, GlyphsKeepTheirCoverageWhenTheAtlasGrows) {
    // 64 wide, 16 high at first, and able to grow to a height of 64.
    GlyphAtlas atlas(64, 16, 64);
    int x = 0, y = 0;
    ASSERT_TRUE(atlas.Pack(4, 3, x, y));
    // Rows are 6 bytes apart but only 4 are glyph; the two zeros that end a row are padding. Row 1
    // therefore starts at index 6, with 50.
    const uint8_t glyph[] = {10, 20, 30, 40, 0, 0, 50, 60, 70, 80, 0, 0, 90, 100, 110, 120, 0, 0};
    atlas.BlitAlpha(x, y, 4, 3, glyph, 6);
    const uint64_t before = atlas.texture()->id();
    const std::int64_t pages = MemoryTally::Now().of(MemoryKind::AtlasPages);
    // The first glyph and its gutter take 5 columns, leaving 59, so a width of 60 needs a new
    // shelf.
    ASSERT_TRUE(atlas.Pack(60, 15, x, y));  // a second shelf: grows to 32 rows
    ASSERT_EQ(atlas.height(), 32);
    EXPECT_NE(atlas.texture()->id(), before) << "a taller texture";
    EXPECT_EQ(atlas.texture()->format(), TextureFormat::Alpha8);
    EXPECT_EQ(atlas.texture()->height(), 32);
    ASSERT_EQ(atlas.pixels().size(), 64u * 32u);
    // The net growth is 1024 bytes, so the smaller page must no longer be counted.
    EXPECT_EQ(MemoryTally::Now().of(MemoryKind::AtlasPages) - pages, 64 * 32 - 64 * 16);
    // The glyph was placed at (0, 0), so its pixels are at row × 64 + col. x and y cannot be used
    // here, as the second Pack has overwritten them.
    for (int row = 0; row < 3; ++row)
        for (int col = 0; col < 4; ++col)
            EXPECT_EQ(atlas.pixels()[static_cast<size_t>(row) * 64 + col], glyph[row * 6 + col])
                << row << "," << col;
    EXPECT_EQ(atlas.pixels()[64 * 20 + 10], 0) << "new rows start empty";
    EXPECT_FLOAT_EQ(atlas.texture()->GetPixel(1, 0).a, 20 / 255.0f) << "sampled as white with the coverage";
    EXPECT_FLOAT_EQ(atlas.texture()->GetPixel(1, 0).r, 1.0f);
}

TEST(GlyphAtlas, GrowsThenReportsFull) {
    GlyphAtlas atlas(64, 16, 64);
    int x = 0, y = 0;
    ASSERT_TRUE(atlas.Pack(30, 15, x, y));
    EXPECT_EQ(x, 0);
    ASSERT_TRUE(atlas.Pack(30, 15, x, y));
    EXPECT_EQ(x, 31);                       // one pixel gutter
    // 61 of 64 columns are taken, so this one starts a shelf at row 15 + 1 = 16 and needs rows up
    // to 31.
    ASSERT_TRUE(atlas.Pack(30, 15, x, y));  // second shelf: grows to 32 high
    EXPECT_EQ(y, 16);
    EXPECT_EQ(atlas.height(), 32);
    ASSERT_TRUE(atlas.Pack(63, 20, x, y));  // third shelf at 32: grows to 64
    EXPECT_EQ(atlas.height(), 64);
    // The third shelf has no columns left, and a fourth would start at row 53 and end at 73, over
    // the limit of 64.
    EXPECT_FALSE(atlas.Pack(10, 20, x, y));
    EXPECT_FALSE(atlas.Pack(65, 1, x, y)) << "wider than the atlas";
    const uint32_t generation = atlas.generation();
    atlas.Clear();
    // Clearing makes stored glyph areas stale, and the changed generation lets their holder
    // notice.
    EXPECT_NE(atlas.generation(), generation);
    EXPECT_TRUE(atlas.Pack(10, 10, x, y));
    EXPECT_EQ(y, 0);
}
