/*
 * Boots the game scene and plays its first level from the opening tap to the next level. The
 * fixture places the scene, steps ten frames and then takes the GameManager instance, which the
 * tests drive through queued pointer events and stepped frames. The long test lets an Autoplayer
 * produce those events, so the ball moves by input alone, and then checks coins, saved progress
 * and the menu.
 */
#include <gtest/gtest.h>

#include "engine/platform/Input.h"
#include "engine/prefs/PlayerPrefs.h"
#include "engine/ui/UiSystem.h"
#include "game/autoplay/Autoplayer.h"
#include "game/ball/MovingBall.h"
#include "game/economy/CoinManager.h"
#include "game/flow/GameManager.h"
#include "game/flow/LevelManager.h"
#include "support/GameSceneBoot.h"
#include "support/LogCapture.h"
#include "support/SceneTestContext.h"

using namespace com::quivo::game;

namespace {

// The shipped game scene, booted as the program boots it.
struct GameScene : ::testing::Test {
    // Members are built in order and destroyed in reverse, so the log capture covers the whole
    // life of the context and the interface.
    cirrus::test::LogCapture log;
    cirrus::test::SceneTestContext ctx;
    engine::UiSystem ui;
    GameManager* game = nullptr;

    void SetUp() override {
        engine::Input::Reset();
        ASSERT_TRUE(cirrus::test::PlaceGameScene(ctx, ui));
        ctx.StepFrames(10);
        game = GameManager::Instance();
        ASSERT_NE(game, nullptr);
    }
    void Tap() {
        engine::Input::Push({engine::PointerEvent::Kind::Down, {270, 480}, 0});
        engine::Input::Push({engine::PointerEvent::Kind::Up, {270, 480}, 0});
        ctx.StepFrames(2);
    }
};

TEST_F(GameScene, BootsIntoTheFirstLevelAndATapStartsPlay) {
    EXPECT_TRUE(log.errors().empty()) << log.errors().front();
    EXPECT_EQ(game->gameState(), GameState::Create);
    ASSERT_TRUE(game->level) << "the first level is built";
    // Level ids count from 0, so the first level has id 0.
    EXPECT_EQ(LevelManager::Instance()->levelId(), 0);
    Tap();
    EXPECT_EQ(game->gameState(), GameState::Play);
}

// From a fresh data folder: tap, roll level 1 with a finger to the finish, get paid and
// move on, as a first-time player does.
TEST_F(GameScene, LevelOneIsPlayedToTheFinishAndPaid) {
    Tap();
    ASSERT_EQ(game->gameState(), GameState::Play);
    MovingBall* ball = game->movingBall.get();
    ASSERT_NE(ball, nullptr);
    Autoplayer bot(game->level->gameObject());
    const int coinsBefore = CoinManager::Instance()->coins();
    // The cap of 3600 frames keeps a stuck ball from hanging the test; the state check after the
    // loop then fails.
    for (int frame = 0; frame < 60 * 60 && game->gameState() == GameState::Play; ++frame) {
        for (const engine::PointerEvent& e : bot.Frame(*ball)) engine::Input::Push(e);
        ctx.StepFrame();
    }
    ASSERT_EQ(game->gameState(), GameState::Complete) << "the ball reached the finish";
    EXPECT_GT(bot.progress(), 0.8f * bot.routeLength()) << "it rolled the track, not a shortcut";
    ctx.Simulate(4.0);  // the ball rolls on, then the payout
    EXPECT_GE(CoinManager::Instance()->coins() - coinsBefore, 10);
    // The default of -1 tells a missing key apart from a saved 0.
    EXPECT_EQ(engine::PlayerPrefs::GetInt("LEVEL", -1), 1);
    EXPECT_EQ(game->uiID, 5) << "the complete screen's menu";
    game->NextLevel();
    ctx.StepFrames(5);
    EXPECT_EQ(game->gameState(), GameState::Create);
    EXPECT_TRUE(game->level);
}

}  // namespace
