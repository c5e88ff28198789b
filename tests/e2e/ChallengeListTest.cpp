// The challenge list from the start menu's levels panel: pages of nine with the four looks,
// the page of the next challenge, an opened level played from it, and a completed one played
// again through the rewarded replay video.
#include <gtest/gtest.h>

#include <string>

#include "InterfaceFixture.h"
#include "engine/prefs/PlayerPrefs.h"
#include "game/flow/GameManager.h"
#include "game/flow/LevelManager.h"
#include "game/foundation/LevelType.h"

using com::quivo::game::GameState;
using com::quivo::game::LevelManager;
using com::quivo::game::LevelType;

namespace {

class ChallengeList : public cirrus::test::InterfaceFixture {
protected:
    // Statuses by 1-based challenge number; the rest stay 0.
    void BootWith(std::initializer_list<std::pair<int, int>> statuses) {
        for (auto [id, status] : statuses)
            engine::PlayerPrefs::SetInt("LC_STATUS_" + std::to_string(id), status);
        BootAt(4);
    }
    void OpenList() {
        game->SetMenuUI(8);
        ctx.Simulate(1.0);
        Tap("LevelsPanel/Window/Challenges", 1.0);
        ASSERT_TRUE(Shown("ChallengeList"));
    }
    std::string Look(int number) {
        const std::string b = "ChallengeList/Window/Viewport/Pages/Page_" + std::to_string((number - 1) / 9) +
                              "/Challenge_" + std::to_string(number) + "/";
        std::string seen;
        for (const char* look : {"Reach", "Lock", "Open", "Completed", "Failed"})
            if (At(b + look) && At(b + look)->activeSelf())
                seen += seen.empty() ? look : std::string("+") + look;
        return seen;
    }
};

}  // namespace

TEST_F(ChallengeList, ShowsEachStatusAndThePageOfTheNextLevel) {
    // Challenges 1-9 done or left: the next one (10) is on the second page.
    BootWith({{1, 3}, {2, 2}, {3, 3}, {4, 3}, {5, 2}, {6, 3}, {7, 3}, {8, 3}, {9, 3}, {10, 1}});
    OpenList();
    EXPECT_EQ(Look(1), "Failed") << "status 3";
    EXPECT_EQ(Look(2), "Completed") << "status 2";
    EXPECT_EQ(Look(10), "Open") << "status 1";
    EXPECT_EQ(Look(11), "Reach+Lock") << "status 0";
    const auto corners = At("ChallengeList/Window/Viewport/Pages/Page_1")
                             ->GetComponent<engine::RectTransform>()
                             ->GetWorldCorners();
    EXPECT_NEAR((corners[0].x + corners[2].x) * 0.5f, 270.0f, 1.0f) << "the second page is shown";
    // Taps on a level not yet reached do nothing.
    Tap("ChallengeList/Window/Viewport/Pages/Page_1/Challenge_11");
    EXPECT_TRUE(Shown("ChallengeList"));
    EXPECT_EQ(game->levelType, LevelType::NORMAL);
}

TEST_F(ChallengeList, AnOpenedLevelIsPlayedFromTheList) {
    BootWith({{1, 3}, {2, 1}});
    OpenList();
    Tap("ChallengeList/Window/Viewport/Pages/Page_0/Challenge_2", 1.0);
    EXPECT_FALSE(Shown("ChallengeList"));
    ASSERT_EQ(game->levelType, LevelType::CHALLENGE);
    EXPECT_EQ(game->level->levelId, 2);
    EXPECT_EQ(LevelManager::Instance()->levelChallengeManager()->levelOpenId(), 2);
    EXPECT_FALSE(Shown("MainUI"));
    TapToStart();
    EXPECT_EQ(game->gameState(), GameState::Play);
}

TEST_F(ChallengeList, ACompletedLevelIsReplayedAfterTheVideo) {
    BootWith({{1, 3}, {2, 1}});
    ctx.Simulate(12.0);  // the advert service loads its first video
    OpenList();
    Tap("ChallengeList/Window/Viewport/Pages/Page_0/Challenge_1", 1.0);  // the scripted video pays
    EXPECT_FALSE(Shown("ChallengeList/Lock")) << "the list is free again";
    ASSERT_EQ(game->levelType, LevelType::CHALLENGE);
    EXPECT_EQ(game->level->levelId, 1);
    TapToStart();
}
