#include <gtest/gtest.h>

#include <cmath>
#include <numbers>
#include <string>
#include <utility>

#include "engine/render/Texture2D.h"
#include "engine/ui/Sprite.h"
#include "engine/ui/UiSprites.h"
#include "icongen/Icons.h"
#include "icongen/Picture.h"
#include "icongen/Shape.h"
#include "support/TestPaths.h"

using namespace icongen;

namespace {

struct CoverageCase {
    const char* what;
    Shape shape;
    int x, y;
    float expected;
};

// Coverage of single pixels where the answer is known: on the edge of a large circle
// half, a box edge a quarter of the way in a quarter, a corner a sixteenth.
TEST(IconRaster, PixelCoverageMatchesTheAreaInside) {
    const Shape circle = Circle({32.5f, 32.5f}, 20);
    const Shape box = Box({16, 16}, {10.25f, 10.25f});
    const CoverageCase cases[] = {
        {"circle centre", circle, 32, 32, 1.0f},
        {"circle right edge", circle, 52, 32, 0.5f},
        {"circle top edge", circle, 32, 12, 0.5f},
        {"far outside", circle, 60, 60, 0.0f},
        {"box edge, quarter in", box, 26, 16, 0.25f},
        {"box edge, three quarters in", Box({16.5f, 16}, {10.25f, 10.25f}), 6, 16, 0.75f},
        {"box corner", box, 26, 26, 0.0625f},
    };
    for (const auto& c : cases) {
        const Picture p = Rasterize(c.shape, 64, 64);
        EXPECT_NEAR(p.Alpha(c.x, c.y), c.expected, 0.02f) << c.what;
    }
}

TEST(IconRaster, TotalCoverageIsTheShapesArea) {
    const float r = 20.3f;
    const Picture p = Rasterize(Circle({31.7f, 32.2f}, r), 64, 64);
    double sum = 0;
    for (float a : p.alpha) sum += a;
    EXPECT_NEAR(sum, std::numbers::pi * r * r, std::numbers::pi * r * r * 0.002);
    // A scale of 2 draws the same circle twice as large.
    const Picture big = Rasterize(Circle({16, 16}, 10), 64, 64, 2.0f);
    sum = 0;
    for (float a : big.alpha) sum += a;
    EXPECT_NEAR(sum, std::numbers::pi * 400, 4.0);
}

// Filtering at the edge of a shaded button must not pull in white from the clear pixels
// around it: those take the brightness of the shape next to them, and stay clear.
TEST(IconRaster, ClearPixelsNextToAShadedShapeTakeItsBrightness) {
    Picture p = Rasterize(Box({8, 8}, {4, 4}), 16, 16, 1.0f, [](Vec) { return 0.5f; });
    BleedLight(p, 2);
    EXPECT_NEAR(p.Light(8, 8), 0.5f, 1e-6f) << "inside";
    EXPECT_NEAR(p.Light(3, 8), 0.5f, 1e-6f) << "one pixel out";
    EXPECT_NEAR(p.Light(2, 8), 0.5f, 1e-6f) << "two pixels out";
    EXPECT_FLOAT_EQ(p.Light(0, 8), 1.0f) << "beyond the bleed";
    EXPECT_FLOAT_EQ(p.Alpha(3, 8), 0.0f) << "coverage unchanged";
}

// Centring measures the drawn part to a fraction of a pixel, and an empty picture has none.
TEST(IconRaster, DrawnExtentFollowsEdgesInsidePixels) {
    const Extent e = DrawnExtent(Rasterize(Box({20, 30}, {10.25f, 6.5f}), 64, 64));
    EXPECT_NEAR(e.x0, 9.75f, 0.01f);
    EXPECT_NEAR(e.x1, 30.25f, 0.01f);
    EXPECT_NEAR(e.y0, 23.5f, 0.01f);
    EXPECT_NEAR(e.y1, 36.5f, 0.01f);
    const Extent none = DrawnExtent(Picture(16, 16));
    EXPECT_LE(none.x1, none.x0);
}

TEST(IconShapes, DistancesOfPrimitivesAndCombinations) {
    const std::vector<Vec> square{{0, 0}, {10, 0}, {10, 10}, {0, 10}};
    const std::vector<Vec> reversed(square.rbegin(), square.rend());
    struct Case {
        const char* what;
        Shape shape;
        Vec p;
        float distance;
    } cases[] = {
        {"polygon inside", Polygon(square), {5, 3}, -3},
        {"polygon other winding", Polygon(reversed), {5, 3}, -3},
        {"polygon outside a corner", Polygon(square), {13, 14}, 5},
        {"polygon without area is nowhere", Polygon({{0, 0}, {4, 4}}), {2, 2}, 1e9f},
        {"rounded box corner", Box({0, 0}, {10, 10}, 4), {10, 10}, 4 * std::numbers::sqrt2_v<float> - 4},
        {"capsule side", Capsule({0, 0}, {10, 0}, 4), {5, 5}, 3},
        {"capsule end", Capsule({0, 0}, {10, 0}, 4), {13, 4}, 3},
        // An arc from 0 (right) sweeping 90 degrees clockwise reaches straight down.
        {"arc on its line", Arc({0, 0}, 10, 0, 90, 2), {0, 10}, -1},
        {"arc in its gap, nearest end",
         Arc({0, 0}, 10, 0, 90, 2),
         {0, -10},
         10 * std::numbers::sqrt2_v<float> - 1},
        {"subtract: in the hole", Subtract(Circle({0, 0}, 10), Circle({0, 0}, 4)), {1, 0}, 3},
        {"inner outline: inside the stroke", InnerOutline(Circle({0, 0}, 10), 3), {8.5f, 0}, -1.5f},
        {"inner outline: in the middle", InnerOutline(Circle({0, 0}, 10), 3), {0, 0}, 7},
        {"turned a quarter clockwise", Turn(Capsule({0, 0}, {10, 0}, 2), {0, 0}, 90), {0, 10}, -1},
        {"mirrored", MirrorX(Circle({2, 0}, 1), 0), {-2, 0}, -1},
    };
    for (const auto& c : cases) EXPECT_NEAR(c.shape(c.p), c.distance, 1e-3f) << c.what;
}

TEST(IconShapes, EllipseEdgeAndSqueezedShapesStayInPlace) {
    const Shape e = Ellipse({0, 0}, {30, 10});
    EXPECT_NEAR(e({30, 0}), 0, 1e-3f);
    EXPECT_NEAR(e({0, -10}), 0, 1e-3f);
    EXPECT_NEAR(e({0, 0}), -10, 1e-3f);
    EXPECT_LT(e({29, 0}), 0);
    EXPECT_GT(e({0, 11}), 0);
    // A circle squeezed to a third keeps its height and edge points.
    const Shape s = SqueezeX(Circle({50, 0}, 30), 50, 1.0f / 3);
    EXPECT_NEAR(s({60, 0}), 0, 1e-3f);
    EXPECT_NEAR(s({50, 30}), 0, 1e-3f);
    EXPECT_GT(s({62, 0}), 0);
}

// Every committed icon is what its recipe draws (run scripts/icons after changing one),
// and glyphs keep their margin so they sit evenly in buttons.
TEST(IconFiles, CommittedPicturesMatchTheirRecipes) {
    const std::string dir = std::string(CIRRUS_TEST_ASSETS) + "/ui/icons/";
    for (const Icon& icon : AllIcons()) {
        Picture committed;
        ASSERT_TRUE(ReadPng(dir + icon.name + ".png", committed)) << icon.name << ": run scripts/icons";
        const Picture drawn = Draw(icon);
        ASSERT_EQ(committed.width, drawn.width) << icon.name;
        ASSERT_EQ(committed.height, drawn.height) << icon.name;
        float worst = 0;
        for (size_t i = 0; i < drawn.alpha.size(); ++i) {
            worst = std::max(worst, std::fabs(drawn.alpha[i] - committed.alpha[i]));
            worst = std::max(worst, std::fabs(drawn.light[i] - committed.light[i]) * drawn.alpha[i]);
        }
        EXPECT_LT(worst, 2.5f / 255) << icon.name << " differs from its recipe: run scripts/icons";
        if (icon.fullBleed) continue;
        const PixelBox box = CoverageBox(drawn, 0.05f);
        EXPECT_GT(box.x1, box.x0) << icon.name << " is empty";
        const int m = int((kMargin - 1) * icon.pixelScale);
        EXPECT_TRUE(box.x0 >= m && box.y0 >= m && box.x1 <= drawn.width - m && box.y1 <= drawn.height - m)
            << icon.name << " reaches into the margin: " << box.x0 << ".." << box.x1 << " x " << box.y0
            << ".." << box.y1;
    }
}

// A switch swaps the sprite of one Image: the part both forms share must not move.
TEST(IconFiles, OnAndOffFormsLineUp) {
    const std::pair<const char*, const char*> pairs[] = {
        {"music", "music_off"},   {"sound", "sound_off"}, {"vibrate", "vibrate_off"}, {"ad", "ad_off"},
        {"heart", "heart_empty"}, {"key", "key_empty"},   {"star", "star_empty"}};
    auto find = [](const std::string& name) {
        for (const Icon& icon : AllIcons())
            if (icon.name == name) return Draw(icon);
        ADD_FAILURE() << "no icon " << name;
        return Picture(1, 1);
    };
    // The shift of the "off" form that best matches the "on" form must be none.
    auto overlap = [](const Picture& a, const Picture& b, int dx, int dy) {
        int n = 0;
        for (int y = 0; y < a.height; ++y)
            for (int x = 0; x < a.width; ++x) {
                const int bx = x + dx, by = y + dy;
                if (bx < 0 || by < 0 || bx >= b.width || by >= b.height) continue;
                n += a.Alpha(x, y) > 0.99f && b.Alpha(bx, by) > 0.99f;
            }
        return n;
    };
    for (const auto& [on, off] : pairs) {
        const Picture a = find(on), b = find(off);
        ASSERT_EQ(a.width, b.width) << on;
        int bestX = 0, bestY = 0, best = overlap(a, b, 0, 0);
        for (int dy = -6; dy <= 6; ++dy)
            for (int dx = -6; dx <= 6; ++dx)
                if (const int n = overlap(a, b, dx, dy); n > best) best = n, bestX = dx, bestY = dy;
        EXPECT_TRUE(bestX == 0 && bestY == 0)
            << on << " / " << off << " line up best shifted by " << bestX << ", " << bestY;
    }
}

// The interface finds icons by name and gets an upright picture of the right size.
TEST(IconFiles, IconsLoadAsInterfaceSprites) {
    struct Case {
        const char* name;
        int width, height;
    } cases[] = {{"ui/icons/heart", 128, 128},
                 {"ui/icons/pill", 256, 128},
                 {"ui/icons/coin_5", 128, 128},
                 {"ui/icons/star", 256, 256}};
    for (const auto& c : cases) {
        auto sprite = engine::UiSprites::Make(c.name);
        ASSERT_TRUE(sprite) << c.name;
        ASSERT_TRUE(sprite->texture) << c.name;
        EXPECT_EQ(sprite->size.x, c.width) << c.name;
        EXPECT_EQ(sprite->size.y, c.height) << c.name;
    }
    // Texture rows run bottom up: the heart's point is near the bottom row, its notch on top.
    // The file is kept and decoded only when the pixels are wanted (a draw, here a read).
    auto heart = engine::UiSprites::Make("ui/icons/heart");
    auto* texture = static_cast<engine::Texture2D*>(heart->texture.get());
    EXPECT_FALSE(texture->pixelsInMemory()) << "nothing decoded before it is shown";
    EXPECT_GT(texture->GetPixel(64, 20).a, 0.9f);
    EXPECT_LT(texture->GetPixel(64, 127 - 22).a, 0.1f);
    EXPECT_GT(texture->GetPixel(40, 127 - 30).a, 0.9f);
}

}  // namespace
