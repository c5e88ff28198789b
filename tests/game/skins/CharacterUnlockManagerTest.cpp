/*
 * Checks the sequence in which balls are offered for unlocking. The manager walks a list of ball
 * numbers, skips owned balls and shows one target for four steps before moving on. The step and
 * the list position live in PlayerPrefs as SMID and SID, so they outlast a manager. The tests
 * drive it with SkinUnlockMenuId and read the outcome from its result, the position and the active
 * display balls.
 */
#include <gtest/gtest.h>

#include "engine/prefs/PlayerPrefs.h"
#include "engine/scene/Transform.h"
#include "game/skins/Character.h"
#include "game/skins/CharacterUnlockManager.h"
#include "support/SceneTestContext.h"

using namespace com::quivo::game;
using cirrus::test::SceneTestContext;
using engine::PlayerPrefs;

namespace {

// Ten display balls "Ball_0" … "Ball_9".
struct UnlockFixture : ::testing::Test {
    SceneTestContext ctx;
    engine::GameObject* balls = ctx.Create("UnlockBalls");
    CharacterUnlockManager* unlock = ctx.Create("Unlock")->AddComponent<CharacterUnlockManager>();

    void SetUp() override {
        for (int i = 0; i < 10; ++i)
            ctx.Create("Ball_" + std::to_string(i), balls->transform())
                ->AddComponent<Character>()
                ->characterName = "Ball_" + std::to_string(i);
        unlock->skinUnlockBalls = balls;
    }
    Character* Ball(int i) {
        return balls->transform()->GetChild(i)->gameObject()->GetComponent<Character>();
    }
    std::vector<int> Shown() {
        std::vector<int> out;
        for (int i = 0; i < 10; ++i)
            if (balls->transform()->GetChild(i)->gameObject()->activeSelf()) out.push_back(i);
        return out;
    }
};

// List entries count from 1 and children from 0: number 5 is Ball(4), number 9 is Ball(8) and
// number 2 is Ball(1). The first call skips the owned ball, then four calls return 0 to 3 for
// number 9. The fourth moves the position on to 2 and resets the stored step to 0.
TEST_F(UnlockFixture, AnOwnedBallIsSkippedAndEachTargetGetsFourStepsBeforeTheNextOne) {
    unlock->skinRandomIdList = {5, 9, 2};
    Ball(4)->Unlock();  // number 5
    EXPECT_EQ(unlock->SkinUnlockMenuId(), 0);
    EXPECT_EQ(unlock->sIdCurrent(), 1) << "target moved to number 9";
    EXPECT_EQ(Shown(), std::vector<int>{8});
    EXPECT_EQ(unlock->SkinUnlockMenuId(), 1);
    EXPECT_EQ(unlock->SkinUnlockMenuId(), 2);
    EXPECT_EQ(unlock->SkinUnlockMenuId(), 3);
    EXPECT_EQ(unlock->sIdCurrent(), 2) << "not taken: number 2 is next";
    EXPECT_EQ(PlayerPrefs::GetInt("SMID", -1), 0);
    EXPECT_EQ(unlock->SkinUnlockMenuId(), 0);
    EXPECT_EQ(Shown(), std::vector<int>{1});
    EXPECT_EQ(unlock->currentSkinId(), 1);
}

TEST_F(UnlockFixture, TheListWrapsToItsStartAndEndsWhenEveryBallIsOwned) {
    unlock->skinRandomIdList = {1, 2};
    unlock->sIdCurrent(1);
    Ball(1)->Unlock();
    EXPECT_EQ(unlock->SkinUnlockMenuId(), 0);
    EXPECT_EQ(unlock->sIdCurrent(), 0) << "searched again from the start";
    EXPECT_EQ(Shown(), std::vector<int>{0});

    Ball(0)->Unlock();
    // Leaves only ball 7 showing, a ball that is not in the list, so a change to the display row
    // would be noticed.
    for (int i = 0; i < 10; ++i) balls->transform()->GetChild(i)->gameObject()->SetActive(i == 7);
    // The result 4 lies outside the steps 0 to 3 and means that there is no ball to offer.
    EXPECT_EQ(unlock->SkinUnlockMenuId(), 4);
    EXPECT_EQ(unlock->sIdCurrent(), CharacterUnlockManager::kNoBallLeft);
    EXPECT_EQ(unlock->SkinUnlockMenuId(), 4);
    EXPECT_EQ(Shown(), std::vector<int>{7}) << "display balls untouched once nothing is left";
    EXPECT_EQ(unlock->currentSkinId(), -1);
}

// A missing row gives the same result 4 as a finished list, but the position stays at 1 instead of
// becoming kNoBallLeft, so the search can go on once the row is there.
TEST_F(UnlockFixture, WithoutTheDisplayRowNothingIsOfferedAndTheProgressIsKept) {
    unlock->skinRandomIdList = {1, 2};
    unlock->skinUnlockBalls.Reset();
    unlock->sIdCurrent(1);
    EXPECT_EQ(unlock->SkinUnlockMenuId(), 4);
    EXPECT_EQ(unlock->currentSkinId(), -1);
    EXPECT_EQ(PlayerPrefs::GetInt("SID", 0), 1) << "not marked as finished";
}

TEST_F(UnlockFixture, StepsAndPositionsArePersistedAndNeverNegative) {
    unlock->skinUnlockMenuId(-3);
    EXPECT_EQ(PlayerPrefs::GetInt("SMID", -1), 0);
    unlock->sIdCurrent(2);
    auto* fresh = ctx.Create("Fresh")->AddComponent<CharacterUnlockManager>();
    EXPECT_EQ(fresh->sIdCurrent(), 2) << "read back from the store";
}

}  // namespace
