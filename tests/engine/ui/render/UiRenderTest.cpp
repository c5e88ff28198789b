// An offscreen frame of a small menu: a panel, two buttons labelled in Turkish and Russian,
// a progress bar and a ring, drawn by the interface's draw pass through GL. Checked on
// region colours; the PNG is left in build/render-tests/ for a person to look at.
#include <gtest/gtest.h>

#include <filesystem>

#include "engine/assets/AssetDatabase.h"
#include "engine/assets/Prefab.h"
#include "engine/render/Camera.h"
#include "engine/render/Graphics.h"
#include "engine/render/GraphicsContext.h"
#include "engine/render/Texture2D.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Transform.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Shadow.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiRenderPass.h"
#include "engine/ui/UiSprites.h"
#include "support/TestPaths.h"

using namespace engine;

namespace {

// The pixel positions in the checks below are worked out for this size; changing it means working
// them out again.
constexpr int kWidth = 540, kHeight = 960;
// Both the clear colour and the expected value wherever nothing covers the background.
const Color kSky(0.45f, 0.70f, 0.95f, 1);
// The alpha lets 8 % of the sky through, which the panel check has to mix in.
const Color kPanel(1, 1, 1, 0.92f);
const Color kPlay(0.20f, 0.75f, 0.35f, 1);
const Color kShop(0.95f, 0.55f, 0.15f, 1);

// Both anchors sit on one point, so sizeDelta is the box's whole size and pos is its offset from
// that point of the parent.
GameObject* Box(Scene& scene, GameObject* parent, const char* name, Vector2 size, Vector2 pos,
                Vector2 anchor = {0.5f, 0.5f}) {
    GameObject* go = scene.CreateGameObject(name, parent->transform());
    auto* rt = go->AddComponent<RectTransform>();
    rt->_anchorMin = rt->_anchorMax = anchor;
    rt->_sizeDelta = size;
    rt->_anchoredPosition = pos;
    return go;
}

// Anchors from 0 to 1 with a zero sizeDelta stretch the label over its parent, so centred text
// lands in the parent's middle. The white colour is what the letter counts look for.
Text* Label(Scene& scene, GameObject* parent, const char* text, int size) {
    GameObject* go = scene.CreateGameObject("Label", parent->transform());
    auto* rt = go->AddComponent<RectTransform>();
    rt->_anchorMin = {0, 0};
    rt->_anchorMax = {1, 1};
    rt->_sizeDelta = {0, 0};
    auto* t = go->AddComponent<Text>();
    t->text(text);
    t->fontSize = size;
    t->fontStyle = FontStyle::Bold;
    t->alignment = TextAnchor::MiddleCenter;
    t->color = Color(1, 1, 1, 1);
    return t;
}

// The label becomes a child of the button's object, so a caller that needs the Text gets it from
// the returned image through GetComponentInChildren.
Image* RoundButton(Scene& scene, GameObject* parent, const char* name, Vector2 pos, Color c,
                   const char* text) {
    GameObject* go = Box(scene, parent, name, {640, 180}, pos);
    auto* image = go->AddComponent<Image>();
    image->spriteName("ui/RoundedRect");
    image->type = ImageType::Sliced;
    image->color = c;
    go->AddComponent<Button>();
    Label(scene, go, text, 84);
    return image;
}

// Mean colour over a square of screen pixels.
Color Mean(const Texture2D& img, int cx, int cy, int r) {
    Color sum(0, 0, 0, 0);
    int n = 0;
    for (int y = cy - r; y <= cy + r; ++y)
        for (int x = cx - r; x <= cx + r; ++x) {
            sum = sum + img.GetPixel(x, y);
            ++n;
        }
    // n is (2r + 1) squared, 49 pixels for r = 3; a negative r would leave it at 0 and divide by
    // zero.
    return sum * (1.0f / n);
}

// Compares red, green and blue one by one and ignores alpha. The comparison is strict, so a
// tolerance of 0 matches nothing.
bool Near(Color a, Color b, float tol) {
    return std::fabs(a.r - b.r) < tol && std::fabs(a.g - b.g) < tol && std::fabs(a.b - b.b) < tol;
}

// Pixels inside [x0, x1) × [y0, y1) that are close to c.
int Count(const Texture2D& img, int x0, int y0, int x1, int y1, Color c, float tol) {
    int n = 0;
    for (int y = y0; y < y1; ++y)
        for (int x = x0; x < x1; ++x) n += Near(img.GetPixel(x, y), c, tol) ? 1 : 0;
    return n;
}

}  // namespace

TEST(UiRender, ButtonsWithTurkishAndCyrillicLabels) {
    std::string error;
    auto context = GraphicsContext::Open({.width = kWidth, .height = kHeight, .offscreen = true}, &error);
    if (!context) GTEST_SKIP() << "no offscreen GL context on this machine: " << error;
    UiSprites::Install();

    // The image is declared outside the block because it is examined after the scene is gone. The
    // two Text pointers refer to objects of that scene and may be used only inside the block.
    std::shared_ptr<Texture2D> shot;
    Text* play = nullptr;
    Text* shop = nullptr;
    {
        Scene scene("Menu");
        GameObject* root = scene.CreateGameObject("Canvas");
        root->AddComponent<RectTransform>();
        root->AddComponent<Canvas>();
        // At half scale the panel covers pixels 55 to 485 across and 185 to 735 up, so (20, 20) is
        // sky.
        GameObject* panel = Box(scene, root, "Panel", {860, 1100}, {0, -40});
        auto* panelImage = panel->AddComponent<Image>();
        panelImage->spriteName("ui/RoundedRect");
        panelImage->type = ImageType::Sliced;
        panelImage->color = kPanel;
        auto* title = Label(scene, Box(scene, panel, "Title", {760, 160}, {0, 380}), "Başla, İyi, ğüşöç", 64);
        title->color = Color(0.15f, 0.2f, 0.3f, 1);
        // Offsets add up through the parents: 120 - 40 = 80 units above the centre, which is pixel
        // row 520. The button covers columns 110 to 430 and rows 475 to 565.
        play = RoundButton(scene, panel, "Play2", {0, 120}, kPlay, "Başla")
                   ->gameObject()
                   ->GetComponentInChildren<Text>();
        shop = RoundButton(scene, panel, "Shop", {0, -120}, kShop, "Играть")
                   ->gameObject()
                   ->GetComponentInChildren<Text>();
        // Progress bar: a track and a fill at 70 %.
        GameObject* bar = Box(scene, panel, "Bar", {640, 40}, {0, -330});
        auto* track = bar->AddComponent<Image>();
        track->spriteName("ui/RoundedRect");
        track->type = ImageType::Sliced;
        track->color = Color(0.85f, 0.87f, 0.9f, 1);
        GameObject* fill = Box(scene, bar, "Fill", {640, 40}, {});
        auto* fillImage = fill->AddComponent<Image>();
        // The rectangle keeps the full width of the track; fillAmount alone decides how much of it
        // is painted.
        fillImage->type = ImageType::Filled;
        fillImage->fillMethod = FillMethod::Horizontal;
        fillImage->fillAmount(0.7f);
        fillImage->color = kPlay;
        auto* ring = Box(scene, panel, "Ring", {120, 120}, {0, -450})->AddComponent<Image>();
        ring->spriteName("ui/Ring");
        ring->color = kShop;

        // A rank label floating in the world below the menu, seen by the camera at the origin.
        GameObject* eye = scene.CreateGameObject("Camera");
        auto* camera = eye->AddComponent<Camera>();
        // Has to match the render target, or the world label would be stretched and its projected
        // point would be off.
        camera->aspect(static_cast<float>(kWidth) / kHeight);
        GameObject* tag = scene.CreateGameObject("RankLabel");
        tag->AddComponent<RectTransform>()->sizeDelta({160, 100});
        tag->AddComponent<Canvas>()->renderMode = RenderMode::WorldSpace;
        tag->transform()->position({0, -4.2f, 10});
        // At this scale 160 by 100 canvas units become 1.6 by 1 world units, ten units in front of
        // the camera.
        tag->transform()->localScale({0.01f, 0.01f, 0.01f});
        auto* badge = tag->AddComponent<Image>();
        badge->spriteName("ui/RoundedRect");
        badge->type = ImageType::Sliced;
        badge->color = kShop;
        Text* rank = Label(scene, Box(scene, tag, "Rank", {160, 100}, {}), "2", 80);
        rank->gameObject()->AddComponent<Shadow>();
        // The badge spans -0.8 to 0.8 across, so -0.6 hits its body near the left edge, clear of
        // the digit in the middle.
        const Vector3 tagOnScreen = camera->WorldToScreenPoint({-0.6f, -4.2f, 10});
        // The view matrix is applied first, then the projection. The pass needs the product to
        // place the world canvas.
        const Matrix4x4 viewProjection = camera->projectionMatrix() * camera->worldToCameraMatrix();

        Graphics::backend().SetRenderTarget(nullptr, kWidth, kHeight);
        Graphics::backend().SetViewport(0, 0, kWidth, kHeight);
        // The sky must be down before the pass runs, since the translucent panel blends with what
        // is already there.
        Graphics::backend().Clear(true, true, kSky);
        UiRenderPass pass;
        pass.Render(kWidth, kHeight, &viewProjection);
        // Shapes share one sheet and the labels one bold atlas: two draws per space.
        EXPECT_EQ(pass.drawCalls(), 4);
        // Counting white pixels cannot tell a right letter from a substitute, so the text layout
        // is asked directly, while the scene still exists.
        EXPECT_FALSE(play->Layout().missingGlyphs);
        EXPECT_FALSE(shop->Layout().missingGlyphs);
        EXPECT_FALSE(title->Layout().missingGlyphs);
        shot = context->ReadScreen();
        ASSERT_TRUE(shot);
        EXPECT_TRUE(Near(Mean(*shot, static_cast<int>(tagOnScreen.x), static_cast<int>(tagOnScreen.y), 2),
                         kShop, 0.04f))
            << "world label drawn through the camera at " << tagOnScreen;
    }
    ASSERT_TRUE(shot);
    // Starting from the source directory makes the result independent of the working directory.
    // The picture is written before the region checks, so it is there to look at when one of them
    // fails.
    const auto dir = std::filesystem::path(CIRRUS_SOURCE_DIR) / "build" / "render-tests";
    std::filesystem::create_directories(dir);
    shot->EncodeToPNG((dir / "ui_buttons.png").string());

    // Screen scale 0.5: canvas (x, y) from the centre is pixel (270 + x/2, 480 + y/2).
    EXPECT_TRUE(Near(Mean(*shot, 20, 20, 4), kSky, 0.02f)) << "outside the panel: the sky";
    // Red, for example, is 0.92 + 0.08 × 0.45 = 0.956.
    EXPECT_TRUE(Near(Mean(*shot, 270, 480 + 150, 3), Color(1, 1, 1, 1) * 0.92f + kSky * 0.08f, 0.03f))
        << "panel";
    // Button bodies at their left end (no letters there).
    EXPECT_TRUE(Near(Mean(*shot, 270 - 140, 480 + 40, 3), kPlay, 0.03f)) << "play button";
    // The shop button lies at -120 - 40 = -160 units, pixel row 400, and column 130 is 20 pixels
    // in from its left edge.
    EXPECT_TRUE(Near(Mean(*shot, 270 - 140, 480 - 80, 3), kShop, 0.03f)) << "shop button";
    // White letters on each button: a real word's worth of glyph pixels, centred.
    const int playLetters = Count(*shot, 170, 500, 370, 560, Color(1, 1, 1, 1), 0.15f);
    const int shopLetters = Count(*shot, 170, 380, 370, 440, Color(1, 1, 1, 1), 0.15f);
    // The searched box holds 200 × 60 = 12000 pixels, so 400 is a low bar that still rules out an
    // empty or nearly empty label.
    EXPECT_GT(playLetters, 400) << "Başla";
    EXPECT_GT(shopLetters, 400) << "Играть";
    // This box must stay inside the green body: the panel behind is about (0.96, 0.98, 1.0), near
    // enough to white to be counted as letters.
    EXPECT_EQ(Count(*shot, 115, 500, 165, 560, Color(1, 1, 1, 1), 0.15f), 0) << "labels stay centred";
    // The bar's fill ends at 70 % of its width.
    EXPECT_TRUE(Near(Mean(*shot, 270 - 160 + 40, 480 - 185, 2), kPlay, 0.04f)) << "filled part";
    // The bar starts at column 110 and is 320 pixels wide, so the fill ends at 110 + 224 = 334;
    // column 150 lies inside it and column 410 beyond.
    EXPECT_FALSE(Near(Mean(*shot, 270 + 140, 480 - 185, 2), kPlay, 0.2f)) << "unfilled part";
}

TEST(UiRender, ModalPanelWithShippedButtons) {
    std::string error;
    auto context = GraphicsContext::Open({.width = kWidth, .height = kHeight, .offscreen = true}, &error);
    if (!context) GTEST_SKIP() << "no offscreen GL context on this machine: " << error;
    UiSprites::Install();
    std::shared_ptr<Texture2D> shot;
    {
        Scene scene("Modal");
        GameObject* root = scene.CreateGameObject("Canvas");
        root->AddComponent<RectTransform>();
        root->AddComponent<Canvas>();
        auto modal = AssetDatabase::Main().Load<Prefab>("ui/ModalPanel");
        auto button = AssetDatabase::Main().Load<Prefab>("ui/Button");
        // Stops the test before a prefab that failed to load is used.
        ASSERT_TRUE(modal && button);
        GameObject* panel = modal->Instantiate(root->transform());
        // The children are found by position: the card is the panel's second child, with its title
        // first and its content second. Reordering them in the prefab breaks these lookups.
        Transform* card = panel->transform()->GetChild(1);
        card->GetChild(0)->gameObject()->GetComponent<Text>()->text("Seviye 12 tamamlandı!");
        Transform* content = card->GetChild(1);
        const char* labels[] = {"Devam", "Продолжить", "x3 Ödül"};
        for (int i = 0; i < 3; ++i) {
            GameObject* b = button->Instantiate(content);
            // The buttons are placed at 200, -20 and -240, one every 220 units.
            b->GetComponent<RectTransform>()->anchoredPosition({0, 200.0f - i * 220.0f});
            b->transform()->GetChild(0)->gameObject()->GetComponent<Text>()->text(labels[i]);
            // Only the last button is recoloured; the first keeps the prefab's own colour, which
            // the final check expects.
            if (i == 2) b->GetComponent<Image>()->color = kShop;
        }
        Graphics::backend().SetRenderTarget(nullptr, kWidth, kHeight);
        Graphics::backend().SetViewport(0, 0, kWidth, kHeight);
        Graphics::backend().Clear(true, true, kSky);
        UiRenderPass pass;
        // The one canvas here is not a world-space one, so no camera matrix is passed.
        pass.Render(kWidth, kHeight, nullptr);
        EXPECT_LE(pass.drawCalls(), 3);
        shot = context->ReadScreen();
    }
    ASSERT_TRUE(shot);
    const auto dir = std::filesystem::path(CIRRUS_SOURCE_DIR) / "build" / "render-tests";
    std::filesystem::create_directories(dir);
    shot->EncodeToPNG((dir / "ui_modal.png").string());
    // The backdrop dims the sky behind the card.
    const Color dimmed = Mean(*shot, 10, 10, 3);
    // Blue must fall between 0.285 and 0.665: darker than the sky's 0.95, yet not so dark that the
    // backdrop hides it.
    EXPECT_LT(dimmed.b, kSky.b * 0.7f);
    EXPECT_GT(dimmed.b, kSky.b * 0.3f);
    EXPECT_TRUE(Near(Mean(*shot, 270 - 130, 480 + 100, 2), Color::Hex(0x34C759), 0.03f)) << "first button";
}

// Glyphs come from a one-byte atlas whose rows run top first: an "L" must keep its foot at
// the bottom and its stem on the left, whichever way the atlas is laid out.
TEST(UiRender, GlyphsFromTheAtlasStandTheRightWayUp) {
    std::string error;
    auto context = GraphicsContext::Open({.width = kWidth, .height = kHeight, .offscreen = true}, &error);
    if (!context) GTEST_SKIP() << "no offscreen GL context on this machine: " << error;
    std::shared_ptr<Texture2D> shot;
    {
        Scene scene("Letter");
        GameObject* root = scene.CreateGameObject("Canvas");
        root->AddComponent<RectTransform>();
        root->AddComponent<Canvas>();
        Label(scene, Box(scene, root, "Box", {600, 600}, {}), "L", 400);
        Graphics::backend().SetRenderTarget(nullptr, kWidth, kHeight);
        Graphics::backend().SetViewport(0, 0, kWidth, kHeight);
        // On black, only the letter's own pixels can pass the test for white.
        Graphics::backend().Clear(true, true, Color(0, 0, 0, 1));
        UiRenderPass pass;
        pass.Render(kWidth, kHeight, nullptr);
        shot = context->ReadScreen();
    }
    ASSERT_TRUE(shot);
    const Color white(1, 1, 1, 1);
    // The box starts inside out, so the first white pixel sets all four edges. The upper edges are
    // exclusive, hence the + 1 below. With no white pixel the width stays at -540 and the size
    // check fails.
    int x0 = kWidth, x1 = 0, y0 = kHeight, y1 = 0;  // the letter's box (y up)
    for (int y = 0; y < kHeight; ++y)
        for (int x = 0; x < kWidth; ++x)
            if (Near(shot->GetPixel(x, y), white, 0.2f)) {
                x0 = std::min(x0, x);
                x1 = std::max(x1, x + 1);
                y0 = std::min(y0, y);
                y1 = std::max(y1, y + 1);
            }
    ASSERT_GT(x1 - x0, 40) << "a letter was drawn";
    ASSERT_GT(y1 - y0, 80);
    const int w = x1 - x0, h = y1 - y0;
    // Rows count upwards, so the fifth starting at y0 is the bottom of the letter. An L is wide
    // there and only as wide as its stem in the top fifth; an upside-down glyph would swap the two
    // counts.
    const int foot = Count(*shot, x0, y0, x1, y0 + h / 5, white, 0.2f);
    const int top = Count(*shot, x0, y1 - h / 5, x1, y1, white, 0.2f);
    // Leaving out the top and bottom quarters keeps the foot out of the count, so only the stem
    // remains to be compared between the left and right halves.
    const int stem = Count(*shot, x0, y0 + h / 4, x0 + w / 2, y1 - h / 4, white, 0.2f);
    const int right = Count(*shot, x0 + w / 2, y0 + h / 4, x1, y1 - h / 4, white, 0.2f);
    EXPECT_GT(foot, 2 * top) << "the foot is at the bottom";
    // The + 1 still demands more than four stem pixels when the right half is empty; a mirrored
    // letter would fail here.
    EXPECT_GT(stem, 4 * (right + 1)) << "the stem is on the left";
}
