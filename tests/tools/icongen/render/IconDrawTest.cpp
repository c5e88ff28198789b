// The committed icons drawn by the interface's draw pass through GL: a tinted heart
// must come out upright in its tint, and the shaded pill must keep its gloss, face and
// lip under a tint. The PNG is left in build/render-tests/ for a person to look at.
#include <gtest/gtest.h>

#include <filesystem>

#include "engine/render/Graphics.h"
#include "engine/render/GraphicsContext.h"
#include "engine/render/Texture2D.h"
#include "engine/scene/Scene.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiRenderPass.h"
#include "engine/ui/UiSprites.h"
#include "support/TestPaths.h"

using namespace engine;

namespace {

constexpr int kWidth = 540, kHeight = 960;
const Color kSky(0.45f, 0.70f, 0.95f, 1);
const Color kCoral(1.0f, 0.42f, 0.42f, 1);
const Color kGold(1.0f, 0.78f, 0.24f, 1);

Image* Icon(Scene& scene, GameObject* parent, const char* sprite, Vector2 size, Vector2 pos, Color tint) {
    GameObject* go = scene.CreateGameObject(sprite, parent->transform());
    auto* rt = go->AddComponent<RectTransform>();
    rt->_anchorMin = rt->_anchorMax = {0.5f, 0.5f};
    rt->_sizeDelta = size;
    rt->_anchoredPosition = pos;
    auto* image = go->AddComponent<Image>();
    image->spriteName(sprite);
    image->color = tint;
    return image;
}

bool Near(Color a, Color b, float tol) {
    return std::fabs(a.r - b.r) < tol && std::fabs(a.g - b.g) < tol && std::fabs(a.b - b.b) < tol;
}

float Brightness(Color c) { return c.r + c.g + c.b; }

}  // namespace

TEST(IconDraw, TintedIconsComeOutUprightWithTheirShading) {
    std::string error;
    auto context = GraphicsContext::Open({.width = kWidth, .height = kHeight, .offscreen = true}, &error);
    if (!context) GTEST_SKIP() << "no offscreen GL context on this machine: " << error;
    UiSprites::Install();
    std::shared_ptr<Texture2D> shot;
    {
        Scene scene("Icons");
        GameObject* root = scene.CreateGameObject("Canvas");
        root->AddComponent<RectTransform>();
        root->AddComponent<Canvas>();
        Icon(scene, root, "ui/icons/heart", {256, 256}, {0, 200}, kCoral);
        Icon(scene, root, "ui/icons/pill", {512, 256}, {0, -300}, kGold);
        Graphics::backend().SetRenderTarget(nullptr, kWidth, kHeight);
        Graphics::backend().SetViewport(0, 0, kWidth, kHeight);
        Graphics::backend().Clear(true, true, kSky);
        UiRenderPass pass;
        pass.Render(kWidth, kHeight, nullptr);
        shot = context->ReadScreen();
    }
    ASSERT_TRUE(shot);
    const auto dir = std::filesystem::path(CIRRUS_SOURCE_DIR) / "build" / "render-tests";
    std::filesystem::create_directories(dir);
    shot->EncodeToPNG((dir / "ui_icons.png").string());

    // Screen scale 0.5: the heart is 128 px around (270, 580), y up; picture row r of the
    // icon is screen row 644 - r.
    EXPECT_TRUE(Near(shot->GetPixel(270, 580), kCoral, 0.03f)) << "heart body in its tint";
    EXPECT_TRUE(Near(shot->GetPixel(270, 644 - 107), kCoral, 0.03f)) << "the point at the bottom";
    EXPECT_TRUE(Near(shot->GetPixel(246, 644 - 30), kCoral, 0.03f)) << "left lobe on top";
    EXPECT_TRUE(Near(shot->GetPixel(270, 644 - 20), kSky, 0.03f))
        << "the notch between the lobes shows the sky";
    EXPECT_TRUE(Near(shot->GetPixel(270, 644 + 10), kSky, 0.03f)) << "nothing above the icon";

    // The pill, 256 x 128 px around (270, 330): gloss above the face, the lip darker below.
    const Color gloss = shot->GetPixel(270, 394 - 32), face = shot->GetPixel(270, 394 - 84),
                lip = shot->GetPixel(270, 394 - 120);
    EXPECT_GT(Brightness(gloss), Brightness(face) + 0.05f);
    EXPECT_GT(Brightness(face), Brightness(lip) + 0.2f);
    // Still gold: red stays the largest channel and blue the smallest.
    for (const Color& c : {gloss, face, lip}) {
        EXPECT_GT(c.r, c.g);
        EXPECT_GT(c.g, c.b);
    }
    // Its ends are round: the middle row reaches near the end, the corners stay clear.
    EXPECT_FALSE(Near(shot->GetPixel(142 + 10, 330), kSky, 0.05f)) << "pill end, middle row";
    EXPECT_TRUE(Near(shot->GetPixel(142 + 10, 330 + 56), kSky, 0.05f)) << "pill corner";
}
