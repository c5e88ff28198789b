/*
 * Drives a paged scroll view through its own calls and through simulated swipes, and checks which
 * page it aims for, settles on and shows. GoToPanel changes targetPanel at once, whereas
 * currentPanel follows when the movement advanced by Step arrives; JumpToPanel changes it
 * immediately. No clock runs, so a test calls Settle to finish a movement. Raycasts are made after
 * Layout, which Settle includes and a jump does not.
 */
#include <gtest/gtest.h>

#include "UiTestScene.h"
#include "engine/scene/Transform.h"
#include "engine/ui/Button.h"
#include "engine/ui/RectMask2D.h"
#include "engine/ui/ScrollSnap.h"

using namespace engine;
using engine::test::UiTestScene;

namespace {

// A 1000-unit-wide paged view with `pages` pages, each holding one full-page button.
struct Pager {
    UiTestScene ui;
    ScrollSnap* snap = nullptr;
    std::vector<Button*> buttons;
    // Pages reported by onPanelChanged, in order, since the constructor ended.
    std::vector<int> changed;
    int changing = 0;

    explicit Pager(int pages, bool endless = false) {
        auto* view = ui.AddBox(ui.root, "View", {1000, 600});
        view->AddComponent<RectMask2D>();
        view->AddComponent<Image>();
        auto* content = ui.AddBox(view, "Content", {1000, 600});
        for (int i = 0; i < pages; ++i) {
            Image* page = ui.AddImage(content, "Page" + std::to_string(i), {1000, 600});
            buttons.push_back(page->gameObject()->AddComponent<Button>());
        }
        snap = view->AddComponent<ScrollSnap>();
        snap->content = content->GetComponent<RectTransform>();
        snap->infinitelyScroll = endless;
        // The listeners keep a pointer to this Pager, so it must stay where it was built and not
        // be copied or moved.
        snap->onPanelChanged.AddListener([this](int p) { changed.push_back(p); });
        snap->onPanelChanging.AddListener([this](int) { ++changing; });
        // Pages and content are in place and laid out before Start, so it finds them at their full
        // size.
        ui.Layout();
        snap->Start();
        // Drops what Start may have reported, so a test sees its own changes only.
        changed.clear();
    }
    void Settle() {
        // 240 steps of 1/60 s make four seconds, enough for the movements in these tests to end.
        for (int i = 0; i < 240; ++i) snap->Step(1.0f / 60.0f);
        ui.Layout();
    }
    // The page whose button a tap at the view's centre reaches.
    int PageAtCentre() {
        Graphic* hit = EventSystem::Raycast(ui.Screen({0, 0}));
        for (size_t i = 0; i < buttons.size(); ++i)
            if (hit && hit->gameObject() == buttons[i]->gameObject()) return static_cast<int>(i);
        // Nothing was hit, or something other than a page's button.
        return -1;
    }
    void Swipe(float dxUnits, int steps = 6) {
        ui.Down(ui.Screen({0, 0}));
        // The finger travels in equal steps, about -67 units each for -400 in 6, and the last one
        // is already at the release point.
        for (int i = 1; i <= steps; ++i) ui.Move(ui.Screen({dxUnits * i / steps, 0}));
        ui.Up(ui.Screen({dxUnits, 0}));
    }
};

}  // namespace

TEST(UiScrollSnap, GoesJumpsAndReportsPages) {
    Pager p(4);
    EXPECT_EQ(p.snap->panelCount(), 4);
    EXPECT_EQ(p.PageAtCentre(), 0);
    p.snap->GoToPanel(2);
    EXPECT_EQ(p.snap->targetPanel(), 2);
    EXPECT_EQ(p.snap->currentPanel(), 0) << "still on its way";
    p.snap->Step(1.0f / 60.0f);
    EXPECT_GT(p.changing, 0);
    p.Settle();
    EXPECT_EQ(p.snap->currentPanel(), 2);
    EXPECT_EQ(p.PageAtCentre(), 2);
    // Arrival alone is reported; page 1, passed on the way, is not.
    EXPECT_EQ(p.changed, (std::vector<int>{2}));
    EXPECT_NEAR(p.snap->PanelDistanceFromCenter(3), 1000.0f, 1e-2f);
    EXPECT_NEAR(p.snap->PanelDistanceFromCenter(0), -2000.0f, 1e-2f);

    p.snap->JumpToPanel(1);
    EXPECT_EQ(p.snap->currentPanel(), 1);
    p.ui.Layout();
    EXPECT_EQ(p.PageAtCentre(), 1) << "a jump shows the page in the same frame";

    // Without wrap the ends hold.
    p.snap->GoToPanel(9);
    // 9 is limited to the last index, 3.
    EXPECT_EQ(p.snap->targetPanel(), 3);
    p.snap->JumpToPanel(0);
    p.snap->PreviousPanel();
    EXPECT_EQ(p.snap->targetPanel(), 0);
}

TEST(UiScrollSnap, EndlessRowWrapsBothWays) {
    Pager p(3, true);
    p.snap->JumpToPanel(2);
    p.snap->NextPanel();
    EXPECT_EQ(p.snap->targetPanel(), 0);
    p.snap->Step(1.0f / 60.0f);
    // The position counts in pages, so the row passes 2 on its way to page 0 instead of running
    // back through 1.
    EXPECT_GT(p.snap->position(), 2.0f) << "moves on to the right, not back across the row";
    p.Settle();
    EXPECT_EQ(p.snap->currentPanel(), 0);
    EXPECT_EQ(p.PageAtCentre(), 0);
    // Every page has a copy within half a row of the centre.
    for (int i = 0; i < 3; ++i) EXPECT_LE(std::fabs(p.snap->PanelDistanceFromCenter(i)), 1000.0f) << i;

    p.snap->PreviousPanel();
    p.Settle();
    EXPECT_EQ(p.snap->currentPanel(), 2);

    // Driving the row by hand (a spinning chooser) keeps wrapping through every page.
    p.snap->snapping = false;
    std::vector<int> seen;
    for (int i = 0; i < 60; ++i) {
        // A call moves the content 100 units right, a tenth of a page, so lower pages come in. 60
        // calls make six pages, twice round the row of three, ending on 2 again.
        p.snap->MoveContent(100.0f);
        if (seen.empty() || seen.back() != p.snap->NearestPanel()) seen.push_back(p.snap->NearestPanel());
    }
    EXPECT_EQ(seen, (std::vector<int>{2, 1, 0, 2, 1, 0, 2}));
}

TEST(UiScrollSnap, SwipesTurnPagesAndShortDragsSpringBack) {
    Pager p(3);
    // 400 units are less than half a page, so page 0 is still the nearest, yet the swipe turns the
    // page.
    p.Swipe(-400);  // finger moves left: the next page comes in
    EXPECT_EQ(p.snap->targetPanel(), 1);
    p.Settle();
    EXPECT_EQ(p.snap->currentPanel(), 1);

    p.Swipe(60);  // a small nudge springs back
    p.Settle();
    EXPECT_EQ(p.snap->currentPanel(), 1);

    p.Swipe(400);
    p.Settle();
    EXPECT_EQ(p.snap->currentPanel(), 0);

    // From page 0, 1700 units are 1.7 pages, nearest to page 2.
    p.Swipe(-1700, 12);  // a long drag lands on the nearest page
    p.Settle();
    EXPECT_EQ(p.snap->currentPanel(), 2);
}

TEST(UiScrollSnap, SwipeOverAButtonScrollsWithoutClickingIt) {
    Pager p(3);
    int clicks = 0;
    p.buttons[0]->onClick.AddListener([&] { ++clicks; });
    // The release is still over page 0's button, so it is the drag that must keep it from
    // clicking.
    p.Swipe(-400);
    EXPECT_EQ(clicks, 0);
    EXPECT_FALSE(p.buttons[0]->isPressed());
    p.Settle();
    // The swipe had moved on to page 1; the button under test has to be back at the centre before
    // the tap.
    p.snap->JumpToPanel(0);
    p.ui.Layout();
    p.ui.Tap(p.ui.Screen({0, 0}));
    EXPECT_EQ(clicks, 1) << "a tap still clicks";
    p.ui.Down(p.ui.Screen({0, 0}));
    p.ui.Move(p.ui.Screen({5, 0}));  // under the drag threshold
    p.ui.Up(p.ui.Screen({5, 0}));
    EXPECT_EQ(clicks, 2);
}
