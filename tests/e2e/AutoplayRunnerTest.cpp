// cirrus --autoplay through the real game: the level is selected as a player reaches it, the
// game pays for the finish, counts the falls and ends the run when the lives are gone; the
// bot steers alike at any frame rate.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <string>

#include "engine/assets/AssetDatabase.h"
#include "engine/platform/Application.h"
#include "engine/prefs/PlayerPrefs.h"
#include "harness/AutoplayRunner.h"
#include "support/LogCapture.h"
#include "support/TempDir.h"
#include "support/TestPaths.h"

namespace fs = std::filesystem;
using cirrus::AutoplayOptions;
using cirrus::PlayGameLevel;

namespace {

AutoplayOptions Level(const std::string& type, int number) {
    AutoplayOptions o;
    o.type = type;
    o.level = number;
    return o;
}

TEST(AutoplayRunner, NormalLevelOneIsFinishedAndPaidByTheGame) {
    cirrus::test::TempDir data;
    engine::PlayerPrefs::Open(data.path());
    const auto result = PlayGameLevel(Level("normal", 1));
    engine::PlayerPrefs::Open(data.path());  // what the run saved, as the next run reads it
    ASSERT_TRUE(result.error.empty()) << result.error;
    EXPECT_TRUE(result.finished);
    EXPECT_EQ(result.falls, 0);
    EXPECT_GE(result.coins, 10) << "the payout's minimum";
    EXPECT_EQ(engine::PlayerPrefs::GetInt("COINS", 0), result.coins)
        << "what the line reports is in the wallet";
    EXPECT_EQ(engine::PlayerPrefs::GetInt("LEVEL", -1), 1) << "the payout moved the progress on";
    EXPECT_GT(result.time, 2.0f);
    const std::string line = result.Line("normal", 1);
    EXPECT_EQ(line.rfind("autoplay: type=normal level=1 result=finished time=", 0), 0u) << line;
}

TEST(AutoplayRunner, ALaterNormalLevelIsReachedThroughTheProgressAndLeavesItOneFurther) {
    cirrus::test::TempDir data;
    engine::PlayerPrefs::Open(data.path());
    engine::PlayerPrefs::SetInt("LEVEL", 3);  // a player who is on level 4 asks for level 7
    const auto result = PlayGameLevel(Level("normal", 7));
    engine::PlayerPrefs::Open(data.path());
    ASSERT_TRUE(result.error.empty()) << result.error;
    EXPECT_TRUE(result.finished) << result.Line("normal", 7);
    EXPECT_EQ(engine::PlayerPrefs::GetInt("LEVEL", -1), 7);
}

TEST(AutoplayRunner, AnExtraLevelOfferOnTheStartMenuIsDeclinedAndTheAskedLevelPlayed) {
    // The saved progress opens on level 18, whose start menu offers an extra level (the
    // rate-us prompt, which would come first, was already answered).
    for (const char* type : {"normal", "bonus"}) {
        SCOPED_TRACE(type);
        engine::PlayerPrefs::Reset();
        engine::PlayerPrefs::SetInt("LEVEL", 17);
        engine::PlayerPrefs::SetInt("RATE_US_SHOW", 2);
        cirrus::test::LogCapture log;
        const auto result = PlayGameLevel(Level(type, 2));
        ASSERT_TRUE(result.error.empty()) << result.error;
        EXPECT_TRUE(log.Contains("the extra-level offer is declined")) << "level 18 offers one";
        EXPECT_TRUE(result.finished) << result.Line(type, 2);
        EXPECT_GT(result.time, 1.0f) << "the attempt started: its timer ran";
    }
}

TEST(AutoplayRunner, ABonusLevelIsOpenedFromItsCatalogueAndCompletedWithoutMovingTheProgress) {
    const auto result = PlayGameLevel(Level("bonus", 2));
    ASSERT_TRUE(result.error.empty()) << result.error;
    EXPECT_TRUE(result.finished) << result.Line("bonus", 2);
    EXPECT_GE(result.coins, 10);
    EXPECT_EQ(engine::PlayerPrefs::GetInt("LEVEL", 0), 0) << "extra levels leave the normal progress alone";
}

TEST(AutoplayRunner, UnknownTypesAndMissingLevelsAreErrorsNotResults) {
    struct Case {
        const char* type;
        int level;
        const char* error;
    };
    for (const Case& c : {Case{"tutorial", 1, "unknown level type 'tutorial'"},
                          Case{"normal", 9999, "cannot read"}, Case{"race", 99, "cannot read"}}) {
        SCOPED_TRACE(std::string(c.type) + " " + std::to_string(c.level));
        const auto result = PlayGameLevel(Level(c.type, c.level));
        EXPECT_NE(result.error.find(c.error), std::string::npos) << result.error;
        EXPECT_FALSE(result.finished);
        cirrus::test::LogCapture log;
        EXPECT_EQ(cirrus::RunAutoplay(Level(c.type, c.level)), 2);
    }
}

// The shipped assets with the first normal and bonus levels cut in two: the ball drops into
// the gap every time it is put back at the start.
struct BrokenLevels : ::testing::Test {
    cirrus::test::TempDir dir;
    void SetUp() override {
        fs::copy(CIRRUS_TEST_ASSETS, dir.path(), fs::copy_options::recursive);
        for (const char* folder : {"Normal", "Bonus"}) {
            const std::string file = dir.File(std::string("Levels/") + folder + "/Level_1.json");
            std::ifstream in(file);
            auto level = nlohmann::json::parse(in);
            in.close();
            auto& children = level["children"];
            // The second platform of the level (the ball reaches it within seconds).
            int platforms = 0;
            for (auto it = children.begin(); it != children.end(); ++it)
                if (it->value("name", "").rfind("Platform_", 0) == 0 && ++platforms == 2) {
                    children.erase(it);
                    break;
                }
            std::ofstream(file) << level.dump();
        }
        engine::Application::SetAssetRootOverride(dir.path());
        engine::AssetDatabase::ResetMain();
    }
    void TearDown() override {
        engine::Application::SetAssetRootOverride("");
        engine::AssetDatabase::ResetMain();
    }
};

TEST_F(BrokenLevels, OutOfLivesOnANormalLevelFailsTheRunAfterFiveFalls) {
    const auto result = PlayGameLevel(Level("normal", 1));
    ASSERT_TRUE(result.error.empty()) << result.error;
    EXPECT_FALSE(result.finished);
    EXPECT_EQ(result.falls, 5) << "the game's five lives";
    EXPECT_EQ(result.coins, 0) << "no payout";
    EXPECT_LT(result.time, 60.0f) << "ended by the lives, not the clock";
    EXPECT_EQ(engine::PlayerPrefs::GetInt("LEVEL", 0), 0);
    EXPECT_NE(result.Line("normal", 1).find("result=failed"), std::string::npos);
}

TEST_F(BrokenLevels, ABonusLevelNeverRunsOutOfLivesSoTheFallLimitEndsIt) {
    AutoplayOptions o = Level("bonus", 1);
    o.maxFalls = 7;
    const auto result = PlayGameLevel(o);
    ASSERT_TRUE(result.error.empty()) << result.error;
    EXPECT_FALSE(result.finished);
    EXPECT_EQ(result.falls, 8) << "past five falls, until the runner's own limit";
}

// The bot plans in physics steps: at a slow, a normal and a fast frame rate the same levels
// (sharp bends; 12 and 39 also cross their own track, which holds a slow ball) are finished
// without a fall, in similar times.
class FrameRates : public ::testing::TestWithParam<int> {};

TEST_P(FrameRates, TheBotFinishesLevelsWithSharpBendsAtAnyFrameRate) {
    for (int fps : {20, 60, 144}) {
        AutoplayOptions o = Level("normal", GetParam());
        o.frameRate = fps;
        engine::PlayerPrefs::Reset();
        const auto result = PlayGameLevel(o);
        ASSERT_TRUE(result.error.empty()) << result.error;
        EXPECT_TRUE(result.finished) << fps << " fps: " << result.Line("normal", GetParam());
        EXPECT_EQ(result.falls, 0) << fps << " fps: " << result.Line("normal", GetParam());
        EXPECT_LT(result.time, 50.0f) << fps << " fps: " << result.Line("normal", GetParam());
    }
}

INSTANTIATE_TEST_SUITE_P(Levels, FrameRates, ::testing::Values(12, 19, 24, 26, 33, 37, 39));

}  // namespace
