#include <gtest/gtest.h>

#include "engine/prefs/PlayerPrefs.h"
#include "game/economy/BallManager.h"
#include "game/economy/CoinManager.h"
#include "game/economy/KeyManager.h"
#include "support/SceneTestContext.h"

using namespace com::quivo::game;
using cirrus::test::SceneTestContext;
using engine::PlayerPrefs;

namespace {

TEST(Wallets, FreshInstallReadsTheAuthoredDefaultWithoutWriting) {
    SceneTestContext ctx;
    auto* coins = ctx.Create("Coins")->AddComponent<CoinManager>();
    coins->initialCoins = 150;
    EXPECT_EQ(coins->coins(), 150);
    EXPECT_FALSE(PlayerPrefs::HasKey("COINS"));
    coins->AddCoins(25);
    EXPECT_EQ(PlayerPrefs::GetInt("COINS"), 175);
    coins->coins(-5);
    EXPECT_EQ(PlayerPrefs::GetInt("COINS"), -5) << "coins are never clamped";
}

TEST(Wallets, KeysClampToThreeAndRaiseOnEveryWrite) {
    SceneTestContext ctx;
    auto* keys = ctx.Create("Keys")->AddComponent<KeyManager>();
    std::vector<int> raised;
    auto id = KeyManager::KeysUpdated.Add([&](int v) { raised.push_back(v); });
    struct Case {
        int set;
        int stored;
    };
    for (Case c : {Case{5, 3}, Case{-2, 0}, Case{2, 2}}) {
        keys->keys(c.set);
        EXPECT_EQ(PlayerPrefs::GetInt("KEYS", -1), c.stored) << "keys = " << c.set;
    }
    keys->keys(3);
    keys->AddKeys(1);
    KeyManager::KeysUpdated.Remove(id);
    EXPECT_EQ(keys->keys(), 3);
    EXPECT_EQ(raised, (std::vector<int>{3, 0, 2, 3, 3})) << "raised even when nothing changed";
}

TEST(Wallets, ANegativeBallCountKeepsTheStoredOne) {
    PlayerPrefs::SetInt("BALLS", 4);
    SceneTestContext ctx;
    auto* balls = ctx.Create("Balls")->AddComponent<BallManager>();
    std::vector<int> raised;
    auto id = BallManager::BallsUpdated.Add([&](int v) { raised.push_back(v); });
    balls->balls(-1);
    BallManager::BallsUpdated.Remove(id);
    EXPECT_EQ(balls->balls(), 4);
    EXPECT_EQ(PlayerPrefs::GetInt("BALLS"), 4);
    EXPECT_EQ(raised, std::vector<int>{4});
    balls->RemoveBalls(1);
    EXPECT_EQ(PlayerPrefs::GetInt("BALLS"), 3);
}

}  // namespace
