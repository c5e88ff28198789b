/*
 * Checks UI geometry at two levels: the quads that single graphics and fills produce, and the
 * batched vertex list built from a whole scene. Two helpers reduce a mesh to its total area and to
 * whether it covers a point, so the fill tests do not depend on how a shape is cut into quads. The
 * draw list tests set up a small scene, call Build, and then follow each batch from its first
 * vertex, with four vertices to a quad. The list is a snapshot, so a changed scene has to be built
 * again before it is read.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "UiTestScene.h"
#include "engine/scene/Transform.h"
#include "engine/ui/Font.h"
#include "engine/ui/RectMask2D.h"
#include "engine/ui/Shadow.h"
#include "engine/ui/Sprite.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiDrawList.h"

using namespace engine;
using engine::test::UiTestScene;

namespace {

// Splits each quad along its 0-2 diagonal and adds both triangles. Overlapping quads are counted
// twice, so a matching total speaks against overlaps as well as gaps.
float Area(const UiMesh& mesh) {
    auto tri = [](Vector2 a, Vector2 b, Vector2 c) {
        // Half the cross product of two sides; the absolute value makes winding irrelevant. For
        // (0,0), (4,0), (4,2) it is (4*2 - 4*0) / 2 = 4.
        return std::fabs((b.x - a.x) * (c.y - a.y) - (c.x - a.x) * (b.y - a.y)) * 0.5f;
    };
    float sum = 0;
    for (const auto& q : mesh.quads)
        sum += tri(q.position[0], q.position[1], q.position[2]) +
               tri(q.position[0], q.position[2], q.position[3]);
    return sum;
}

// A point is covered when it lies in either triangle of any quad, using the same diagonal split as
// the area sum.
bool Covers(const UiMesh& mesh, Vector2 p) {
    auto inside = [](Vector2 a, Vector2 b, Vector2 c, Vector2 p) {
        auto cross = [](Vector2 o, Vector2 u, Vector2 v) {
            return (u.x - o.x) * (v.y - o.y) - (u.y - o.y) * (v.x - o.x);
        };
        const float d1 = cross(a, b, p), d2 = cross(b, c, p), d3 = cross(c, a, p);
        const bool neg = d1 < 0 || d2 < 0 || d3<0, pos = d1> 0 || d2 > 0 || d3 > 0;
        // Opposite signs put the point on different sides of two edges, hence outside. Zero sets
        // neither flag, so a point on an edge counts as inside, and either winding works.
        return !(neg && pos);
    };
    for (const auto& q : mesh.quads)
        if (inside(q.position[0], q.position[1], q.position[2], p) ||
            inside(q.position[0], q.position[2], q.position[3], p))
            return true;
    return false;
}

}  // namespace

TEST(UiImageFill, FilledAreaMatchesTheAmountWhereTheSweepMeetsACorner) {
    // Linear fills are proportional everywhere; radial sweeps are by angle, so their area
    // equals the amount where the sweep's edge passes a corner or an edge's middle.
    const Rect r(-100, -50, 200, 100);
    // The number of origins differs by method: two opposite sides for linear fills, four sides or
    // corners for radial ones. The amounts must be in rising order for the growth check below.
    struct Method {
        FillMethod method;
        int origins;
        std::vector<float> amounts;
    };
    // Example for the full turn: at 0.125 the sweep has gone from an edge's middle to a corner, a
    // triangle of 100 * 50 / 2 = 2500, which is 0.125 of the 20000 total. Between such points a
    // radial area need not equal its amount, so other amounts cannot simply be added to these
    // rows.
    const Method methods[] = {
        {FillMethod::Horizontal, 2, {0.0f, 0.1f, 0.37f, 1.0f}},
        {FillMethod::Vertical, 2, {0.0f, 0.1f, 0.37f, 1.0f}},
        {FillMethod::Radial90, 4, {0.0f, 0.5f, 1.0f}},
        {FillMethod::Radial180, 4, {0.0f, 0.5f, 1.0f}},
        {FillMethod::Radial360, 4, {0.0f, 0.125f, 0.25f, 0.5f, 0.625f, 1.0f}},
    };
    for (const auto& m : methods)
        for (int origin = 0; origin < m.origins; ++origin)
            for (bool cw : {true, false}) {
                // Starts below zero so that the empty fill at amount 0 still passes the strict
                // growth check.
                float last = -1.0f;
                for (float amount : m.amounts) {
                    UiMesh mesh;
                    BuildFilledQuads(mesh, r, {0, 0, 1, 1}, m.method, origin, cw, amount, {});
                    const float area = Area(mesh);
                    // The tolerance scales with the rectangle: 20000 * 1e-4 is 2 square units.
                    EXPECT_NEAR(area, amount * 200 * 100, 200 * 100 * 1e-4f)
                        << "method " << static_cast<int>(m.method) << " origin " << origin << " cw " << cw
                        << " amount " << amount;
                    EXPECT_GT(area, last);
                    last = area;
                    for (const auto& q : mesh.quads)
                        for (int i = 0; i < 4; ++i) {  // uvs follow positions over the rectangle
                            // The rectangle starts at x = -100 and is 200 wide, so x = 50 must
                            // carry u = 150 / 200 = 0.75. A partial fill therefore cuts the
                            // picture and does not squeeze it.
                            EXPECT_NEAR(q.uv[i].x, (q.position[i].x + 100) / 200, 1e-4f);
                            EXPECT_NEAR(q.uv[i].y, (q.position[i].y + 50) / 100, 1e-4f);
                        }
                }
            }
}

TEST(UiImageFill, FillsStartAtTheirOriginAndTurnTheRightWay) {
    const Rect r(0, 0, 100, 100);
    struct Case {
        FillMethod method;
        int origin;
        bool cw;
        // One point that must be painted and one that must not. Both are kept off the sweep's
        // edges, since an edge counts as covered.
        Vector2 filled, empty;
    };
    const Case cases[] = {
        {FillMethod::Horizontal, 0, true, {10, 50}, {90, 50}},
        {FillMethod::Horizontal, 1, true, {90, 50}, {10, 50}},
        {FillMethod::Vertical, 0, true, {50, 10}, {50, 90}},
        {FillMethod::Vertical, 1, true, {50, 90}, {50, 10}},
        // A quarter of a full turn from the top, clockwise, is the upper-right quarter.
        {FillMethod::Radial360, 2, true, {80, 80}, {20, 80}},
        {FillMethod::Radial360, 2, false, {20, 80}, {80, 80}},
        {FillMethod::Radial360, 0, true, {20, 20}, {80, 20}},
        {FillMethod::Radial180, 0, true, {10, 20}, {90, 20}},
        {FillMethod::Radial90, 0, true, {20, 90}, {90, 20}},
    };
    for (const auto& c : cases) {
        UiMesh mesh;
        // Every amount is below one half, which keeps the two probe points on different sides of
        // the sweep. For the quarter sweep, 0.3 is 27 degrees: (20,90) is about 13 degrees from
        // the vertical and filled, (90,20) about 77 and empty.
        const float amount =
            c.method == FillMethod::Radial360 ? 0.25f : (c.method == FillMethod::Radial180 ? 0.4f : 0.3f);
        BuildFilledQuads(mesh, r, {0, 0, 1, 1}, c.method, c.origin, c.cw, amount, {});
        EXPECT_TRUE(Covers(mesh, c.filled)) << static_cast<int>(c.method) << "/" << c.origin << "/" << c.cw;
        EXPECT_FALSE(Covers(mesh, c.empty)) << static_cast<int>(c.method) << "/" << c.origin << "/" << c.cw;
    }
}

TEST(UiImage, SlicedKeepsCornersAndFillAmountIsClamped) {
    UiTestScene ui;
    auto sprite = std::make_shared<Sprite>();
    sprite->name = "test/Rounded";
    sprite->size = {64, 64};
    sprite->borderLeft = sprite->borderRight = sprite->borderTop = sprite->borderBottom = 16;
    // The image refers to the sprite by name, so the sprite has to be registered before the mesh
    // is built.
    Sprite::Register(sprite);
    Image* image = ui.AddImage(ui.root, "Panel", {400, 100});
    image->spriteName("test/Rounded");
    image->type = ImageType::Sliced;
    UiMesh mesh;
    image->Populate(mesh);
    // Three columns by three rows. The panel's lower-left corner is (-200,-50), so a 16-unit
    // corner piece ends at (-184,-34), and its texture coordinate ends at 16 / 64 = 0.25.
    ASSERT_EQ(mesh.quads.size(), 9u);
    EXPECT_EQ(mesh.quads[0].position[2], Vector2(-184, -34)) << "corner stays 16 units";
    EXPECT_NEAR(mesh.quads[0].uv[2].x, 0.25f, 1e-6f);
    EXPECT_NEAR(Area(mesh), 400 * 100, 1e-2f);

    // Two 16-unit borders need 32 units and only 20 are there. Corners kept at full size would
    // overlap and push the summed area above 400, so they have to shrink.
    image->GetComponent<RectTransform>()->sizeDelta({20, 20});  // smaller than both borders
    mesh = {};
    image->Populate(mesh);
    EXPECT_NEAR(Area(mesh), 20 * 20, 1e-2f);

    // Values outside 0 to 1 are pulled to the nearer end instead of being kept or ignored.
    image->fillAmount(1.7f);
    EXPECT_EQ(image->fillAmount(), 1.0f);
    image->fillAmount(-2.0f);
    EXPECT_EQ(image->fillAmount(), 0.0f);
}

TEST(UiText, LabelGlyphsSitInsideTheirRectangleAtScreenResolution) {
    UiTestScene ui(540, 960);  // half the reference: glyphs are rasterised at half size
    auto* go = ui.AddBox(ui.root, "Label", {600, 120});
    auto* text = go->AddComponent<Text>();
    text->text("Başla Играть");
    text->fontSize = 60;
    text->alignment = TextAnchor::MiddleCenter;
    ui.Layout();
    UiMesh mesh;
    text->Populate(mesh);
    // Five letters plus six; the space between the words yields no quad. The words also mix Latin
    // and Cyrillic, so one font has to supply both for missingGlyphs to stay false.
    ASSERT_EQ(mesh.quads.size(), 11u);
    ASSERT_NE(mesh.atlas, nullptr);
    for (const auto& q : mesh.quads)
        for (const auto& p : q.position) {
            // Positions are relative to the centre of the 600 by 120 box, which gives limits of
            // 300 and 60 on either side.
            EXPECT_GE(p.x, -300.0f);
            EXPECT_LE(p.x, 300.0f);
            EXPECT_GE(p.y, -60.0f);
            EXPECT_LE(p.y, 60.0f);
        }
    // Atlas uvs are pixels: a glyph 60 units tall on this screen is about 30 pixels.
    const auto& b = mesh.quads[0];  // 'B'
    // The v coordinate falls from corner 0 to corner 1 while y rises, hence the swapped order in
    // the two differences. The factor 0.5 is pixels per unit on this screen, and the slack of 1.5
    // pixels allows for whole-pixel glyph bitmaps.
    EXPECT_NEAR(b.uv[0].y - b.uv[1].y, 0.5f * (b.position[1].y - b.position[0].y), 1.5f);
    EXPECT_FALSE(text->Layout().missingGlyphs);
    EXPECT_GT(text->preferredWidth(), 100.0f);
}

TEST(UiDrawList, DrawsInHierarchyOrderAndBatchesByTextureAndClip) {
    UiTestScene ui;
    Image* a = ui.AddImage(ui.root, "A", {100, 100});
    ui.AddImage(a->gameObject(), "AChild", {50, 50});
    ui.AddImage(ui.root, "B", {100, 100}, {200, 0});
    // The label lies over A and its child, so its glyphs have to come after their quads. The
    // fractional position is what gives the rounding check below something to prove.
    auto* label =
        ui.AddBox(ui.root, "Label", {400, 100}, {0.37f, 0.61f})->AddComponent<Text>();  // off the pixel grid
    label->text("Hi");
    Image* hidden = ui.AddImage(ui.root, "Invisible", {1080, 1920});
    hidden->color = Color(0, 0, 0, 0);
    auto* masked = ui.AddBox(ui.root, "Mask", {10, 10});
    masked->AddComponent<RectMask2D>();
    ui.AddImage(masked, "Clipped", {100, 100});

    UiDrawList list;
    list.Build(ui.width, ui.height);
    // Three plain quads in one batch, then the label's glyphs, then the masked image; the
    // transparent panel draws nothing.
    ASSERT_EQ(list.batches.size(), 3u);
    EXPECT_EQ(list.batches[0].quadCount, 3);
    EXPECT_EQ(list.batches[0].atlas, nullptr);
    EXPECT_EQ(list.batches[1].quadCount, 2);
    EXPECT_NE(list.batches[1].atlas, nullptr);
    // The four vertices of the first glyph.
    for (int i = list.batches[1].firstVertex; i < list.batches[1].firstVertex + 4; ++i) {
        const Vector3 p = list.vertices[i].position;  // glyphs sit on whole pixels: crisp text
        EXPECT_EQ(p.x, std::round(p.x));
        EXPECT_EQ(p.y, std::round(p.y));
    }
    ASSERT_TRUE(list.batches[2].clip.has_value());
    EXPECT_NEAR(list.batches[2].clip->width, 10.0f, 1e-3f);
    // Screen pixels: the child quad (second) is centred on the screen.
    EXPECT_EQ(list.vertices[4].position, Vector3(515, 935, 0));
    // The third quad is B: the screen centre (540,960) moved right by 200, less half its size of
    // 100, gives (690,910).
    EXPECT_EQ(list.vertices[8].position, Vector3(690, 910, 0));
}

TEST(UiDrawList, ShadowsDrawUnderTheirGraphicAndWorldCanvasesStayInTheWorld) {
    UiTestScene ui;
    Image* coin = ui.AddImage(ui.root, "Counter", {100, 100});
    coin->color = Color(1, 1, 1, 0.5f);
    auto* shadow = coin->gameObject()->AddComponent<Shadow>();
    shadow->effectDistance = {4, -4};

    // A label floating in the world: 100 units wide at 0.01 world units per canvas unit.
    GameObject* world = ui.scene.CreateGameObject("GhostLabel");
    world->AddComponent<RectTransform>()->sizeDelta({100, 50});
    // This canvas is created after the screen content and still has to come first in the list, so
    // the order cannot be plain creation order.
    world->AddComponent<Canvas>()->renderMode = RenderMode::WorldSpace;
    world->transform()->position({3, 2, 10});
    world->transform()->localScale({0.01f, 0.01f, 0.01f});
    world->AddComponent<Image>();

    UiDrawList list;
    list.Build(ui.width, ui.height);
    ASSERT_EQ(list.batches.size(), 2u);
    EXPECT_TRUE(list.batches[0].worldSpace) << "world canvases draw first, under the screen";
    // At 0.01 the 100 by 50 rectangle measures 1 by 0.5 in the world. Centred on (3,2), it runs
    // from (2.5,1.75) to (3.5,2.25).
    EXPECT_EQ(list.vertices[0].position, Vector3(2.5f, 1.75f, 10));
    EXPECT_EQ(list.vertices[2].position, Vector3(3.5f, 2.25f, 10));
    const UiDrawBatch& screen = list.batches[1];
    ASSERT_EQ(screen.quadCount, 2);
    const UiVertex& s = list.vertices[screen.firstVertex];      // the shadow, first
    const UiVertex& c = list.vertices[screen.firstVertex + 4];  // then the counter
    // Canvas units equal pixels on this screen, so the shadow is shifted by exactly its effect
    // distance, right and down.
    EXPECT_EQ(s.position, c.position + Vector3(4, -4, 0));
    EXPECT_FLOAT_EQ(s.color.a, 0.25f) << "shadow alpha follows the graphic's";
    EXPECT_EQ(s.color.r, 0.0f);
}

TEST(UiDrawList, SeparateButtonsShareBatchesButOverlapsKeepTheirOrder) {
    UiTestScene ui;
    // A row of five labelled buttons: plain quads and glyphs alternate in the hierarchy.
    for (int i = 0; i < 5; ++i) {
        // Centres are 200 apart and cells 180 wide, so a gap of 20 keeps neighbours from touching.
        Image* cell = ui.AddImage(ui.root, "Cell", {180, 180}, {-400.0f + i * 200.0f, 0});
        auto* label = ui.AddBox(cell->gameObject(), "Label", {180, 60})->AddComponent<Text>();
        label->text("Go");
    }
    UiDrawList list;
    list.Build(ui.width, ui.height);
    // No label overlaps a later cell, so every cell can be drawn before all the glyphs without
    // changing the picture: five cells, then two glyphs for each of five labels.
    ASSERT_EQ(list.batches.size(), 2u);
    EXPECT_EQ(list.batches[0].quadCount, 5);
    EXPECT_EQ(list.batches[1].quadCount, 10);

    // A plain quad over the first label must stay above it: a third batch after the glyphs.
    Image* cover = ui.AddImage(ui.root, "Cover", {100, 100}, {-400, 0});
    cover->color = Color(1, 0, 0, 1);
    list.Build(ui.width, ui.height);
    ASSERT_EQ(list.batches.size(), 3u);
    EXPECT_EQ(list.batches[2].quadCount, 1);
    EXPECT_EQ(list.vertices[list.batches[2].firstVertex].color, Color(1, 0, 0, 1));

    // Away from everything it joins the first batch again.
    cover->GetComponent<RectTransform>()->anchoredPosition({0, 600});
    // The cover now spans 550 to 650 in height while the cells end at 90, so nothing stops it from
    // moving forward to make six plain quads.
    list.Build(ui.width, ui.height);
    EXPECT_EQ(list.batches.size(), 2u);
    EXPECT_EQ(list.batches[0].quadCount, 6);
}
