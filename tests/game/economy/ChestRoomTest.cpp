// The chest room: keys open chests, prizes are dealt and paid, the best-prize cycle, the
// first-openings rule and the room closing itself.
#include <gtest/gtest.h>

#include "engine/core/Random.h"
#include "engine/prefs/PlayerPrefs.h"
#include "engine/scene/Transform.h"
#include "engine/ui/Text.h"
#include "game/economy/Chest.h"
#include "game/economy/ChestManager.h"
#include "game/economy/CoinManager.h"
#include "game/economy/KeyManager.h"
#include "game/skins/Character.h"
#include "game/skins/CharacterManager.h"
#include "support/SceneTestContext.h"

using namespace com::quivo::game;
using cirrus::test::SceneTestContext;
using engine::GameObject;

namespace {

// Sets up keys, coins and three trails for a chest room. A test calls Build, which makes the room
// hidden, and then Enter, which shows it and lets it deal the prizes; chest contents can be looked
// up after that.
struct Room : ::testing::Test {
    SceneTestContext ctx;
    KeyManager* keys = nullptr;
    CoinManager* coins = nullptr;
    CharacterManager* characters = nullptr;
    GameObject* trails = nullptr;
    ChestManager* room = nullptr;
    // A count rather than a flag, so closing twice would show as 2.
    int closed = 0;

    void SetUp() override {
        // The cache is static and outlives a test, so without this an unlock in one test could be
        // seen in the next.
        Character::ClearStatusCache();
        // A fixed seed makes the dealing repeatable. The tests still find chests by content and do
        // not rely on which prize lands where.
        engine::Random::InitState(11);
        keys = ctx.Create("Keys")->AddComponent<KeyManager>();
        coins = ctx.Create("Coins")->AddComponent<CoinManager>();
        characters = ctx.Create("Characters")->AddComponent<CharacterManager>();
        trails = ctx.Create("Trails");
        trails->SetActive(false);
        for (int i = 0; i < 3; ++i) {
            auto* t = ctx.Create("T", trails->transform())->AddComponent<CharacterTrail>();
            t->characterName = "TRAIL_" + std::to_string(i);
            // Trail 0 is free, which leaves trails 1 and 2 as the locked ones that can be won.
            t->isFree = i == 0;
        }
        characters->trailsPrefab = trails;
        characters->currentTrailIndex(0);
    }
    // A prize view: child 0 coins (child 0 the amount), child 1 trail (child 1 one icon per trail).
    GameObject* PrizeView(engine::Transform* parent) {
        GameObject* view = ctx.Create("Prize", parent);
        GameObject* coinView = ctx.Create("Coins", view->transform());
        ctx.Create("Amount", coinView->transform())->AddComponent<engine::Text>();
        GameObject* trailView = ctx.Create("Trail", view->transform());
        // Takes up index 0 so that the icons become child 1, where Shown looks for them.
        ctx.Create("Frame", trailView->transform());
        GameObject* icons = ctx.Create("Icons", trailView->transform());
        for (int i = 0; i < 3; ++i) ctx.Create("Icon", icons->transform());
        return view;
    }
    // A 0 in rewardCoins marks the place of the best prize, and a 0 in the cycle means a trail.
    // With {40, 60, 0} and a cycle of {500} the chests hold 40, 60 and 500. The callers pass one
    // reward per chest.
    void Build(std::vector<int> rewardCoins, std::vector<int> cycle, int chestCount) {
        GameObject* go = ctx.Create("Room");
        // Inactive while it is being filled in, so the room does not start up with half its fields
        // set.
        go->SetActive(false);
        room = go->AddComponent<ChestManager>();
        room->rewardCoins = std::move(rewardCoins);
        room->bestPrizeCoinList = std::move(cycle);
        room->GetKeyBtn = ctx.Create("GetKeys");
        room->noThanks = ctx.Create("NoThanks");
        room->bestPrizePrefab = PrizeView(nullptr);
        room->closeEvent.AddListener([this] { ++closed; });
        for (int i = 0; i < chestCount; ++i) {
            GameObject* c = ctx.Create("Chest", go->transform());
            auto* chest = c->AddComponent<Chest>();
            chest->securePanel = ctx.Create("Open", c->transform());
            chest->rewardImage = ctx.Create("Shine", c->transform());
            chest->bestPrizePrefab = PrizeView(c->transform());
        }
    }
    void Enter() {
        room->gameObject()->SetActive(true);
        ctx.StepFrame();
    }
    // Build does not fill the room's chest list; the room does that itself, so this is for use
    // after Enter. The index is not checked.
    Chest* At(int i) { return room->chests[static_cast<size_t>(i)].get(); }
    // Returns -1 when no chest holds a trail. Opened chests are found as well.
    int TrailChest() {
        for (size_t i = 0; i < room->chests.size(); ++i)
            if (room->chests[i]->rewardType == RewardType::Trail) return static_cast<int>(i);
        return -1;
    }
    // Finds the first closed coin chest other than skip. The default of -1 equals no index, so
    // nothing is left out; passing the first result gives a second chest while both are still
    // closed.
    int CoinChest(int skip = -1) {
        for (size_t i = 0; i < room->chests.size(); ++i)
            if (room->chests[i]->rewardType == RewardType::Coin && !room->chests[i]->isOpen() &&
                static_cast<int>(i) != skip)
                return static_cast<int>(i);
        return -1;
    }
    // Turns a prize view into text by child position: the amount if the coin view is active,
    // otherwise the first lit icon as "trail 1", or an empty string if none is lit.
    static std::string Shown(GameObject* view) {
        GameObject* coinView = view->transform()->GetChild(0)->gameObject();
        if (coinView->activeSelf())
            return coinView->transform()->GetChild(0)->gameObject()->GetComponent<engine::Text>()->text();
        engine::Transform* icons = view->transform()->GetChild(1)->GetChild(1);
        for (int i = 0; i < icons->childCount(); ++i)
            if (icons->GetChild(i)->gameObject()->activeSelf()) return "trail " + std::to_string(i);
        return "";
    }
};

TEST_F(Room, KeysOpenChestsThatPayAtOnceAndNoKeyOnlyShakes) {
    engine::PlayerPrefs::SetInt(ChestManager::CR_FIRST_KEY, 4);  // the first-openings rule is spent
    keys->keys(2);
    coins->coins(100);
    Build({40, 60, 0}, {500}, 3);
    Enter();
    EXPECT_EQ(room->rewardType(), RewardType::Coin);
    EXPECT_EQ(Shown(room->bestPrizePrefab.get()), "500");
    EXPECT_FALSE(room->GetKeyBtn->activeSelf()) << "the video offer waits until the keys are gone";

    int total = 0;
    // The sum does not depend on which chest got which prize.
    for (int i = 0; i < 3; ++i) total += At(i)->coin;
    EXPECT_EQ(total, 600) << "40, 60 and the best prize of 500, one each";

    const int first = At(0)->coin;
    room->OpenChest(0);
    EXPECT_TRUE(At(0)->isOpen());
    EXPECT_EQ(keys->keys(), 1);
    EXPECT_EQ(coins->coins(), 100 + first) << "credited when opened";
    EXPECT_EQ(Shown(At(0)->bestPrizePrefab.get()), std::to_string(first));
    room->OpenChest(0);  // already open
    EXPECT_EQ(keys->keys(), 1);
    EXPECT_EQ(coins->coins(), 100 + first);

    room->OpenChest(1);
    EXPECT_EQ(keys->keys(), 0);
    // Called by hand here, as no coins fly in this scene. The video offer and the way out appear
    // shortly after it.
    At(1)->AddCoinComplate();  // the coins have landed
    ctx.Simulate(0.2);
    EXPECT_TRUE(room->GetKeyBtn->activeSelf());
    EXPECT_TRUE(room->noThanks->activeSelf());
    const int before = coins->coins();
    room->OpenChest(2);  // no key: it only shakes
    EXPECT_FALSE(At(2)->isOpen());
    EXPECT_EQ(coins->coins(), before);
    EXPECT_EQ(closed, 0) << "a closed chest keeps the room open";

    room->Get3Keys();
    EXPECT_EQ(keys->keys(), 3);
    EXPECT_FALSE(room->GetKeyBtn->activeSelf());
    room->OpenChest(2);
    EXPECT_TRUE(At(2)->isOpen());
    At(2)->AddCoinComplate();
    // Three keys less this opening leave two. The wait is longer than the closing delays in the
    // next test, so a room that was going to close would have done so.
    ctx.Simulate(2.0);
    EXPECT_EQ(closed, 0) << "keys left with every chest open: the room stays";
    EXPECT_FALSE(room->GetKeyBtn->activeSelf());
    EXPECT_FALSE(room->noThanks->activeSelf());
}

TEST_F(Room, TheRoomClosesOnceNoKeyAndNoClosedChestAreLeft) {
    engine::PlayerPrefs::SetInt(ChestManager::CR_FIRST_KEY, 4);
    keys->keys(2);
    Build({10, 0}, {0}, 2);
    Enter();
    ASSERT_EQ(room->rewardType(), RewardType::Trail);
    const int trail = TrailChest();
    // With chests 0 and 1, this gives the index of the other one.
    const int coin = 1 - trail;
    room->OpenChest(coin);
    At(coin)->AddCoinComplate();
    ctx.Simulate(0.5);
    room->OpenChest(trail);
    EXPECT_EQ(keys->keys(), 0);
    EXPECT_TRUE(trails->transform()
                    ->GetChild(room->bestPrizeTrailId)
                    ->gameObject()
                    ->GetComponent<Character>()
                    ->IsUnlocked());
    EXPECT_EQ(characters->currentTrailIndex(), room->bestPrizeTrailId) << "the won trail is worn";
    EXPECT_EQ(engine::PlayerPrefs::GetInt(CharacterManager::CURRENT_TRAIL_KEY, -1), room->bestPrizeTrailId);
    // The delays add up to 0.5 + 0.75 = 1.25 s, so the room is still open after 1.0 s and has
    // closed by 1.4 s.
    ctx.Simulate(1.0);
    EXPECT_EQ(closed, 0) << "0.5 s after a trail, then 0.75 s more";
    ctx.Simulate(0.4);
    EXPECT_EQ(closed, 1);
}

TEST_F(Room, TheBestPrizeCycleOffersLockedTrailsThenMovesOnWhenAllAreOwned) {
    engine::PlayerPrefs::SetInt(ChestManager::CR_FIRST_KEY, 4);
    Build({10, 0}, {0, 500}, 2);
    for (int visit = 0; visit < 3; ++visit) {
        Enter();
        EXPECT_EQ(room->rewardType(), RewardType::Trail);
        EXPECT_TRUE(room->bestPrizeTrailId == 1 || room->bestPrizeTrailId == 2);
        EXPECT_EQ(Shown(room->bestPrizePrefab.get()), "trail " + std::to_string(room->bestPrizeTrailId));
        EXPECT_EQ(room->bestPrizeCount(), 0) << "a trail on offer keeps the cycle where it is";
        // Hidden again so that the next Enter counts as a new visit.
        room->gameObject()->SetActive(false);
    }
    for (int i = 1; i < 3; ++i)
        trails->transform()->GetChild(i)->gameObject()->GetComponent<Character>()->Unlock();
    // With both trails owned, the 0 at the start of the cycle has nothing to offer and the cycle
    // moves on to index 1, the 500 coins. The second visit finds it there and must not move it
    // again.
    for (int visit = 0; visit < 2; ++visit) {
        Enter();
        EXPECT_EQ(room->rewardType(), RewardType::Coin);
        EXPECT_EQ(room->bestPrizeTrailId, -1);
        EXPECT_EQ(Shown(room->bestPrizePrefab.get()), "500");
        EXPECT_EQ(engine::PlayerPrefs::GetInt(ChestManager::BEST_PRIZE_COUNT_KEY, -1), 1);
        EXPECT_EQ(At(TrailChest() < 0 ? 0 : 0)->rewardType, RewardType::Coin);
        room->gameObject()->SetActive(false);
    }
}

// The key for the first openings is not set here, so the rule is still live. The count goes to 2
// with the first two coin chests, and the third opening trades prizes with the chest that holds
// the trail and sets the count to 4, which means spent.
TEST_F(Room, TheThirdChestEverOpenedPaysTheHiddenTrail) {
    keys->keys(3);
    Build({20, 30, 40, 0}, {0}, 4);
    Enter();
    ASSERT_EQ(room->rewardType(), RewardType::Trail);
    const int trailChest = TrailChest();
    // Both are chosen before either is opened, so a has to be skipped explicitly to get a
    // different chest.
    const int a = CoinChest(), b = CoinChest(a);
    room->OpenChest(a);
    room->OpenChest(b);
    EXPECT_EQ(room->crFirst(), 2);
    const int third = CoinChest();
    // Read before opening, because the trade moves this amount to the other chest.
    const int thirdCoins = At(third)->coin;
    room->OpenChest(third);
    EXPECT_EQ(room->crFirst(), 4);
    EXPECT_EQ(engine::PlayerPrefs::GetInt(ChestManager::CR_FIRST_KEY, 0), 4);
    EXPECT_EQ(At(third)->rewardType, RewardType::Trail);
    EXPECT_EQ(Shown(At(third)->bestPrizePrefab.get()), "trail " + std::to_string(room->bestPrizeTrailId));
    EXPECT_EQ(At(trailChest)->rewardType, RewardType::Coin);
    EXPECT_EQ(At(trailChest)->coin, thirdCoins);
    EXPECT_EQ(Shown(At(trailChest)->bestPrizePrefab.get()), std::to_string(thirdCoins));
    EXPECT_TRUE(trails->transform()
                    ->GetChild(room->bestPrizeTrailId)
                    ->gameObject()
                    ->GetComponent<Character>()
                    ->IsUnlocked());
}

TEST_F(Room, TheFirstOpeningsRuleIsSpentOnTheThirdOpeningEvenWithCoins) {
    // With all trails owned there is none to trade in, yet the third opening still uses up the
    // rule and the chests keep their coins.
    for (int i = 1; i < 3; ++i)
        trails->transform()->GetChild(i)->gameObject()->GetComponent<Character>()->Unlock();
    keys->keys(3);
    Build({20, 30, 40}, {250}, 3);
    Enter();
    for (int i = 0; i < 3; ++i) room->OpenChest(i);
    EXPECT_EQ(room->crFirst(), 4);
    for (int i = 0; i < 3; ++i) EXPECT_EQ(At(i)->rewardType, RewardType::Coin);
}

}  // namespace
