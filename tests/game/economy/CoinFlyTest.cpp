/*
 * Checks how a payout is divided over the coin icons under a panel. Each case builds its icon
 * groups with AddCoinGroup, runs CoinFly::Split or CoinFly::Launch on the panel, and reads the
 * shares back through CoinsOf. Split only writes the icons, while Launch writes them and then
 * shows the panel.
 */
#include <gtest/gtest.h>

#include "game/economy/CoinFly.h"
#include "game/economy/CoinIconRig.h"

using namespace com::quivo::game;
using cirrus::test::AddCoinGroup;
using cirrus::test::CoinsOf;
using cirrus::test::SceneTestContext;

namespace {

TEST(CoinFly, SplitSpreadsTheAmountEvenlyWithTheRemainderOnTheLastIcon) {
    struct Case {
        int amount, icons;
        std::vector<int> coins;
    };
    // The share is the integer quotient and the last icon also takes the remainder: 25 over 4
    // gives 6 each with 1 left, so the last holds 7.
    const Case cases[] = {
        {100, 3, {33, 33, 34}}, {25, 4, {6, 6, 6, 7}},
        {10, 1, {10}},          {2, 3, {0, 0, 2}},  // fewer coins than icons: the last one carries them all
        {0, 2, {0, 0}},
    };
    for (const Case& c : cases) {
        SceneTestContext ctx;
        engine::GameObject* panel = ctx.Create("Panel");
        auto icons = AddCoinGroup(ctx, panel->transform(), "Group", c.icons);
        for (auto* icon : icons) icon->multiply = 3;  // left over from an earlier claim
        CoinFly::Split(panel, c.amount);
        EXPECT_EQ(CoinsOf(icons), c.coins) << c.amount << " over " << c.icons;
        for (auto* icon : icons) EXPECT_EQ(icon->multiply, 1);
    }
}

TEST(CoinFly, EveryGroupCarriesTheWholeAmountHiddenOnesIncluded) {
    SceneTestContext ctx;
    engine::GameObject* panel = ctx.Create("Panel");
    panel->SetActive(false);
    auto front = AddCoinGroup(ctx, panel->transform(), "Front", 3);
    engine::GameObject* box = ctx.Create("Box", panel->transform());
    auto back = AddCoinGroup(ctx, box->transform(), "Back", 2);
    box->SetActive(false);
    front[1]->gameObject()->SetActive(false);  // a hidden icon still takes its share

    // Groups don't share the amount between them: 100 becomes 33, 33, 34 in front and again 50, 50
    // in back.
    CoinFly::Split(panel, 100);
    EXPECT_EQ(CoinsOf(front), (std::vector<int>{33, 33, 34}));
    EXPECT_EQ(CoinsOf(back), (std::vector<int>{50, 50}));
    EXPECT_FALSE(panel->activeSelf()) << "Split only prepares the icons";

    CoinFly::Launch(panel, 7);
    EXPECT_TRUE(panel->activeSelf());
    EXPECT_EQ(CoinsOf(front), (std::vector<int>{2, 2, 3}));
    EXPECT_TRUE(front[0]->active) << "showing the panel starts its icons";
    CoinFly::Split(nullptr, 10);  // no panel: nothing to do
}

}  // namespace
