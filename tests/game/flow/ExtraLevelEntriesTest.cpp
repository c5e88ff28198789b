// The ways into and out of extra levels: the chooser's spin pools, leaving an extra level by
// a skip or a jump, and the developer panel's capped level jumps.
#include <gtest/gtest.h>

#include <set>
#include <string>

#include "engine/prefs/PlayerPrefs.h"
#include "engine/scene/GameObject.h"
#include "engine/ui/Text.h"
#include "game/flow/ExtraLevelSpinner.h"
#include "game/flow/GameFixture.h"

using namespace com::quivo::game;
using cirrus::test::GameFixture;

// Spins on one level alternate the pools (odd: 1, 3, 4; even: 0, 2, 5), never land on the
// panel shown when they start, and the pools are built again for a new level or after five
// spins (six panels less two).
TEST(ExtraLevelSpin, PoolsAlternateAndAreRebuiltForANewLevelOrWhenSpent) {
    cirrus::test::SceneTestContext ctx;
    auto* spinner = ctx.Create("Row")->AddComponent<ExtraLevelSpinner>();
    for (int seed = 0; seed < 20; ++seed) {  // the draws vary; the rules hold for all
        spinner->levelId = -1;
        int shown = 3;
        for (int spin = 1; spin <= 6; ++spin) {
            SCOPED_TRACE("seed " + std::to_string(seed) + " spin " + std::to_string(spin));
            std::set<int> odd(spinner->l1.begin(), spinner->l1.end());
            std::set<int> even(spinner->l2.begin(), spinner->l2.end());
            const bool rebuilt = spin == 1 || spin == 6;
            if (rebuilt) odd = {1, 3, 4}, even = {0, 2, 5};
            odd.erase(shown);
            even.erase(shown);
            const int target = spinner->ChooseTarget(shown, 7, 6);
            const int count = rebuilt ? 1 : spin;
            EXPECT_EQ(spinner->spinCount, count);
            const std::set<int>& due = count % 2 == 1 ? odd : even;
            const std::set<int>& pool = !due.empty() ? due : !odd.empty() ? odd : even;
            EXPECT_TRUE(pool.count(target)) << target;
            if (spin == 1) {
                EXPECT_TRUE(target == 1 || target == 4) << "from panel 3: 1 or 4";
            }
            EXPECT_NE(target, shown);
            shown = target;
        }
        spinner->ChooseTarget(shown, 8, 6);  // a new progress index
        EXPECT_EQ(spinner->spinCount, 1);
        EXPECT_EQ(spinner->levelId, 8);
    }
}

// Leaving an extra level by a skip or a level jump marks it left and builds the normal level
// of the new number: the one parked behind the extra level belonged to the old number.
TEST(ExtraLevelLeave, ASkipOrAJumpDuringAnExtraLevelLeavesItAndBuildsTheNewNumber) {
    for (const bool jump : {false, true}) {
        SCOPED_TRACE(jump ? "jump" : "skip");
        engine::PlayerPrefs::UseMemoryStore();
        engine::PlayerPrefs::DeleteAll();
        GameFixture g;
        Level* parked = g.game->level.get();
        ASSERT_EQ(parked->levelId, 1);
        g.game->ExtraLevelOpen(static_cast<int>(LevelType::CHALLENGE));
        ASSERT_EQ(g.game->levelType, LevelType::CHALLENGE);
        EXPECT_EQ(g.game->levelEx.get(), parked);
        if (jump)
            g.game->LevelSelect(1);
        else
            g.game->SkipLevel();
        g.ctx.StepFrame();
        EXPECT_EQ(g.levels->levelId(), 1);
        EXPECT_EQ(g.game->levelType, LevelType::NORMAL);
        ASSERT_TRUE(g.game->level);
        EXPECT_EQ(g.game->level->levelId, 2) << "the new number's level, not the parked one";
        EXPECT_FALSE(g.game->levelEx);
        EXPECT_EQ(g.levels->levelChallengeManager()->GetLevelStatus(1), 2) << "the challenge is left";
        EXPECT_EQ(g.levelsParent->transform()->childCount(), 1) << "the old instances are gone";
    }
}

// Leaving through the exit button keeps the number: the parked level comes back as it was.
TEST(ExtraLevelLeave, TheExitButtonBringsBackTheParkedLevel) {
    engine::PlayerPrefs::UseMemoryStore();
    engine::PlayerPrefs::DeleteAll();
    GameFixture g;
    Level* parked = g.game->level.get();
    g.game->ExtraLevelOpen(static_cast<int>(LevelType::PORTAL));
    g.game->ExtraLevelExit();
    EXPECT_EQ(g.game->level.get(), parked);
    EXPECT_EQ(g.levels->levelPortalManager()->GetLevelStatus(1), 2);
}

// The developer panel's jumps: a number per type, capped at that type's count and written
// back into the input; blank or not a number does nothing.
TEST(LevelJumps, CapAtEachTypesCountAndWriteItBack) {
    const struct {
        void (GameManager::*jump)(engine::Text*);
        LevelType type;
        const char* typed;
        const char* shown;  // the input afterwards
        bool built;
    } cases[] = {
        {&GameManager::LevelSelectChallenge, LevelType::CHALLENGE, "9", "3", true},
        {&GameManager::LevelSelectPortal, LevelType::PORTAL, "2", "2", true},
        {&GameManager::LevelSelectBonus, LevelType::BONUS, "0", "1", true},
        {&GameManager::LevelSelectSuperBonus, LevelType::SUPER_BONUS, " 7 ", "3", true},
        {&GameManager::LevelSelectExLevel, LevelType::EX_LEVEL, "99", "1", true},
        {&GameManager::LevelSelectRace, LevelType::RACE, "", "", false},
        {&GameManager::LevelSelectChallenge, LevelType::CHALLENGE, "2x", "2x", false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(LevelTypeName(c.type)) + " '" + c.typed + "'");
        engine::PlayerPrefs::UseMemoryStore();
        engine::PlayerPrefs::DeleteAll();
        GameFixture g;
        for (int* count :
             {&g.levels->levelChallengeCount, &g.levels->levelPortalCount, &g.levels->levelSuperBonusCount})
            *count = 3;
        auto* input = g.ctx.Create("Input")->AddComponent<engine::Text>();
        input->text(c.typed);
        (g.game->*c.jump)(input);
        EXPECT_EQ(input->text(), c.shown);
        EXPECT_EQ(g.game->levelType, c.built ? c.type : LevelType::NORMAL);
    }
    // A normal jump: 1-based, blank ignored.
    engine::PlayerPrefs::UseMemoryStore();
    engine::PlayerPrefs::DeleteAll();
    GameFixture g;
    auto* input = g.ctx.Create("Input")->AddComponent<engine::Text>();
    input->text("");
    g.game->LevelSelect(input);
    EXPECT_EQ(g.levels->levelId(), 0);
    input->text("2");
    g.game->LevelSelect(input);
    EXPECT_EQ(g.levels->levelId(), 1);
    EXPECT_EQ(g.game->level->levelId, 2);
}
