// The start menu of the shipped game scene on screens of every shape: a landscape desktop
// window must keep the title, the dots and the prompts off the ball in the middle, just as
// the portrait phone does, and every piece must stay on screen and clear of the others.
#include <gtest/gtest.h>

#include <cmath>
#include <ostream>
#include <string>
#include <vector>

#include "InterfaceFixture.h"
#include "engine/platform/Input.h"
#include "engine/render/Camera.h"
#include "engine/ui/Canvas.h"
#include "game/ball/MovingBall.h"
#include "game/presentation/CanvasOrientationMatch.h"
#include "support/SceneTestContext.h"

using namespace com::quivo::game;
using engine::Vector2;
using engine::Vector3;

namespace {

struct ScreenSize {
    int width, height;
    float scaleFactor;  // screen pixels per canvas unit expected on this screen
};

void PrintTo(const ScreenSize& s, std::ostream* os) { *os << s.width << "x" << s.height; }

// A rectangle in screen pixels, origin lower left.
struct Box {
    float x0 = 0, y0 = 0, x1 = 0, y1 = 0;
    bool Within(const ScreenSize& s) const { return x0 >= 0 && y0 >= 0 && x1 <= s.width && y1 <= s.height; }
    bool Overlaps(const Box& o) const { return x0 < o.x1 && o.x0 < x1 && y0 < o.y1 && o.y0 < y1; }
};

std::ostream& operator<<(std::ostream& os, const Box& b) {
    return os << "[" << b.x0 << ".." << b.x1 << " x " << b.y0 << ".." << b.y1 << "]";
}

struct StartMenuOnScreen : cirrus::test::InterfaceFixture, ::testing::WithParamInterface<ScreenSize> {
    // A returning player, so every menu button shows.
    void SetUp() override { BootAt(11, GetParam().width, GetParam().height); }

    // The object's rectangle in screen pixels.
    Box OnScreen(const std::string& path) {
        EXPECT_TRUE(Shown(path)) << path << " is not shown";
        engine::GameObject* go = At(path);
        auto* rect = go ? go->GetComponent<engine::RectTransform>() : nullptr;
        if (!rect) return {};
        const auto c = rect->GetWorldCorners();
        return Box{c[0].x, c[0].y, c[2].x, c[2].y};
    }

    // The player ball's outline on screen (its collider's sphere seen by the main camera).
    Box Ball() {
        engine::Camera* camera = engine::Camera::main();
        EXPECT_TRUE(camera && game->movingBall);
        if (!camera || !game->movingBall) return {};
        const Vector3 centre = game->movingBall->transform()->position();
        const float radius = 0.5f * game->movingBall->transform()->lossyScale().x;
        const Vector3 c = camera->WorldToScreenPoint(centre);
        const Vector3 side = camera->WorldToScreenPoint(centre + camera->transform()->right() * radius);
        const Vector3 top = camera->WorldToScreenPoint(centre + camera->transform()->up() * radius);
        const float rx = std::abs(side.x - c.x), ry = std::abs(top.y - c.y);
        return Box{c.x - rx, c.y - ry, c.x + rx, c.y + ry};
    }
};

TEST_P(StartMenuOnScreen, ScalesByBothSidesOnPhonesAndByTheHeightInWindows) {
    auto* canvas = interface->gameObject()->GetComponent<engine::Canvas>();
    ASSERT_NE(canvas, nullptr);
    EXPECT_NEAR(canvas->scaleFactor(), GetParam().scaleFactor, 1e-3f);
}

TEST_P(StartMenuOnScreen, EveryPieceIsOnScreenClearOfTheOthersAndOfTheBall) {
    const ScreenSize size = GetParam();
    // Pieces that must be whole on screen and must not touch each other.
    const std::vector<std::string> pieces = {
        "MainUI/Tagline",      "MainUI/LevelLabel",     "MainUI/SkinsButton",
        "MainUI/LevelsButton", "MainUI/SettingsButton", "TapToPlay/Swipe",
        "TapToPlay/Prompt",    "TopBar/Coins",          "TopBar/Keys"};
    // Rows whose rectangles are wider than what they draw (the logo, the dot row): only
    // their height has to fit, and they must keep clear of the ball and the prompts.
    const std::vector<std::string> rows = {"MainUI/Header", "MainUI/Progress/Dots"};
    std::vector<Box> boxes;
    for (const auto& path : pieces) {
        boxes.push_back(OnScreen(path));
        EXPECT_TRUE(boxes.back().Within(size)) << path << " " << boxes.back() << " leaves the screen";
    }
    for (size_t i = 0; i < pieces.size(); ++i)
        for (size_t j = i + 1; j < pieces.size(); ++j)
            EXPECT_FALSE(boxes[i].Overlaps(boxes[j]))
                << pieces[i] << " " << boxes[i] << " covers " << pieces[j] << " " << boxes[j];

    const Box ball = Ball();
    ASSERT_GT(ball.x1, ball.x0);
    EXPECT_TRUE(ball.Within(size)) << "the ball " << ball << " is off screen";
    for (size_t i = 0; i < pieces.size(); ++i)
        EXPECT_FALSE(boxes[i].Overlaps(ball)) << pieces[i] << " " << boxes[i] << " covers the ball " << ball;
    const Box swipe = OnScreen("TapToPlay/Swipe");
    for (const auto& path : rows) {
        const Box row = OnScreen(path);
        EXPECT_TRUE(row.y0 >= 0 && row.y1 <= size.height) << path << " " << row << " leaves the screen";
        EXPECT_FALSE(row.Overlaps(ball)) << path << " " << row << " covers the ball " << ball;
        EXPECT_GT(row.y0, swipe.y1) << path << " " << row << " comes down to the swipe hint " << swipe;
    }
}

// Portrait screens scale by the blend of both sides, as the screens were authored; wider
// ones by the height (1920 units tall).
INSTANTIATE_TEST_SUITE_P(Screens, StartMenuOnScreen,
                         ::testing::Values(ScreenSize{540, 960, 0.5f}, ScreenSize{1080, 2340, 1.10397f},
                                           ScreenSize{1280, 720, 0.375f}, ScreenSize{1920, 1080, 0.5625f}),
                         [](const auto& info) {
                             return std::to_string(info.param.width) + "x" +
                                    std::to_string(info.param.height);
                         });

TEST(CanvasOrientationMatch, MatchesTheHeightOnlyOnScreensWiderThanTheReference) {
    const Vector2 reference{1080, 1920};
    struct Case {
        Vector2 screen;
        float match;
    };
    for (const Case& c : {Case{{540, 960}, 0.5f}, Case{{1080, 1920}, 0.5f}, Case{{1080, 2340}, 0.5f},
                          Case{{1081, 1920}, 1.0f}, Case{{1536, 2048}, 1.0f}, Case{{1280, 720}, 1.0f},
                          Case{{0, 720}, 0.5f}, Case{{1280, 0}, 0.5f}})
        EXPECT_EQ(CanvasOrientationMatch::MatchFor(c.screen, reference, 0.5f, 1.0f), c.match)
            << c.screen.x << "x" << c.screen.y;
}

TEST(CanvasOrientationMatch, FollowsTheWindowWhenItTurnsFromPortraitToLandscape) {
    cirrus::test::SceneTestContext ctx;
    engine::UiSystem ui;
    ui.Install(ctx.runtime());
    engine::Input::SetScreenSize(540, 960);
    auto* root = ctx.Create("Interface");
    root->AddComponent<engine::RectTransform>();
    auto* canvas = root->AddComponent<engine::Canvas>();
    root->AddComponent<CanvasOrientationMatch>();
    ctx.StepFrames(2);
    EXPECT_FLOAT_EQ(canvas->matchWidthOrHeight, 0.5f);
    EXPECT_NEAR(canvas->scaleFactor(), 0.5f, 1e-4f);

    engine::Input::SetScreenSize(1280, 720);
    ctx.StepFrames(2);
    EXPECT_FLOAT_EQ(canvas->matchWidthOrHeight, 1.0f);
    EXPECT_NEAR(canvas->scaleFactor(), 0.375f, 1e-4f);

    engine::Input::SetScreenSize(1080, 2340);
    ctx.StepFrames(2);
    EXPECT_FLOAT_EQ(canvas->matchWidthOrHeight, 0.5f);
}

}  // namespace
