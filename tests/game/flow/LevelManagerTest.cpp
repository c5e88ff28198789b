/*
 * Checks how LevelManager turns one stored progress index into the level to play, the card on
 * offer and the row of dots, and how AssetsLoader finds and loads a level file. The manager runs
 * alone, with its lists, counts and cards filled in by the test, so only the loader test needs
 * files. levelId(n) writes the index to the "LEVEL" preference and the lookups work from it. The
 * index counts from 0, while card numbers and dot labels count from 1, so index 5 is level number
 * 6.
 */
#include <gtest/gtest.h>

#include <climits>
#include <numeric>

#include "engine/assets/AssetDatabase.h"
#include "engine/platform/Application.h"
#include "engine/prefs/PlayerPrefs.h"
#include "engine/scene/Transform.h"
#include "engine/ui/Text.h"
#include "game/flow/AssetsLoader.h"
#include "game/flow/LevelManager.h"
#include "game/services/AppMetrica.h"
#include "game/services/JsonLinesAnalytics.h"
#include "support/LogCapture.h"
#include "support/SceneTestContext.h"
#include "support/TempDir.h"

using namespace com::quivo::game;
using cirrus::test::LogCapture;
using cirrus::test::SceneTestContext;
using cirrus::test::TempDir;
using engine::PlayerPrefs;

namespace {

// Range(6, 10) gives 6 to 15. The count must not be negative, since the cast to size_t would turn
// it into a huge size.
std::vector<int> Range(int from, int count) {
    std::vector<int> v(static_cast<size_t>(count));
    std::iota(v.begin(), v.end(), from);
    return v;
}

// ctx has to be declared before levels, whose initializer already creates an object in it.
struct LevelManagerFixture : ::testing::Test {
    SceneTestContext ctx;
    LevelManager* levels = ctx.Create("LevelManager")->AddComponent<LevelManager>();

    void SetUp() override {
        // Lists of 5, 10 and 10 levels numbered 1..25 in order.
        levels->levelIdLists = {{Range(1, 5)}, {Range(6, 10)}, {Range(16, 10)}};
        levels->levelBonusCount = 4;
        // Each card pairs a level number with the extra type offered there. The last number, 10,
        // is also the length of the cycle.
        levels->cards = {{3, LevelType::BONUS}, {6, LevelType::RACE}, {10, LevelType::PORTAL}};
    }
};

TEST_F(LevelManagerFixture, PlayOrderPlaysTheFirstListOnceThenCyclesTheRest) {
    struct Case {
        int index;
        int level;
    };
    // Indexes 0 to 4 play the first list. From 5 on the level is 6 + (index - 5) % 20, over the 20
    // levels of the other two lists: 25 gives 6 + 0, 44 gives 6 + 19 = 25 and 45 wraps to 6 again.
    // currentLevelId() counts from 0, hence the + 1.
    const Case cases[] = {{0, 1}, {4, 5}, {5, 6}, {24, 25}, {25, 6}, {44, 25}, {45, 6}, {46, 7}};
    for (const Case& c : cases) {
        levels->levelId(c.index);
        EXPECT_EQ(levels->currentLevelId() + 1, c.level) << "progress index " << c.index;
    }
}

// Three writes raise two events: 3 is new, the second 3 changes nothing, and -4 is clamped to 0,
// which is a change. The loop count is a whole division, 27 / 10 = 2.
TEST_F(LevelManagerFixture, ProgressIndexPersistsFlushesAndRaisesOnlyOnChange) {
    levels->initialLevel = 0;
    EXPECT_EQ(levels->levelId(), 0) << "fresh install starts at initialLevel";
    std::vector<int> raised;
    auto id = LevelManager::LevelUpdated.Add([&](int v) { raised.push_back(v); });
    levels->levelId(3);
    levels->levelId(3);
    levels->levelId(-4);
    // The event is static and the listener refers to a local vector, so it has to be removed
    // before the test returns.
    LevelManager::LevelUpdated.Remove(id);
    EXPECT_EQ(raised, (std::vector<int>{3, 0}));
    EXPECT_EQ(PlayerPrefs::GetInt("LEVEL", -1), 0);
    levels->levelCount(10);
    levels->levelId(27);
    EXPECT_EQ(levels->loopCount(), 2);
}

TEST_F(LevelManagerFixture, AStoredIndexOutOfRangeIsReportedOnceAndPlaysTheNearestLevel) {
    struct Case {
        int stored;
        int index;  // what the game plays on
        int level;  // 1-based level it builds
    };
    // The same cycle as in the play order test, applied to the highest index allowed.
    const int last = LevelManager::kMaxLevelId, lastLevel = 6 + (last - 5) % 20;
    const Case cases[] = {{-5, 0, 1}, {INT_MAX, last, lastLevel}, {last, last, lastLevel}};
    for (const Case& c : cases) {
        SCOPED_TRACE("stored LEVEL " + std::to_string(c.stored));
        PlayerPrefs::SetInt("LEVEL", c.stored);
        // A manager of its own for each case, created after the bad value is stored, so that it
        // meets that value on its first read.
        SceneTestContext fresh;
        auto* manager = fresh.Create("LevelManager")->AddComponent<LevelManager>();
        manager->levelIdLists = levels->levelIdLists;
        manager->cards = levels->cards;
        LogCapture log;
        EXPECT_EQ(manager->levelId(), c.index);
        EXPECT_EQ(manager->currentLevelId() + 1, c.level);
        // Card and dot lookups run on levelId() + 1 and beyond without overflowing.
        manager->currentCardLevelType();
        manager->GetLevelType(manager->levelId() + 5);
        // A stored value equal to kMaxLevelId is still in range and reports nothing. The other two
        // report once, although the index is read several times above.
        const int reported = c.stored == c.index ? 0 : 1;
        EXPECT_EQ(log.Count("\"LEVEL\"", engine::LogLevel::Error), reported);
        manager->levelId(INT_MAX);
        EXPECT_EQ(manager->levelId(), LevelManager::kMaxLevelId) << "writing clamps too";
    }
}

// An id is open while its status is 0 or 1, so id 1 wins over id 3, which was already opened.
TEST_F(LevelManagerFixture, ExtraLevelsPickTheSmallestOpenOneAndStartOverWhenAllAreDone) {
    levelExtraManager* bonus = levels->levelBonusManager();
    bonus->SetLevelStatus(3, 1);
    EXPECT_EQ(bonus->getLevelId(), 1) << "smallest id with status 0 or 1";
    // Odd ids become 2 and even ids 3, so none of the four is open. The next getLevelId() then
    // sets them all back to 0 and starts again at 1.
    for (int id = 1; id <= 4; ++id) bonus->SetLevelStatus(id, id % 2 ? 2 : 3);
    EXPECT_EQ(bonus->getLevelId(), 1);
    for (int id = 1; id <= 4; ++id) EXPECT_EQ(PlayerPrefs::GetInt("LB_STATUS_" + std::to_string(id), -1), 0);
    bonus->LevelOpen(2);
    EXPECT_EQ(PlayerPrefs::GetInt("LB_STATUS_2", -1), 1);
    // LevelComplete takes no id: it closes the level last passed to LevelOpen, here 2.
    bonus->LevelComplete();
    EXPECT_EQ(bonus->GetLevelStatus(2), 3);
}

TEST_F(LevelManagerFixture, CardsCycleByTheLastCardsLevel) {
    struct Case {
        int number;
        LevelType type;
    };
    // Numbers past the last card fold back by 10: 13 reads as 3 and 16 as 6. 20 reads as 10, not
    // 0, and so still finds the last card. 4 has no card and stays normal.
    const Case cases[] = {{3, LevelType::BONUS},
                          {13, LevelType::BONUS},
                          {20, LevelType::PORTAL},
                          {16, LevelType::RACE},
                          {4, LevelType::NORMAL}};
    levels->levelId(0);
    for (const Case& c : cases) EXPECT_EQ(levels->GetLevelType(c.number), c.type) << "level " << c.number;
}

// The pick is stored but holds only for the level number it was made for. Moving from index 5 to 6
// makes the getter answer 0 while CARD_LEVEL_TYPE keeps its value, so the raw preference must not
// be read as the current pick.
TEST_F(LevelManagerFixture, APickBelongsToOneUpcomingLevelOnly) {
    auto* metrica = ctx.Create("AppMetrica")->AddComponent<AppMetrica>();
    auto sink = std::make_shared<JsonLinesAnalytics>();
    AppMetrica::SetService(sink);
    levels->levelId(5);  // upcoming level number 6, whose card offers a race
    levels->SetCardExtraLevelType(static_cast<int>(LevelType::PORTAL));
    EXPECT_EQ(levels->GetCardExtraLevelType(), static_cast<int>(LevelType::PORTAL));
    EXPECT_EQ(levels->currentCardLevelType(), LevelType::PORTAL) << "the pick overrides the card";
    ASSERT_EQ(sink->events().size(), 1u);
    EXPECT_EQ(sink->events()[0].name, "level_extra_unlock");
    EXPECT_EQ(std::get<std::string>(sink->events()[0].parameters[0].second), "6");
    EXPECT_EQ(std::get<std::string>(sink->events()[0].parameters[1].second), "portal");
    levels->levelId(6);
    EXPECT_EQ(levels->GetCardExtraLevelType(), 0) << "stale once the index moves on";
    EXPECT_EQ(PlayerPrefs::GetInt("CARD_LEVEL_TYPE", -1), static_cast<int>(LevelType::PORTAL))
        << "store keeps it";
    AppMetrica::SetService(nullptr);
    (void)metrica;
}

TEST_F(LevelManagerFixture, DotsShowPassedCurrentAndAhead) {
    // Five dots, each with children: 0 ahead, 1 current, 2 passed, 3 extra badge (with icons).
    auto* parent = ctx.Create("Dots");
    for (int d = 0; d < 5; ++d) {
        auto* dot = ctx.Create(std::string("Dot").append(std::to_string(d)), parent->transform());
        for (int c = 0; c < 4; ++c) {
            auto* child = ctx.Create(std::string("C").append(std::to_string(c)), dot->transform());
            ctx.Create("Icon", child->transform());
            // Created after Icon and therefore child 1, which is where the label() helper below
            // looks for the text.
            auto* label = ctx.Create("Label", child->transform());
            label->AddComponent<engine::Text>();
            for (int k = 0; k < 4; ++k) ctx.Create("Type" + std::to_string(k), child->transform());
        }
    }
    auto* extra = ctx.Create("Extra");
    auto* icons = ctx.Create("Icons", extra->transform());
    for (int k = 0; k < 6; ++k) ctx.Create("Icon" + std::to_string(k), icons->transform());
    levels->levelInfoParent = parent;
    levels->levelExtraInfoParent = extra;
    levels->cards = {{10, LevelType::BONUS}, {20, LevelType::RACE}};
    // Counted from 0, the dots stand for levels 6 to 10: dot 0 is passed, dot 1 is the current
    // level 7, and dot 4 is level 10 with its card.
    levels->levelId(6);  // level 7: dot 2 is current; 8, 9 ahead; 10 holds a bonus
    levels->UpdateLevelInfoDots();
    auto child = [&](int dot, int c) {
        return parent->transform()->GetChild(dot)->GetChild(c)->gameObject();
    };
    auto label = [&](int dot, int c) {
        return child(dot, c)->transform()->GetChild(1)->gameObject()->GetComponent<engine::Text>()->text();
    };
    EXPECT_TRUE(child(0, 2)->activeSelf());
    EXPECT_TRUE(child(1, 1)->activeSelf());
    EXPECT_EQ(label(1, 1), "7");
    EXPECT_TRUE(child(2, 0)->activeSelf());
    EXPECT_EQ(label(2, 0), "8");
    EXPECT_EQ(label(3, 0), "9");
    EXPECT_FALSE(child(4, 0)->activeSelf());
    EXPECT_TRUE(child(4, 3)->activeSelf()) << "an extra level ahead shows its badge";
    EXPECT_TRUE(child(4, 3)->transform()->GetChild(0)->gameObject()->activeSelf()) << "the bonus icon";
    EXPECT_FALSE(extra->activeSelf());
}

// The valid file also shows that "@start" is resolved by the child's id and not by its name, which
// is CheckPoint_0.
TEST(AssetsLoader, LevelPathsAndLoadingAFile) {
    EXPECT_EQ(AssetsLoader::LevelPath(LevelType::BONUS, 3), "Levels/Bonus/Level_3");
    EXPECT_EQ(AssetsLoader::LevelPath(LevelType::SUPER_BONUS, 1), "Levels/SuperBonus/Level_1");
    EXPECT_EQ(AssetsLoader::LevelPath(LevelType::EX_LEVEL, 10), "Levels/ExLevel/Level_10");
    TempDir assets;
    assets.Write("Levels/Bonus/Level_3.json",
                 R"({"name":"Level_3","components":[{"type":"Level","levelId":3,"checkPointFirst":"@start"}],
                     "children":[{"id":"start","name":"CheckPoint_0","components":[]}]})");
    assets.Write("Levels/Bonus/Level_4.json", R"({"name":"Level_4","components":[]})");
    engine::Application::SetAssetRootOverride(assets.path());
    engine::AssetDatabase::ResetMain();
    {
        // The inner block ends the scene and the loaded reference before the asset root is
        // switched back.
        SceneTestContext ctx;
        LevelReferance ref = AssetsLoader::GetLevelBonus(3);
        ASSERT_TRUE(ref);
        EXPECT_EQ(ref.level()->levelId, 3);
        ASSERT_TRUE(ref.level()->checkPointFirst);
        EXPECT_EQ(ref.level()->checkPointFirst->name(), "CheckPoint_0");
        // Starts after the good load, so the two errors counted are those of the two refused
        // levels.
        LogCapture log;
        EXPECT_FALSE(AssetsLoader::GetLevelBonus(4)) << "a file without a Level is no level";
        EXPECT_FALSE(AssetsLoader::GetLevelBonus(9)) << "a missing file is no level";
        EXPECT_EQ(log.errors().size(), 2u);
    }
    engine::Application::SetAssetRootOverride("");
    engine::AssetDatabase::ResetMain();
}

}  // namespace
