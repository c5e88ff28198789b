/*
 * Checks which graphic the pointer reaches, both by casting rays at screen points and by tapping
 * and counting button clicks. Points are given in canvas units from the centre and turned into
 * pixels, and the scene is laid out before the first ray because hits depend on the resulting
 * rectangles. Most tests drive the event system through the helper scene; the last one sends raw
 * pointer events through the runtime's frame loop.
 */
#include <gtest/gtest.h>

#include "UiTestScene.h"
#include "engine/scene/Transform.h"
#include "engine/time/Time.h"
#include "engine/ui/Button.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/RectMask2D.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiSystem.h"
#include "support/SceneTestContext.h"

using namespace engine;
using engine::test::UiTestScene;

TEST(UiHitTest, LaterDrawnGraphicsAreHitFirst) {
    UiTestScene ui;
    Image* back = ui.AddImage(ui.root, "Back", {400, 400});
    Image* front = ui.AddImage(ui.root, "Front", {200, 200});
    // Covers x from 100 to 200. The probe at 150 is thus over Back and its child but clear of
    // Front, which ends at 100.
    Image* child = ui.AddImage(back->gameObject(), "BackChild", {100, 100}, {150, 0});
    ui.Layout();
    const Vector2 centre = ui.Screen({0, 0});
    const Vector2 onChild = ui.Screen({150, 0});
    EXPECT_EQ(EventSystem::Raycast(centre), front);
    EXPECT_EQ(EventSystem::Raycast(onChild), child) << "a child draws after its parent";
    const auto all = EventSystem::RaycastAll(centre);
    ASSERT_EQ(all.size(), 2u);
    EXPECT_EQ(all[0], front);
    EXPECT_EQ(all[1], back);

    // Sibling order is draw order: moving Front first puts Back on top.
    front->transform()->SetAsFirstSibling();
    EXPECT_EQ(EventSystem::Raycast(centre), back);

    // What is switched off, or does not catch rays, lets the pointer through.
    back->raycastTarget = false;
    EXPECT_EQ(EventSystem::Raycast(centre), front);
    front->enabled(false);
    EXPECT_EQ(EventSystem::Raycast(centre), nullptr);
    front->enabled(true);
    front->gameObject()->SetActive(false);
    EXPECT_EQ(EventSystem::Raycast(centre), nullptr);
    // Back, the largest graphic, reaches only 200 units from the centre.
    EXPECT_EQ(EventSystem::Raycast(ui.Screen({300, 300})), nullptr) << "outside every rectangle";
}

TEST(UiHitTest, PanelsBlockButtonsBelowThemUnlessTheyLetRaysThrough) {
    UiTestScene ui;
    Image* buttonImage = ui.AddImage(ui.root, "Play", {300, 120});
    auto* button = buttonImage->gameObject()->AddComponent<Button>();
    auto* label = ui.AddBox(buttonImage->gameObject(), "Label", {300, 120})->AddComponent<Text>();
    label->text("Play");
    int clicks = 0;
    button->onClick.AddListener([&] { ++clicks; });
    ui.Layout();
    const Vector2 p = ui.Screen({0, 0});
    ui.Tap(p);
    EXPECT_EQ(clicks, 1) << "the label lets the tap through to its button";

    // A transparent full-screen panel over the button: taps stop there.
    Image* blocker =
        ui.Add(ui.root, "Blocker", {{0, 0}, {1, 1}, {0.5f, 0.5f}, {}, {}})->AddComponent<Image>();
    // Alpha has no say in hit testing, so a fully transparent panel still takes the tap and the
    // count stays at 1.
    blocker->color = Color(0, 0, 0, 0);
    ui.Layout();
    ui.Tap(p);
    EXPECT_EQ(clicks, 1);
    EXPECT_TRUE(EventSystem::current().IsPointerOverGameObject());

    auto* group = blocker->gameObject()->AddComponent<CanvasGroup>();
    // The group takes its graphics out of hit testing although the blocker's own raycastTarget is
    // untouched, so the button is reached again.
    group->blocksRaycasts = false;
    ui.Tap(p);
    EXPECT_EQ(clicks, 2);

    // A canvas drawn later (higher sorting order) is hit before this one.
    GameObject* overlay = ui.scene.CreateGameObject("Overlay");
    overlay->AddComponent<RectTransform>();
    overlay->AddComponent<Canvas>()->sortingOrder = 10;
    Image* cover = ui.Add(overlay, "Cover", {{0, 0}, {1, 1}, {0.5f, 0.5f}, {}, {}})->AddComponent<Image>();
    ui.Layout();
    EXPECT_EQ(EventSystem::Raycast(p), cover);
    ui.Tap(p);
    EXPECT_EQ(clicks, 2);
    // A negative order places the overlay beneath the first canvas. The blocker there still lets
    // rays through, so the button gets its third click.
    overlay->GetComponent<Canvas>()->sortingOrder = -10;
    ui.Tap(p);
    EXPECT_EQ(clicks, 3);
}

TEST(UiHitTest, MasksClipHitsToTheirRectangle) {
    UiTestScene ui;
    auto* viewport = ui.AddBox(ui.root, "Viewport", {400, 400});
    viewport->AddComponent<RectMask2D>();
    // Three times as wide as the viewport: the page reaches 600 units to each side and the mask
    // only 200. The probe at 450 is therefore on the page but outside the mask.
    Image* page = ui.AddImage(viewport, "WidePage", {1200, 400});
    ui.Layout();
    EXPECT_EQ(EventSystem::Raycast(ui.Screen({150, 0})), page);
    EXPECT_EQ(EventSystem::Raycast(ui.Screen({450, 0})), nullptr) << "outside the mask the page is hidden";
    const auto clip = page->ClipRect();
    ASSERT_TRUE(clip.has_value());
    // The clip is in screen pixels: the centre at 540 less half the mask's 400 gives 340.
    EXPECT_NEAR(clip->x, 340, 1e-3f);
    EXPECT_NEAR(clip->width, 400, 1e-3f);
}

TEST(UiHitTest, HitsFollowTheScreenScale) {
    UiTestScene ui(540, 960);
    Image* corner =
        ui.Add(ui.root, "Corner", {{1, 1}, {1, 1}, {1, 1}, {}, {100, 100}})->AddComponent<Image>();
    ui.Layout();
    // The box hangs from the top right corner and covers pixels 490 to 540 by 910 to 960. The two
    // probes below sit 5 pixels outside and 5 pixels inside its lower-left corner.
    EXPECT_EQ(EventSystem::Raycast({535, 955}), corner);
    EXPECT_EQ(EventSystem::Raycast({485, 905}), nullptr) << "100 units are 50 pixels here";
    EXPECT_EQ(EventSystem::Raycast({495, 915}), corner);
}

TEST(UiHitTest, TapsPlayedThroughTheFrameLoopClickInTheirFrame) {
    cirrus::test::SceneTestContext ctx;
    Input::SetScreenSize(540, 960);
    UiSystem ui;
    ui.Install(ctx.runtime());
    GameObject* root = ctx.Create("Canvas");
    root->AddComponent<RectTransform>();
    root->AddComponent<Canvas>();
    GameObject* go = ctx.Create("Button", root->transform());
    go->AddComponent<RectTransform>()->sizeDelta({400, 200});
    go->AddComponent<Image>();
    auto* button = go->AddComponent<Button>();
    std::vector<int64_t> clickFrames;
    button->onClick.AddListener([&] { clickFrames.push_back(Time::frameCount()); });
    // The first frame lays the canvas out, so the button has a rectangle before the pointer events
    // arrive. It also makes the next frame number 2.
    ctx.StepFrame();
    // Press and release are queued before a single step. Both have to be handled in that step, in
    // order, for the click to carry its frame number.
    Input::Push({PointerEvent::Kind::Down, {270, 480}});
    Input::Push({PointerEvent::Kind::Up, {270, 480}});
    ctx.StepFrame();
    ASSERT_EQ(clickFrames.size(), 1u);
    EXPECT_EQ(clickFrames[0], 2);
    // Removed while the runtime is still alive, so that the emptied slot can be checked.
    ui.Uninstall();
    EXPECT_EQ(ctx.runtime().interfaceSystem(), nullptr) << "the interface slot is emptied";
}
