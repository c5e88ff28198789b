// A player's session on the shipped game scene: levels played to the finish by the bot's
// finger, the complete screen's NEXT, the extra-level chooser, falls, pause and the app going
// to the background, all through taps on the real buttons of a 540x960 screen.
#include <gtest/gtest.h>

#include <string>

#include "InterfaceFixture.h"
#include "engine/assets/AssetDatabase.h"
#include "engine/assets/Prefab.h"
#include "engine/platform/Input.h"
#include "engine/prefs/PlayerPrefs.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Transform.h"
#include "engine/time/Time.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiSystem.h"
#include "game/autoplay/Autoplayer.h"
#include "game/ball/MovingBall.h"
#include "game/economy/CoinManager.h"
#include "game/economy/KeyManager.h"
#include "game/flow/ExtraLevelButtonUI.h"
#include "game/flow/GameManager.h"
#include "game/flow/LevelManager.h"
#include "game/flow/LoadingScreenBarSystem.h"
#include "game/services/ApplovinController.h"
#include "support/LogCapture.h"
#include "support/SceneTestContext.h"

using namespace com::quivo::game;
using engine::GameObject;

namespace {

struct Session : cirrus::test::InterfaceFixture {
    void Boot(int level = 0) { BootAt(level); }

    // The bot rolls the level to the finish line; false if it never got there.
    bool PlayToFinish(double seconds = 120.0) {
        Autoplayer bot(game->level->gameObject());
        const int frames = static_cast<int>(seconds * 60);
        for (int frame = 0; frame < frames && game->gameState() == GameState::Play; ++frame) {
            for (const engine::PointerEvent& e : bot.Frame(*game->movingBall)) engine::Input::Push(e);
            ctx.StepFrame();
        }
        for (const engine::PointerEvent& e : bot.Lift()) engine::Input::Push(e);
        return game->gameState() == GameState::Complete;
    }
    // After the finish: the ball rolls on, the payout, the complete screen's clips.
    // Errors other than the "FirstOpen" line the start menu writes each time it opens.
    std::string OtherErrors() {
        for (const std::string& e : log.errors())
            if (e.find("FirstOpen") == std::string::npos) return e;
        return "";
    }
    // Every key opens a chest; then the offer of more keys is declined.
    void SpendTheKeysInTheChestRoom() {
        ASSERT_TRUE(Shown("ChestRoom"));
        for (int i = 0; i < 9 && KeyManager::Instance()->keys() > 0; ++i)
            Tap("ChestRoom/Chests/Chest_" + std::to_string(i), 1.6);
        EXPECT_EQ(KeyManager::Instance()->keys(), 0);
        ctx.Simulate(2.0);  // the last chest's coins land before the offer of more keys
        Tap("ChestRoom/NoThanks", 1.0);
        EXPECT_FALSE(Shown("ChestRoom"));
    }
    void WaitForCompleteScreen() {
        for (int i = 0; i < 600 && game->uiID != 5 && game->uiID != 55; ++i) ctx.StepFrame();
        ctx.Simulate(3.0);
        ASSERT_TRUE(game->uiID == 5 || game->uiID == 55) << "uiID " << game->uiID;
        ASSERT_TRUE(Shown("Complete"));
    }
};

// Levels one to six in a row, as a new player: each finished, paid, NEXT on the complete
// screen; the bonus and super bonus levels offered before levels 3 and 6 are played and
// finished on the way, and the normal level comes back after each.
TEST_F(Session, LevelsOneToSixInARowWithTheExtraOffersOnTheWay) {
    Boot(0);
    int extraPlayed = 0, chestRooms = 0;
    for (int normal = 1; normal <= 6;) {
        SCOPED_TRACE("level " + std::to_string(normal) + (game->uiID == 9 ? " (chooser)" : ""));
        if (game->uiID == 9) {
            ASSERT_TRUE(Shown("ExtraLevelChooser"));
            const int panel = game->extraLevelButtonUI->currentPanel;  // the offered type's page
            EXPECT_FALSE(Shown("ExtraLevelChooser/Window/PlayAds")) << "the offered type is unlocked";
            Tap("ExtraLevelChooser/Window/Play");
            ASSERT_EQ(static_cast<int>(game->levelType), panel + 1);
            EXPECT_FALSE(Shown("ExtraLevelChooser"));
            EXPECT_FALSE(Shown("MainUI"));
            EXPECT_TRUE(Shown("TapToPlay")) << "the extra level waits for a tap";
            TapToStart();
            ASSERT_TRUE(PlayToFinish()) << "the extra level is finished";
            WaitForCompleteScreen();
            ++extraPlayed;
            Tap("Complete/Lower/Next", 1.0);
            EXPECT_EQ(game->levelType, LevelType::NORMAL) << "back to the normal level";
            EXPECT_EQ(LevelManager::Instance()->levelId(), normal - 1);
            EXPECT_NE(game->uiID, 9) << "the chooser is not offered twice";
            continue;
        }
        EXPECT_EQ(game->uiID, 0);
        EXPECT_TRUE(Shown("MainUI"));
        EXPECT_TRUE(Shown("TapToPlay"));
        EXPECT_FALSE(Shown("Complete"));
        EXPECT_FALSE(Shown("GameBar"));
        EXPECT_EQ(TextOf("MainUI/LevelLabel/Number"), std::to_string(normal));
        EXPECT_FLOAT_EQ(engine::Time::timeScale(), 1.0f);
        TapToStart();
        EXPECT_TRUE(Shown("GameBar"));
        EXPECT_FALSE(Shown("MainUI"));
        EXPECT_EQ(TextOf("GameBar/Level/Number"), std::to_string(normal));
        const int walletBefore = CoinManager::Instance()->coins();
        ASSERT_TRUE(PlayToFinish()) << "the bot finished the level";
        WaitForCompleteScreen();
        EXPECT_GT(CoinManager::Instance()->coins(), walletBefore);
        EXPECT_EQ(engine::PlayerPrefs::GetInt("LEVEL", -1), normal);
        // The third key opens the chest room over the complete screen: the keys are spent
        // there, and NEXT leads on like the plain one (offers included).
        if (game->uiID == 55) {
            ++chestRooms;
            SpendTheKeysInTheChestRoom();
            EXPECT_EQ(game->uiID, 5);
        }
        Tap("Complete/Lower/Next", 1.0);
        EXPECT_EQ(game->gameState(), GameState::Create);
        EXPECT_FALSE(Shown("Complete"));
        ++normal;
    }
    EXPECT_EQ(extraPlayed, 2) << "levels 3 and 6 offer theirs";
    EXPECT_GE(chestRooms, 1) << "the keys of the first levels open the chest room";
    EXPECT_EQ(OtherErrors(), "");
}

// A fall takes a heart and shows the ready prompt over the level; a tap rolls on from the
// checkpoint. Five falls run out of lives; try again restarts the level with all hearts.
TEST_F(Session, FallsCostHeartsUntilTryAgain) {
    Boot(3);
    TapToStart();
    for (int fall = 1; fall <= 5; ++fall) {
        SCOPED_TRACE("fall " + std::to_string(fall));
        ctx.Simulate(0.3);
        game->RestartEvent();
        game->Restart(nullptr);  // what a fall zone reports
        ctx.Simulate(0.5);
        EXPECT_EQ(game->health(), 5 - fall);
        EXPECT_EQ(game->gameState(), GameState::Create);
        if (fall < 5) {
            EXPECT_EQ(game->uiID, 1);
            EXPECT_TRUE(Shown("TapToPlay"));
            EXPECT_TRUE(Shown("GameBar"));
            EXPECT_FALSE(Shown("MainUI")) << "the ready prompt is over the level, not the start menu";
            EXPECT_FALSE(Shown("OutOfLives"));
            TapToStart();
            EXPECT_EQ(game->uiID, 2);
        }
    }
    ASSERT_TRUE(Shown("OutOfLives"));
    // The panel takes the taps: one beside its window does not start the ball without lives.
    TapAt({270, 60}, 0.3);
    EXPECT_EQ(game->gameState(), GameState::Create);
    Tap("OutOfLives/Window/Restart");
    EXPECT_FALSE(Shown("OutOfLives"));
    EXPECT_EQ(game->health(), 5);
    EXPECT_TRUE(Shown("TapToPlay"));
    TapToStart();
    EXPECT_EQ(OtherErrors(), "");
}

// Pause from the ready prompt after a fall, then continue: the prompt still waits for the tap.
TEST_F(Session, PauseOnTheReadyPromptAndContinue) {
    Boot(3);
    TapToStart();
    game->RestartEvent();
    game->Restart(nullptr);
    ctx.Simulate(0.5);
    ASSERT_EQ(game->uiID, 1);
    Tap("GameBar/PauseButton", 0.1);
    EXPECT_EQ(game->uiID, 3);
    EXPECT_TRUE(Shown("PauseMenu"));
    EXPECT_FLOAT_EQ(engine::Time::timeScale(), 0.0f);
    TapAt({270, 60}, 0.3);  // beside the window: the menu's backdrop, not the prompt below it
    EXPECT_EQ(game->gameState(), GameState::Create);
    EXPECT_TRUE(Shown("PauseMenu"));
    Tap("PauseMenu/Window/Continue", 0.5);
    EXPECT_FALSE(Shown("PauseMenu"));
    EXPECT_FLOAT_EQ(engine::Time::timeScale(), 1.0f);
    TapToStart();
}

// After a fall the skip button is offered over the ready prompt, and a tap on it skips.
TEST_F(Session, TheSkipButtonOnTheReadyPromptSkipsTheLevel) {
    Boot(3);
    TapToStart();
    game->RestartEvent();
    game->Restart(nullptr);
    ctx.Simulate(1.0);
    ASSERT_EQ(game->uiID, 1);
    ASSERT_TRUE(Shown("GameBar/SkipLevel"));
    // With adverts switched off the skip's video counts as watched (the advert itself:
    // AdvertSessionTest).
    ApplovinController::Instance()->enableShowAds = false;
    Tap("GameBar/SkipLevel", 1.0);
    EXPECT_EQ(LevelManager::Instance()->levelId(), 4);
    EXPECT_EQ(game->gameState(), GameState::Create);
    EXPECT_EQ(TextOf("MainUI/LevelLabel/Number"), "5");
}

// The app going to the background mid-level opens the pause menu; coming back keeps it.
TEST_F(Session, GoingToTheBackgroundPausesTheLevel) {
    Boot(3);
    TapToStart();
    ctx.Simulate(0.5);
    ctx.runtime().Pause(true);
    ctx.StepFrames(2);
    EXPECT_EQ(game->uiID, 3);
    EXPECT_TRUE(Shown("PauseMenu"));
    EXPECT_FLOAT_EQ(engine::Time::timeScale(), 0.0f);
    ctx.runtime().Pause(false);
    ctx.StepFrames(2);
    EXPECT_TRUE(Shown("PauseMenu")) << "the player chooses when to go on";
    Tap("PauseMenu/Window/Continue", 0.5);
    EXPECT_EQ(game->gameState(), GameState::Play);
    EXPECT_FLOAT_EQ(engine::Time::timeScale(), 1.0f);
    // On the start menu the background changes nothing.
    Tap("GameBar/PauseButton", 0.1);
    Tap("PauseMenu/Window/Home", 1.0);
    ctx.runtime().Pause(true);
    ctx.StepFrames(2);
    EXPECT_EQ(game->uiID, 0);
    EXPECT_FALSE(Shown("PauseMenu"));
}

// Pause, home, then the start menu's tap plays the same level from its start.
TEST_F(Session, PauseHomeThenTapPlaysTheLevelAgain) {
    Boot(3);
    TapToStart();
    ctx.Simulate(1.0);
    Tap("GameBar/PauseButton", 0.1);
    Tap("PauseMenu/Window/Home", 1.0);
    EXPECT_EQ(game->uiID, 0);
    EXPECT_TRUE(Shown("MainUI"));
    EXPECT_FALSE(Shown("PauseMenu"));
    EXPECT_FALSE(Shown("GameBar"));
    TapToStart();
    EXPECT_TRUE(Shown("GameBar"));
    EXPECT_FALSE(Shown("MainUI"));
    EXPECT_FALSE(Shown("PauseMenu"));
    EXPECT_FLOAT_EQ(engine::Time::timeScale(), 1.0f);
    ASSERT_TRUE(PlayToFinish()) << "the level can still be finished";
}

// The first level shows no counters; once it is finished, the second level's menu has them.
TEST_F(Session, TheFirstLevelRevealsTheCountersWhenItIsDone) {
    Boot(0);
    EXPECT_FALSE(Shown("TopBar/Coins/Wallet"));
    EXPECT_FALSE(Shown("TopBar/Keys/KeyBar"));
    TapToStart();
    EXPECT_FALSE(Shown("TopBar/Coins/Wallet"));
    ASSERT_TRUE(PlayToFinish());
    WaitForCompleteScreen();
    EXPECT_TRUE(Shown("TopBar/Coins/Wallet")) << "the payout flies to the coin counter";
    EXPECT_FALSE(Shown("TopBar/Keys/KeyBar"));
    Tap("Complete/Lower/Next", 1.0);
    EXPECT_TRUE(Shown("TopBar/Coins/Wallet"));
    EXPECT_TRUE(Shown("TopBar/Keys/KeyBar"));
    for (const char* button : {"MainUI/SkinsButton", "MainUI/LevelsButton", "MainUI/SettingsButton"})
        EXPECT_TRUE(Shown(button)) << button;
    TapToStart();
    EXPECT_TRUE(Shown("TopBar/Coins/Wallet"));
}

}  // namespace

namespace {

// Two keys in the wallet and the key of level 1 make three: the complete screen opens with
// the chest room over it; once the keys are spent and the room is left, NEXT still leads on
// to the next level's start menu.
TEST_F(Session, TheThirdKeyOpensTheChestRoomCompleteScreenAndNextMovesOn) {
    engine::PlayerPrefs::SetInt(KeyManager::KEYS_KEY, 2);
    Boot(0);
    ASSERT_EQ(game->keysCurrent(), 2);
    TapToStart();
    ASSERT_TRUE(PlayToFinish());
    ASSERT_EQ(game->keysCurrent(), 3) << "level 1 has a key on the way";
    WaitForCompleteScreen();
    EXPECT_EQ(game->uiID, 55);
    SpendTheKeysInTheChestRoom();
    EXPECT_EQ(game->uiID, 5);
    EXPECT_TRUE(Shown("Complete/Lower/Next"));
    Tap("Complete/Lower/Next", 1.0);
    EXPECT_EQ(game->uiID, 0);
    EXPECT_TRUE(Shown("MainUI"));
    EXPECT_FALSE(Shown("Complete"));
    EXPECT_EQ(TextOf("MainUI/LevelLabel/Number"), "2");
    TapToStart();
}

}  // namespace
