#include <gtest/gtest.h>

#include "UiTestScene.h"
#include "engine/scene/Transform.h"

using namespace engine;
using engine::test::UiTestScene;

namespace {
void ExpectCorner(Vector3 got, Vector2 want, const std::string& what) {
    EXPECT_NEAR(got.x, want.x, 0.05f) << what;
    EXPECT_NEAR(got.y, want.y, 0.05f) << what;
}
}  // namespace

TEST(UiLayout, AnchoredRectanglesLandOnTheSamePlaceOnEveryScreen) {
    // A 200×100 button 20 units in from the top-right corner, and a bar across the bottom.
    struct Screen { int w, h; float scale; };
    const Screen screens[] = {{1080, 1920, 1.0f}, {540, 960, 0.5f}, {1440, 2560, 4.0f / 3.0f},
                              {1080, 2340, std::sqrt(2340.0f / 1920.0f)}};
    for (const auto& s : screens) {
        UiTestScene ui(s.w, s.h);
        auto* button = ui.Add(ui.root, "Button", {{1, 1}, {1, 1}, {1, 1}, {-20, -20}, {200, 100}});
        auto* bar = ui.Add(ui.root, "Bar", {{0, 0}, {1, 0}, {0.5f, 0}, {0, 0}, {0, 150}});
        ui.Layout();
        const std::string what = std::to_string(s.w) + "x" + std::to_string(s.h);
        EXPECT_NEAR(ui.canvas->scaleFactor(), s.scale, 1e-4f) << what;
        const auto b = button->GetComponent<RectTransform>()->GetWorldCorners();
        ExpectCorner(b[2], {s.w - 20 * s.scale, s.h - 20 * s.scale}, what + " button upper right");
        ExpectCorner(b[0], {s.w - 220 * s.scale, s.h - 120 * s.scale}, what + " button lower left");
        const auto r = bar->GetComponent<RectTransform>()->GetWorldCorners();
        ExpectCorner(r[0], {0, 0}, what + " bar lower left");
        ExpectCorner(r[2], {static_cast<float>(s.w), 150 * s.scale}, what + " bar upper right");
    }
}

TEST(UiLayout, ResizingTheScreenKeepsAnchoredPositions) {
    UiTestScene ui(1080, 1920);
    auto* panel = ui.Add(ui.root, "Panel", {{0, 1}, {1, 1}, {0.5f, 1}, {0, -100}, {-40, 300}});
    auto* badge = ui.Add(panel, "Badge", {{1, 0}, {1, 0}, {0.5f, 0.5f}, {-30, 30}, {40, 40}});
    ui.Layout();
    ui.Resize(1080, 2400);  // taller phone: the panel's top edge moves up with the screen
    const auto* rt = badge->GetComponent<RectTransform>();
    EXPECT_EQ(rt->anchoredPosition(), Vector2(-30, 30));
    const float s = ui.canvas->scaleFactor();
    const auto c = rt->GetWorldCorners();
    // Badge centre: panel's lower-right corner (20 in from the right, 400 below the top) + (-30, 30).
    EXPECT_NEAR((c[0].x + c[2].x) / 2, 1080 - (20 + 30) * s, 0.05f);
    EXPECT_NEAR((c[0].y + c[2].y) / 2, 2400 - (400 - 30) * s, 0.05f);
}

TEST(UiLayout, TransformMovesShowInAnchoredPositionAndSettersKeepIt) {
    UiTestScene ui;
    auto* go = ui.Add(ui.root, "Box", {{0, 0}, {0, 0}, {0, 0}, {50, 60}, {100, 40}});
    ui.Layout();
    auto* rt = go->GetComponent<RectTransform>();
    // An animation slides the box by moving its Transform.
    Vector3 p = go->transform()->localPosition();
    go->transform()->localPosition({p.x + 25, p.y, p.z});
    EXPECT_EQ(rt->anchoredPosition(), Vector2(75, 60));
    ui.Layout();
    EXPECT_EQ(rt->anchoredPosition(), Vector2(75, 60)) << "layout must not undo the move";

    // Moving the anchors keeps the anchored position relative to the new anchors.
    rt->anchorMin({1, 1});
    rt->anchorMax({1, 1});
    EXPECT_EQ(rt->anchoredPosition(), Vector2(75, 60));
    EXPECT_NEAR(go->transform()->localPosition().x, 540 + 75, 1e-3f);

    // Offsets: stretching between anchors with margins.
    rt->anchorMin({0, 0});
    rt->anchorMax({1, 1});
    rt->offsetMin({10, 20});
    rt->offsetMax({-30, -40});
    const Rect r = rt->rect();
    EXPECT_NEAR(r.width, 1080 - 40, 1e-3f);
    EXPECT_NEAR(r.height, 1920 - 60, 1e-3f);
    EXPECT_NEAR(rt->offsetMin().x, 10, 1e-3f);
    EXPECT_NEAR(rt->offsetMax().y, -40, 1e-3f);
    const auto c = rt->GetWorldCorners();
    ExpectCorner(c[0], {10, 20}, "stretched lower left");
    ExpectCorner(c[2], {1050, 1880}, "stretched upper right");
}

TEST(UiLayout, ScaleAndNegativeScaleOfTheTransformApplyAroundThePivot) {
    UiTestScene ui;
    auto* go = ui.AddBox(ui.root, "Shot", {200, 100});
    ui.Layout();
    go->transform()->localScale({1, -1, 1});  // a screenshot shown upside down
    const auto c = go->GetComponent<RectTransform>()->GetWorldCorners();
    ExpectCorner(c[0], {440, 1010}, "lower-left corner flipped to the top");
    go->transform()->localScale({2, 2, 1});
    const auto d = go->GetComponent<RectTransform>()->GetWorldCorners();
    ExpectCorner(d[2], {740, 1060}, "scaled about the centre");
}
