/*
 * Checks how the coin, key and ball wallets read, limit and store their balances in PlayerPrefs.
 * Values are planted in the store or set through a wallet, then read back from both sides, since
 * the two may differ: a bad stored value is corrected only in what the wallet returns. Captured
 * log errors and the static update events show what else each call causes.
 */
#include <gtest/gtest.h>

#include <climits>
#include <string>

#include "engine/prefs/PlayerPrefs.h"
#include "game/economy/BallManager.h"
#include "game/economy/CoinManager.h"
#include "game/economy/KeyManager.h"
#include "support/LogCapture.h"
#include "support/SceneTestContext.h"

using namespace com::quivo::game;
using cirrus::test::SceneTestContext;
using engine::GameObject;
using engine::PlayerPrefs;

namespace {

TEST(Wallets, FreshInstallReadsTheAuthoredDefaultWithoutWriting) {
    SceneTestContext ctx;
    auto* coins = ctx.Create("Coins")->AddComponent<CoinManager>();
    coins->initialCoins = 150;
    EXPECT_EQ(coins->coins(), 150);
    EXPECT_FALSE(PlayerPrefs::HasKey("COINS"));
    // The first change starts from the default, not from zero, and is what creates the key: 150 +
    // 25 = 175.
    coins->AddCoins(25);
    EXPECT_EQ(PlayerPrefs::GetInt("COINS"), 175);
}

TEST(Wallets, StoredValuesTheWalletCannotHoldAreReportedOnceAndReplacedByTheNearest) {
    struct Case {
        const char* key;
        int stored;
        int used;
    };
    // Coins run from 0 to INT_MAX, keys from 0 to 3, and balls have a floor of 0. A stored 9 keys
    // therefore reads as 3 and logs one error, while 12 balls pass unchanged.
    const Case cases[] = {
        {"COINS", -7, 0}, {"COINS", INT_MAX, INT_MAX}, {"KEYS", 9, 3}, {"KEYS", -1, 0},
        {"BALLS", -3, 0}, {"BALLS", 12, 12},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.key) + " = " + std::to_string(c.stored));
        PlayerPrefs::SetInt(c.key, c.stored);
        SceneTestContext ctx;
        GameObject* go = ctx.Create("Wallets");
        auto* coins = go->AddComponent<CoinManager>();
        auto* keys = go->AddComponent<KeyManager>();
        auto* balls = go->AddComponent<BallManager>();
        // Capturing starts after the wallets are added, so the count covers just the two reads.
        cirrus::test::LogCapture log;
        auto read = [&] {
            std::string key = c.key;
            return key == "COINS" ? coins->coins() : key == "KEYS" ? keys->keys() : balls->balls();
        };
        EXPECT_EQ(read(), c.used);
        EXPECT_EQ(read(), c.used);
        EXPECT_EQ(log.errors().size(), c.stored == c.used ? 0u : 1u) << "reported once";
        EXPECT_EQ(PlayerPrefs::GetInt(c.key), c.stored) << "reading never writes the store";
        // The store outlives the scene, so the planted key is removed before the next case.
        PlayerPrefs::DeleteAll();
    }
}

TEST(Wallets, CoinSumsStopAtTheLargestBalanceAndNeverGoNegative) {
    PlayerPrefs::SetInt("COINS", INT_MAX);
    SceneTestContext ctx;
    auto* coins = ctx.Create("Coins")->AddComponent<CoinManager>();
    // A plain int sum would overflow here, so the balance has to stay at the limit.
    coins->AddCoins(138);
    EXPECT_EQ(coins->coins(), INT_MAX);
    EXPECT_EQ(PlayerPrefs::GetInt("COINS"), INT_MAX);
    cirrus::test::LogCapture log;
    coins->coins(100 - 250);
    EXPECT_EQ(PlayerPrefs::GetInt("COINS"), 0) << "a balance below zero is refused";
    EXPECT_EQ(log.errors().size(), 1u);
    auto* keys = ctx.Create("Keys")->AddComponent<KeyManager>();
    keys->AddKeys(INT_MAX);
    EXPECT_EQ(keys->keys(), 3);
}

TEST(Wallets, KeysClampToThreeAndRaiseOnEveryWrite) {
    SceneTestContext ctx;
    auto* keys = ctx.Create("Keys")->AddComponent<KeyManager>();
    std::vector<int> raised;
    // The event is static and the handler refers to a local vector, so it must be removed before
    // the test returns.
    auto id = KeyManager::KeysUpdated.Add([&](int v) { raised.push_back(v); });
    struct Case {
        int set;
        int stored;
    };
    for (Case c : {Case{5, 3}, Case{-2, 0}, Case{2, 2}}) {
        keys->keys(c.set);
        // The fallback of -1 tells a missing key from a stored 0.
        EXPECT_EQ(PlayerPrefs::GetInt("KEYS", -1), c.stored) << "keys = " << c.set;
    }
    keys->keys(3);
    // 3 + 1 is clamped back to 3, yet the event is raised again, which gives the second of the two
    // closing 3s.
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
    // Unlike coins, which fall to 0, a negative ball count leaves the 4 in place, and listeners
    // are still told the value kept.
    balls->balls(-1);
    BallManager::BallsUpdated.Remove(id);
    EXPECT_EQ(balls->balls(), 4);
    EXPECT_EQ(PlayerPrefs::GetInt("BALLS"), 4);
    EXPECT_EQ(raised, std::vector<int>{4});
    balls->RemoveBalls(1);
    EXPECT_EQ(PlayerPrefs::GetInt("BALLS"), 3);
}

}  // namespace
