/*
 * Checks the layout arithmetic without a scene, over tables of inputs and known results.
 * ComputeRectLayout turns a parent rectangle and anchor settings into a pivot position, measured
 * from the parent's pivot, and a rectangle, measured from the child's own pivot. CanvasScaleFactor
 * turns a screen size, a reference size and a match weight into a scale.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "engine/ui/RectLayout.h"

using namespace engine;

namespace {
void ExpectRect(const Rect& a, const Rect& b, const char* what) {
    EXPECT_NEAR(a.x, b.x, 1e-3f) << what;
    EXPECT_NEAR(a.y, b.y, 1e-3f) << what;
    EXPECT_NEAR(a.width, b.width, 1e-3f) << what;
    EXPECT_NEAR(a.height, b.height, 1e-3f) << what;
}
}  // namespace

TEST(RectLayout, AnchorsPivotAndSizeOnKnownValues) {
    const Rect canvas(-540, -960, 1080, 1920);  // reference canvas, pivot at its centre
    struct Case {
        const char* what;
        RectLayoutInput in;
        Vector2 pivotPosition;
        Rect rect;
    };
    // For the top-right button the anchor is (540, 960), and the offset (-20, -30) gives (520,
    // 930). Its pivot is its own upper-right corner, so the rectangle starts at (-200, -100).
    const Case cases[] = {
        {"centred square",
         {{0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {100, 100}},
         {0, 0},
         {-50, -50, 100, 100}},
        {"top-right button",
         {{1, 1}, {1, 1}, {1, 1}, {-20, -30}, {200, 100}},
         {520, 930},
         {-200, -100, 200, 100}},
        {"full stretch", {{0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {0, 0}}, {0, 0}, {-540, -960, 1080, 1920}},
        {"top bar with margins",
         {{0, 1}, {1, 1}, {0.5f, 1}, {0, -10}, {-40, 150}},
         {0, 950},
         {-520, -150, 1040, 150}},
        {"lower-left pivot", {{0, 0}, {0, 0}, {0, 0}, {10, 20}, {300, 80}}, {-530, -940}, {0, 0, 300, 80}},
        {"stretch with off-centre pivot",
         {{0.25f, 0}, {0.75f, 0.5f}, {0, 0}, {0, 0}, {0, 0}},
         {-270, -960},
         {0, 0, 540, 960}},
    };
    for (const auto& c : cases) {
        const RectLayoutResult r = ComputeRectLayout(canvas, c.in);
        EXPECT_NEAR(r.pivotPosition.x, c.pivotPosition.x, 1e-3f) << c.what;
        EXPECT_NEAR(r.pivotPosition.y, c.pivotPosition.y, 1e-3f) << c.what;
        ExpectRect(r.rect, c.rect, c.what);
    }
}

TEST(RectLayout, ChildOfAnOffCentrePivotParent) {
    // A parent whose pivot is its lower-left corner: its rectangle starts at (0, 0).
    const Rect parent(0, 0, 400, 200);
    // Half of 400×200 is (200, 100). Treating the parent's pivot as its centre would give (0, 0)
    // instead.
    RectLayoutInput in;
    in.anchorMin = in.anchorMax = {0.5f, 0.5f};
    in.sizeDelta = {40, 40};
    const auto r = ComputeRectLayout(parent, in);
    EXPECT_EQ(r.pivotPosition, Vector2(200, 100));
}

TEST(RectLayout, CanvasScaleFromTheReferenceResolution) {
    const Vector2 ref{1080, 1920};
    struct Case {
        Vector2 screen;
        float match;
        float scale;
    };
    // A match of 0 uses the width ratio, 1 the height ratio, and 0.5 their geometric mean.
    // Landscape gives 1920/1080 × 1080/1920 = 1, hence scale 1; an empty screen falls back to 1
    // rather than 0.
    const Case cases[] = {
        {{1080, 1920}, 0.0f, 1.0f},
        {{1080, 1920}, 1.0f, 1.0f},
        {{540, 960}, 0.5f, 0.5f},
        {{1440, 2560}, 0.5f, 4.0f / 3.0f},
        {{1080, 2340}, 0.0f, 1.0f},
        {{1080, 2340}, 1.0f, 2340.0f / 1920.0f},
        {{1080, 2340}, 0.5f, std::sqrt(2340.0f / 1920.0f)},
        {{1920, 1080}, 0.5f, 1.0f},  // landscape: twice as wide, half as tall
        {{0, 0}, 0.5f, 1.0f},        // minimised window
    };
    for (const auto& c : cases)
        EXPECT_NEAR(CanvasScaleFactor(c.screen, ref, c.match), c.scale, 1e-4f)
            << c.screen << " match " << c.match;
}
