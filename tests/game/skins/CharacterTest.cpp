/*
 * Checks how a skin's status is stored, how prices grow with the number of owned skins, and how a
 * selection is saved and announced. The fixture gives one manager twelve balls and four trails,
 * each using its name as its PlayerPrefs key. Skins and manager share that store, so a test can
 * write a status there and read the effect through the manager.
 */
#include <gtest/gtest.h>

#include "engine/prefs/PlayerPrefs.h"
#include "engine/scene/Transform.h"
#include "game/skins/Character.h"
#include "game/skins/CharacterManager.h"
#include "support/SceneTestContext.h"

using namespace com::quivo::game;
using cirrus::test::SceneTestContext;
using engine::PlayerPrefs;

namespace {

struct SkinFixture : ::testing::Test {
    SceneTestContext ctx;
    // These initialisers call ctx, so ctx must stay declared above them: members are initialised
    // in declaration order.
    CharacterManager* manager = ctx.Create("Characters")->AddComponent<CharacterManager>();
    engine::GameObject* balls = ctx.Create("Balls");
    engine::GameObject* trails = ctx.Create("Trails");

    void SetUp() override {
        for (int i = 0; i < 12; ++i) AddSkin<Character>(balls, "Ball_" + std::to_string(i));
        for (int i = 0; i < 4; ++i) AddSkin<CharacterTrail>(trails, "Trail_" + std::to_string(i));
        manager->charactersPrefab = balls;
        manager->trailsPrefab = trails;
    }
    template <class T>
    T* AddSkin(engine::GameObject* parent, const std::string& name) {
        auto* c = ctx.Create(name, parent->transform())->AddComponent<T>();
        c->characterName = name;
        return c;
    }
    Character* Ball(int i) {
        return balls->transform()->GetChild(i)->gameObject()->GetComponent<Character>();
    }
};

// The stored values are 2 for tried and 1 for owned, so owning replaces 2 with 1 and a later try
// must not bring 2 back. A free skin counts as owned even with 0 in the store.
TEST_F(SkinFixture, StatusesMoveUpAndFreeSkinsAreAlwaysOwned) {
    Character* b = Ball(0);
    EXPECT_FALSE(b->IsUnlocked());
    b->Try();
    EXPECT_EQ(PlayerPrefs::GetInt("Ball_0"), 2);
    EXPECT_TRUE(b->IsTrayed());
    EXPECT_FALSE(b->IsUnlocked());
    b->Unlock();
    EXPECT_EQ(PlayerPrefs::GetInt("Ball_0"), 1);
    b->Try();
    EXPECT_EQ(PlayerPrefs::GetInt("Ball_0"), 1) << "trying an owned skin stores nothing";
    Character* free = Ball(1);
    free->isFree = true;
    PlayerPrefs::SetInt("Ball_1", 0);
    EXPECT_TRUE(free->IsUnlocked() && free->IsTrayed());
}

TEST_F(SkinFixture, PricesFollowTheOwnedCount) {
    struct Case {
        int owned;
        int ball;
    };
    // A ball costs 300 for each one owned, with a floor of 300 and a cap of 3000: 0 owned gives
    // 300, 9 give 2700, and 12 give 3000 rather than 3600.
    for (Case c : {Case{0, 300}, Case{1, 300}, Case{2, 600}, Case{9, 2700}, Case{10, 3000}, Case{12, 3000}}) {
        // The statuses below are written straight to PlayerPrefs, so those cached in the previous
        // round have to be dropped first.
        Character::ClearStatusCache();
        for (int i = 0; i < 12; ++i) PlayerPrefs::SetInt("Ball_" + std::to_string(i), i < c.owned ? 1 : 0);
        EXPECT_EQ(manager->GetCharacterPrize(), c.ball) << c.owned << " owned";
    }
    for (int i = 0; i < 2; ++i)
        trails->transform()->GetChild(i)->gameObject()->GetComponent<Character>()->Unlock();
    EXPECT_EQ(manager->GetTrialPrize(), 2000);
}

TEST_F(SkinFixture, SelectionPersistsAndAnInvalidBallIndexBecomesTheFirst) {
    std::vector<engine::GameObject*> raised;
    auto id = CharacterManager::CharacterUpdated.Add([&](engine::GameObject* go) { raised.push_back(go); });
    manager->currentCharacterIndex(3);
    EXPECT_EQ(PlayerPrefs::GetInt("CURRENT_CHARACTER"), 3);
    EXPECT_EQ(CharacterManager::currentCharacter.get(), Ball(3)->gameObject());
    ASSERT_FALSE(raised.empty());
    EXPECT_EQ(raised.back(), Ball(3)->gameObject());
    manager->currentCharacterIndex(30);
    // The handler captures the local vector by reference and the event is static, so it is removed
    // before the test ends.
    CharacterManager::CharacterUpdated.Remove(id);
    EXPECT_EQ(manager->currentCharacterIndex(), 0);
    EXPECT_EQ(PlayerPrefs::GetInt("CURRENT_CHARACTER"), 0);
    EXPECT_EQ(CharacterManager::currentCharacter.get(), Ball(0)->gameObject());

    manager->currentTrailIndex(2);
    EXPECT_EQ(PlayerPrefs::GetInt("CURRENT_TRAIL"), 2);
    EXPECT_EQ(CharacterManager::currentTrail->name(), "Trail_2");
}

}  // namespace
