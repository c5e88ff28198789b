// cirrus --screen NAME: every named screen is reached through the real game, headless.
#include <gtest/gtest.h>

#include <functional>

#include "app/AppOptions.h"
#include "app/GameApp.h"
#include "engine/platform/Application.h"
#include "engine/platform/Input.h"
#include "engine/prefs/PlayerPrefs.h"
#include "engine/scene/GameObject.h"
#include "engine/time/Time.h"
#include "engine/ui/UiSystem.h"
#include "game/flow/GameManager.h"
#include "harness/HarnessModes.h"
#include "harness/ScreenShowcase.h"
#include "support/GameSceneBoot.h"
#include "support/LogCapture.h"
#include "support/SceneTestContext.h"
#include "support/TempDir.h"

using namespace com::quivo::game;

namespace {

// One row of the table that runs the same test for each screen: the name handed to Drive, the uiID
// expected afterwards, and a check of the game's own state.
struct ScreenCase {
    const char* name;
    int uiID;
    // Needed beside uiID because screens share ids: "ready" and "outoflives" are both 1, "play"
    // and "freeze" both 2. The id in turn separates "start" (0) from "ready" (1), whose checks are
    // identical.
    std::function<bool(GameManager&)> shows;  // what the player sees there
    // Printed only when the check above fails, so rows whose check always returns true leave it
    // empty.
    const char* what;
};

// An empty reference counts as not active, so a panel missing from the scene fails the expectation
// instead of being dereferenced.
bool Active(const engine::Ref<engine::GameObject>& go) { return go && go->activeInHierarchy(); }

class ScreensShowcase : public ::testing::TestWithParam<ScreenCase> {};

// Each row boots its own scene, so no screen is reached from where another row left the game.
TEST_P(ScreensShowcase, DrivesTheRealGameIntoTheScreen) {
    const ScreenCase& c = GetParam();
    // Declared before the context and the boot, so errors logged while the scene is being placed
    // fail the test as well.
    cirrus::test::LogCapture log;
    cirrus::test::SceneTestContext ctx;
    engine::UiSystem ui;
    ASSERT_TRUE(cirrus::test::PlaceGameScene(ctx, ui));

    std::string error;
    ASSERT_TRUE(cirrus::ScreenShowcase::Drive(ctx.runtime(), c.name, error)) << error;
    GameManager* game = GameManager::Instance();
    ASSERT_NE(game, nullptr);
    EXPECT_EQ(game->uiID, c.uiID);
    EXPECT_TRUE(c.shows(*game)) << c.what;
    // The streamed part runs only on failure, so front() is not called on an empty list.
    EXPECT_TRUE(log.errors().empty()) << log.errors().front();
    // The right uiID is not enough: a warning containing "screens:" fails the row, because the
    // screen must come up through the game's own steps.
    for (const std::string& w : log.At(engine::LogLevel::Warning))
        EXPECT_EQ(w.find("screens:"), std::string::npos) << "reached only by a shortcut: " << w;
}

// The last argument names each test after its screen, so names must be unique and use only
// letters, digits or underscores, as GoogleTest requires.
INSTANTIATE_TEST_SUITE_P(
    EveryScreen, ScreensShowcase,
    ::testing::Values(
        ScreenCase{"start", 0,
                   [](GameManager& g) { return g.gameState() == GameState::Create && Active(g.tapToPlayUI); },
                   "waiting for the tap"},
        ScreenCase{"play", 2, [](GameManager& g) { return g.gameState() == GameState::Play; }, "rolling"},
        ScreenCase{"pause", 3, [](GameManager&) { return engine::Time::timeScale() == 0.0f; },
                   "a stopped game"},
        ScreenCase{"complete", 5, [](GameManager& g) { return g.gameState() == GameState::Complete; },
                   "the finish reached by the bot"},
        ScreenCase{"outoflives", 1, [](GameManager& g) { return Active(g.noBallslUI); },
                   "the out-of-lives panel"},
        ScreenCase{"ready", 1,
                   [](GameManager& g) { return g.gameState() == GameState::Create && Active(g.tapToPlayUI); },
                   "the prompt after a fall"},
        ScreenCase{"settings", 7, [](GameManager&) { return true; }, ""},
        ScreenCase{"skins", 4, [](GameManager&) { return true; }, ""},
        ScreenCase{"levels", 8, [](GameManager&) { return true; }, ""},
        ScreenCase{"freeze", 2, [](GameManager& g) { return Active(g.Restart_UI); }, "the frozen frame"}),
    [](const ::testing::TestParamInfo<ScreenCase>& info) { return std::string(info.param.name); });

// Level 3 starts on the extra-level chooser: the way to the other screens goes past it.
TEST(ScreensShowcaseOffer, ALevelThatOpensTheChooserStillReachesPlay) {
    cirrus::test::SceneTestContext ctx;
    engine::UiSystem ui;
    // The stored index counts from 0, so 2 is level 3. It has to be set before the scene is
    // placed, or the boot would start from another level.
    engine::PlayerPrefs::SetInt("LEVEL", 2);
    ASSERT_TRUE(cirrus::test::PlaceGameScene(ctx, ui));
    std::string error;
    ASSERT_TRUE(cirrus::ScreenShowcase::Drive(ctx.runtime(), "play", error)) << error;
    GameManager* game = GameManager::Instance();
    EXPECT_EQ(game->uiID, 2);
    EXPECT_EQ(game->gameState(), GameState::Play);
    EXPECT_TRUE(Active(game->gameBarUI)) << "play started through the start menu's clip";
    EXPECT_FALSE(Active(game->mainUI));
}

TEST(ScreensShowcaseNames, AnUnknownScreenIsRefused) {
    cirrus::test::SceneTestContext ctx;
    std::string error;
    // No scene is placed in this test. An unknown name must be reported by that name, while the
    // known name "start" must fail over the absent GameManager.
    EXPECT_FALSE(cirrus::ScreenShowcase::Drive(ctx.runtime(), "credits", error));
    EXPECT_NE(error.find("credits"), std::string::npos);
    EXPECT_FALSE(cirrus::ScreenShowcase::Drive(ctx.runtime(), "start", error)) << "no game scene booted";
    EXPECT_NE(error.find("GameManager"), std::string::npos);
}

TEST(ScreensShowcaseNames, TheCommandLineTakesOnlyKnownScreens) {
    const char* good[] = {"cirrus", "--screen", "outoflives"};
    const std::vector<std::string> screens = cirrus::HarnessModes().screens;
    cirrus::AppOptions o;
    // The parser returns -1 for an accepted line and a positive value for a refused one. The cast
    // only fits its char** parameter; the strings are literals, so they must not be written to.
    EXPECT_EQ(cirrus::ParseAppOptions(3, const_cast<char**>(good), o, &screens), -1);
    EXPECT_EQ(o.screen, "outoflives");
    const char* bad[] = {"cirrus", "--screen", "credits"};
    cirrus::AppOptions o2;
    EXPECT_GT(cirrus::ParseAppOptions(3, const_cast<char**>(bad), o2, &screens), 0);
}

TEST(ScreensShowcaseNames, AHeadlessRunDrivesIntoTheScreenThenRunsItsFrames) {
    cirrus::test::TempDir data;
    cirrus::test::LogCapture log;
    cirrus::AppOptions o;
    o.headless = true;
    o.frames = 5;
    o.dataDir = data.path();
    // Pause sets the time scale to 0, so the five frames must be counted even while game time
    // stands still.
    o.screen = "pause";
    EXPECT_EQ(cirrus::RunGame(o, cirrus::HarnessModes()), 0);
    EXPECT_TRUE(log.errors().empty()) << log.errors().front();
    EXPECT_TRUE(log.Contains("ran 5 frames"));
    engine::Log::SetFile("");
}

}  // namespace
