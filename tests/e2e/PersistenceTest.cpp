// Progress lives in the data folder: two runs of the game on one folder, the first ending
// as the program ends (quit) or killed at once (nothing written after the kill).
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "engine/platform/Input.h"
#include "engine/prefs/AtomicFile.h"
#include "engine/prefs/PlayerPrefs.h"
#include "engine/ui/UiSystem.h"
#include "game/autoplay/Autoplayer.h"
#include "game/ball/MovingBall.h"
#include "game/economy/CoinManager.h"
#include "game/economy/KeyManager.h"
#include "game/flow/GameManager.h"
#include "game/flow/LevelManager.h"
#include "support/DataFolderTest.h"
#include "support/GameSceneBoot.h"
#include "support/LogCapture.h"
#include "support/SceneTestContext.h"
#include "support/TempDir.h"

using namespace com::quivo::game;
using engine::PlayerPrefs;

namespace {

// One run of the program: the game scene booted on the store that is open.
struct GameRun {
    cirrus::test::SceneTestContext ctx;
    engine::UiSystem ui;
    GameManager* game = nullptr;

    GameRun() {
        if (cirrus::test::PlaceGameScene(ctx, ui)) ctx.StepFrames(10);
        game = GameManager::Instance();
    }
    // A tap, the bot to the finish; true once the payout is in (false if it never came).
    bool PlayToPayout() {
        if (game->gameState() != GameState::Play) {
            engine::Input::Push({engine::PointerEvent::Kind::Down, {270, 480}, 0});
            engine::Input::Push({engine::PointerEvent::Kind::Up, {270, 480}, 0});
            ctx.StepFrames(2);
        }
        if (game->gameState() != GameState::Play) return false;
        Autoplayer bot(game->level->gameObject());
        const int coinsBefore = CoinManager::Instance()->coins();
        for (int frame = 0; frame < 90 * 60; ++frame) {
            if (game->gameState() == GameState::Play || game->gameState() == GameState::Complete)
                for (const engine::PointerEvent& e : bot.Frame(*game->movingBall)) engine::Input::Push(e);
            ctx.StepFrame();
            // Stop on the frame the wallet moves: nothing after the payout has run yet.
            if (CoinManager::Instance()->coins() != coinsBefore) return true;
        }
        return false;
    }
    // The program ends normally: quit hooks, then the unsaved values are written.
    void Quit() {
        ctx.runtime().Quit();
        PlayerPrefs::FlushIfDirty();
    }
};

using Persistence = cirrus::test::DataFolderTest;

TEST_F(Persistence, TheSecondRunStartsAtLevelTwoWithTheCoinsKeysAndReplayRecordOfTheFirst) {
    int coins = 0, keys = 0;
    {
        GameRun run;
        ASSERT_NE(run.game, nullptr);
        ASSERT_TRUE(run.PlayToPayout()) << "level 1 finished and paid";
        // Replayed from the complete screen (its key was taken), then finished again.
        run.game->ReplayLevel();
        run.game->ReplayLevelCloseAds();
        run.ctx.StepFrames(10);
        run.game->RaceStart();  // the end of the start countdown a replay shows
        ASSERT_TRUE(run.PlayToPayout()) << "the replay finished and paid";
        run.ctx.Simulate(1.0);
        coins = CoinManager::Instance()->coins();
        keys = KeyManager::Instance()->keys();
        run.Quit();
    }
    ASSERT_GT(coins, 0);
    ASSERT_GT(keys, 0) << "level 1 has a key";
    Restart();
    GameRun second;
    ASSERT_NE(second.game, nullptr);
    EXPECT_EQ(LevelManager::Instance()->levelId(), 1);
    ASSERT_TRUE(second.game->level);
    EXPECT_EQ(second.game->level->levelId, 2) << "the level built at start is level 2";
    EXPECT_EQ(CoinManager::Instance()->coins(), coins);
    EXPECT_EQ(KeyManager::Instance()->keys(), keys);
    EXPECT_EQ(PlayerPrefs::GetInt(GameManager::REPLAY_LEVEL_ID_KEY, -1), 0);
    EXPECT_EQ(PlayerPrefs::GetInt(GameManager::REPLAY_KEY_COUNT_KEY, -1), 1);
}

TEST_F(Persistence, AKillRightAfterThePayoutKeepsThePayout) {
    int coins = 0, keys = 0;
    {
        GameRun run;
        ASSERT_NE(run.game, nullptr);
        ASSERT_TRUE(run.PlayToPayout());
        coins = CoinManager::Instance()->coins();
        keys = KeyManager::Instance()->keys();
        // Killed here: no quit hook, no later flush; the folder holds what was written.
        Restart();
        ASSERT_GE(coins, 10);
        EXPECT_EQ(PlayerPrefs::GetInt(LevelManager::LEVEL_KEY, 0), 1);
        EXPECT_EQ(PlayerPrefs::GetInt(CoinManager::COINS_KEY, 0), coins);
        EXPECT_EQ(PlayerPrefs::GetInt(KeyManager::KEYS_KEY, 0), keys);
    }
}

// A kill after any step of any write during a level, its finish and payout finds the
// player either before the level with nothing paid or after it with everything paid.
TEST_F(Persistence, AKillAtAnyStepOfAnySaveFindsTheProgressAndItsPayoutTogether) {
    struct Snapshot {
        int level, coins, keys;
        std::string step;
    };
    std::vector<Snapshot> seen;
    const char* names[] = {"write", "fsync", "rename", "syncdir"};
    cirrus::test::TempDir copies;
    int copyCount = 0;
    engine::AtomicFile::SetStepHook([&](engine::AtomicFile::Step step, const std::string&) {
        // What the folder holds if the process dies right now, read as the next start would.
        std::string copy = copies.File(std::to_string(copyCount++));
        std::filesystem::copy(data.path(), copy);
        cirrus::test::LogCapture quiet;
        engine::PreferenceStore next(copy);
        seen.push_back({next.GetInt(LevelManager::LEVEL_KEY, 0), next.GetInt(CoinManager::COINS_KEY, 0),
                        next.GetInt(KeyManager::KEYS_KEY, 0), names[static_cast<int>(step)]});
    });
    int coins = 0, keys = 0;
    {
        GameRun run;
        ASSERT_NE(run.game, nullptr);
        ASSERT_TRUE(run.PlayToPayout());
        run.ctx.Simulate(1.0);
        coins = CoinManager::Instance()->coins();
        keys = KeyManager::Instance()->keys();
        run.Quit();
    }
    engine::AtomicFile::SetStepHook(nullptr);
    ASSERT_GT(coins, 0);
    ASSERT_GT(keys, 0) << "level 1 has a key";
    bool paidSeen = false;
    for (const Snapshot& s : seen) {
        SCOPED_TRACE("after a " + s.step + ": LEVEL " + std::to_string(s.level) + ", COINS " +
                     std::to_string(s.coins) + ", KEYS " + std::to_string(s.keys));
        if (s.level == 0) {
            EXPECT_EQ(s.coins, 0);
            EXPECT_EQ(s.keys, 0);
        } else {
            paidSeen = true;
            EXPECT_EQ(s.level, 1);
            EXPECT_EQ(s.coins, coins);
            EXPECT_EQ(s.keys, keys);
        }
    }
    EXPECT_TRUE(paidSeen);
}

}  // namespace
