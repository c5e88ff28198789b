/*
 * Checks where rectangles end up on screen once a canvas has scaled and laid them out. A test adds
 * objects to a scene with anchors, pivot, position and size in canvas units, runs Layout, then
 * reads anchored positions in units or world corners in screen pixels. Corner 0 is the lower left
 * and corner 2 the upper right, with y pointing up. Later steps change the same scene, so their
 * order matters: a Layout call comes between a change to a group and its check, while several
 * RectTransform values are read without one.
 */
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "UiTestScene.h"
#include "engine/anim/Animation.h"
#include "engine/anim/AnimationClip.h"
#include "engine/scene/Transform.h"
#include "engine/ui/LayoutGroup.h"
#include "engine/ui/Text.h"

using namespace engine;
using engine::test::UiTestScene;

namespace {
// Compares x and y within 0.05 and leaves z out. The text names the case, since one test may check
// several screens.
void ExpectCorner(Vector3 got, Vector2 want, const std::string& what) {
    EXPECT_NEAR(got.x, want.x, 0.05f) << what;
    EXPECT_NEAR(got.y, want.y, 0.05f) << what;
}
}  // namespace

TEST(UiLayout, AnchoredRectanglesLandOnTheSamePlaceOnEveryScreen) {
    // A 200×100 button 20 units in from the top-right corner, and a bar across the bottom.
    struct Screen {
        int w, h;
        float scale;
    };
    // The last screen has the reference width but 1.219 times its height. The scale is the
    // geometric mean of the two ratios, sqrt(1 × 1.219), about 1.104.
    const Screen screens[] = {{1080, 1920, 1.0f},
                              {540, 960, 0.5f},
                              {1440, 2560, 4.0f / 3.0f},
                              {1080, 2340, std::sqrt(2340.0f / 1920.0f)}};
    for (const auto& s : screens) {
        UiTestScene ui(s.w, s.h);
        // With anchors and pivot at (1, 1), the offset (-20, -20) places the button's own
        // upper-right corner. At 540×960 the scale is 0.5, so that corner lands at (530, 950) and
        // the opposite one at (430, 900).
        auto* button = ui.Add(ui.root, "Button", {{1, 1}, {1, 1}, {1, 1}, {-20, -20}, {200, 100}});
        // Anchors spread over the full width and a width delta of 0 make the bar as wide as the
        // screen; its height of 150 is still scaled.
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
    // Stretched across the top and 40 units narrower than the canvas, so 20 are free on either
    // side. It starts 100 below the top edge and is 300 tall, which puts its bottom edge 400 below
    // the top.
    auto* panel = ui.Add(ui.root, "Panel", {{0, 1}, {1, 1}, {0.5f, 1}, {0, -100}, {-40, 300}});
    auto* badge = ui.Add(panel, "Badge", {{1, 0}, {1, 0}, {0.5f, 0.5f}, {-30, 30}, {40, 40}});
    ui.Layout();
    ui.Resize(1080, 2400);  // taller phone: the panel's top edge moves up with the screen
    const auto* rt = badge->GetComponent<RectTransform>();
    EXPECT_EQ(rt->anchoredPosition(), Vector2(-30, 30));
    // Read after the resize, because the scale has changed: sqrt(2400 / 1920) is about 1.118,
    // which puts the badge's centre near (1024, 1986).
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
    // Anchor (0, 0) lies at (-540, -960) from the parent's pivot, so the box starts at local x
    // -490. Adding 25 gives -465, which reads back as anchored x 75 before another layout has run.
    go->transform()->localPosition({p.x + 25, p.y, p.z});
    EXPECT_EQ(rt->anchoredPosition(), Vector2(75, 60));
    ui.Layout();
    EXPECT_EQ(rt->anchoredPosition(), Vector2(75, 60)) << "layout must not undo the move";

    // A clip keying the field itself (as the animation binder writes it) moves the box too.
    rt->_anchoredPosition.y = 90;  // as an animation clip writes it
    // The write above goes round the setter, so OnValidate follows it to make the RectTransform
    // take up the new value. The Transform is checked after the next Layout.
    rt->OnValidate();
    EXPECT_EQ(rt->anchoredPosition(), Vector2(75, 90));
    ui.Layout();
    EXPECT_NEAR(go->transform()->localPosition().y, -960 + 90, 1e-3f);
    // Back to y 60, so that the anchor checks below start from (75, 60).
    rt->_anchoredPosition.y = 60;
    rt->OnValidate();
    ui.Layout();

    // Moving the anchors keeps the anchored position relative to the new anchors.
    rt->anchorMin({1, 1});
    // No Layout follows, so the setters themselves must move the Transform. The anchor is now the
    // upper-right corner, 540 right of the centre, and local x becomes 615.
    rt->anchorMax({1, 1});
    EXPECT_EQ(rt->anchoredPosition(), Vector2(75, 60));
    EXPECT_NEAR(go->transform()->localPosition().x, 540 + 75, 1e-3f);

    // Offsets: stretching between anchors with margins.
    rt->anchorMin({0, 0});
    rt->anchorMax({1, 1});
    // Offsets run from the anchors to the rectangle's corners. Margins of 10 left and 30 right
    // leave 1040 of 1080 units; 20 below and 40 above leave 1860 of 1920.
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
    // A corner keeps its index through the flip: (-100, -50) from the pivot becomes (-100, 50),
    // which is (440, 1010) with the centre at (540, 960).
    go->transform()->localScale({1, -1, 1});  // a screenshot shown upside down
    const auto c = go->GetComponent<RectTransform>()->GetWorldCorners();
    ExpectCorner(c[0], {440, 1010}, "lower-left corner flipped to the top");
    // The upper-right corner is (100, 50) from the pivot, doubled to (200, 100).
    go->transform()->localScale({2, 2, 1});
    const auto d = go->GetComponent<RectTransform>()->GetWorldCorners();
    ExpectCorner(d[2], {740, 1060}, "scaled about the centre");
}

TEST(UiLayout, GroupsArrangeActiveChildrenInGridsAndRows) {
    UiTestScene ui;
    auto* page = ui.AddBox(ui.root, "Page", {1000, 1000});
    auto* grid = page->AddComponent<GridLayoutGroup>();
    grid->cellSize = {200, 200};
    grid->spacing = 20;
    grid->constraintCount = 3;
    std::vector<GameObject*> cells;
    // The children are 10×10, so the width of 200 checked below comes from the group's cellSize.
    for (int i = 0; i < 9; ++i) cells.push_back(ui.AddBox(page, "Skin" + std::to_string(i), {10, 10}));
    ui.Layout();
    struct Want {
        int cell;
        Vector2 centre;
    };
    // Centres are measured from the middle of the page. Columns are 200 + 20 = 220 apart and rows
    // run downwards, so cell 5 is row 1, column 2: (220, 0).
    for (const Want w : {Want{0, {-220, 220}}, Want{4, {0, 0}}, Want{5, {220, 0}}, Want{8, {220, -220}}}) {
        const auto* rt = cells[w.cell]->GetComponent<RectTransform>();
        EXPECT_EQ(rt->anchoredPosition(), w.centre) << "cell " << w.cell;
        EXPECT_EQ(rt->rect().width, 200.0f);
    }
    grid->childAlignment = TextAnchor::UpperLeft;
    cells[0]->SetActive(false);  // the rest move up one place
    ui.Layout();
    // The page's upper-left corner is (-500, 500); half a cell inwards gives (-400, 400).
    EXPECT_EQ(cells[1]->GetComponent<RectTransform>()->anchoredPosition(), Vector2(-400, 400));

    // Progress dots: a centred row that closes up when a dot is hidden.
    auto* row = ui.AddBox(ui.root, "Dots", {600, 40}, {0, -600});
    auto* dots = row->AddComponent<HorizontalLayoutGroup>();
    dots->spacing = 10;
    std::vector<GameObject*> dot;
    for (int i = 0; i < 5; ++i) dot.push_back(ui.AddBox(row, "Dot", {30, 30}));
    ui.Layout();
    // Five dots and four gaps take 5 × 30 + 4 × 10 = 190 units, so the first centre is -95 + 15 =
    // -80. With four dots the row takes 150 and the first centre is -60.
    EXPECT_EQ(dot[0]->GetComponent<RectTransform>()->anchoredPosition(), Vector2(-80, 0));
    EXPECT_EQ(dot[4]->GetComponent<RectTransform>()->anchoredPosition(), Vector2(80, 0));
    dot[2]->SetActive(false);
    ui.Layout();
    EXPECT_EQ(dot[0]->GetComponent<RectTransform>()->anchoredPosition(), Vector2(-60, 0));

    // A coin counter: icon and number side by side, the number as wide as its text.
    auto* counter = ui.AddBox(ui.root, "Coins", {600, 80}, {0, 800});
    auto* h = counter->AddComponent<HorizontalLayoutGroup>();
    h->fitTextWidth = true;
    h->childAlignment = TextAnchor::MiddleLeft;
    ui.AddBox(counter, "Icon", {80, 80});
    auto* number = ui.AddBox(counter, "Number", {10, 80})->AddComponent<Text>();
    number->text("12345");
    number->fontSize = 60;
    ui.Layout();
    const Rect nr = number->GetComponent<RectTransform>()->rect();
    EXPECT_NEAR(nr.width, number->preferredWidth(), 1e-3f);
    // From the left edge at -300, past the icon's 80 units, to half the number's width.
    EXPECT_NEAR(number->GetComponent<RectTransform>()->anchoredPosition().x, -300 + 80 + nr.width / 2, 1e-3f);
}

TEST(UiLayout, MenuClipsSlideAndFadeInterfaceObjects) {
    UiTestScene ui;
    // The pivot is on the bottom edge and the anchor at the bottom of the screen, so at scale 1
    // the lower corner's world y equals anchoredPosition.y.
    auto* panel = ui.Add(ui.root, "Panel", {{0.5f, 0}, {0.5f, 0}, {0.5f, 0}, {0, -400}, {600, 400}});
    Image* image = panel->AddComponent<Image>();
    std::string error;
    auto clip = AnimationClip::FromJson(nlohmann::json::parse(R"({ "name": "Menu_03", "curves": [
        { "path": "", "property": "RectTransform.anchoredPosition.y", "keys": [[0, -400], [0.5, 100]] },
        { "path": "", "property": "Image.color.a", "keys": [[0, 0], [0.5, 1]] },
        { "path": "", "property": "Image.fillAmount", "keys": [[0, 0], [0.5, 1]] } ] })"),
                                        "test", error);
    ASSERT_TRUE(clip) << error;
    auto* player = panel->AddComponent<Animation>();
    player->playAutomatically = false;
    player->AddClip(clip);
    // 0.25 is halfway between the keys at 0 and 0.5: y = -400 + 0.5 × 500 = -150, with alpha and
    // fill at 0.5.
    ASSERT_TRUE(player->SampleAt("Menu_03", 0.25f));
    ui.Layout();
    auto* rt = panel->GetComponent<RectTransform>();
    EXPECT_NEAR(rt->anchoredPosition().y, -150, 1e-3f);
    EXPECT_NEAR(rt->GetWorldCorners()[0].y, -150, 1e-3f) << "the rectangle moved with the clip";
    EXPECT_NEAR(image->drawColor().a, 0.5f, 1e-4f);
    EXPECT_NEAR(image->fillAmount(), 0.5f, 1e-4f);
    ASSERT_TRUE(player->GoToEnd("Menu_03"));
    ui.Layout();
    EXPECT_NEAR(rt->GetWorldCorners()[0].y, 100, 1e-3f);
}
