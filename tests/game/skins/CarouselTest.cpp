// The shop's carousels: the ball row with its wrap and snap, and the sky browser's try.
#include <gtest/gtest.h>

#include <cmath>

#include "engine/assets/AssetDatabase.h"
#include "engine/assets/Prefab.h"
#include "engine/prefs/PlayerPrefs.h"
#include "engine/scene/Transform.h"
#include "game/ball/MovingBall.h"
#include "game/economy/CoinManager.h"
#include "game/flow/LevelManager.h"
#include "game/presentation/LevelThemeManager.h"
#include "game/skins/Character.h"
#include "game/skins/CharacterManager.h"
#include "game/skins/CharacterScroller.h"
#include "game/skins/CharacterScrollerSky.h"
#include "game/skins/CharacterSky.h"
#include "support/SceneTestContext.h"

using namespace com::quivo::game;
using cirrus::test::SceneTestContext;
using engine::GameObject;
using engine::Vector3;

namespace {

// SetUp fills the catalogue and the display row in one loop, so index i means the same ball in
// both. The manager selects among the catalogue's Character entries, while the carousel moves and
// scales the bare objects of the row.
struct Carousel : ::testing::Test {
    SceneTestContext ctx;
    CharacterManager* manager = nullptr;
    CharacterScroller* carousel = nullptr;
    GameObject* row = nullptr;

    void SetUp() override {
        Character::ClearStatusCache();
        manager = ctx.Create("Characters")->AddComponent<CharacterManager>();
        GameObject* catalogue = ctx.Create("Catalogue");
        catalogue->SetActive(false);
        GameObject* player = ctx.Create("Player");
        player->transform()->position({4, 2, -7});
        // The order of these two children matters: TrailHolder becomes child 0 and BallHolder
        // child 1, and the tests read GetChild(1) to see whether the player's ball is hidden.
        ctx.Create("TrailHolder", player->transform());
        ctx.Create("BallHolder", player->transform());
        auto* ball = player->AddComponent<MovingBall>();
        ball->ballRadius = 0.5f;

        GameObject* root = ctx.Create("Carousel");
        // The root stays inactive until a test opens it, so the scroller added below already has
        // its ball and its row when it first becomes active.
        root->SetActive(false);
        GameObject* display = ctx.Create("Display", root->transform());
        display->SetActive(false);
        row = ctx.Create("Row", display->transform());
        for (int i = 0; i < 27; ++i) {
            auto* c = ctx.Create("B", catalogue->transform())->AddComponent<Character>();
            c->characterName = "BALL_" + std::to_string(i);
            ctx.Create("D" + std::to_string(i), row->transform());
        }
        manager->charactersPrefab = catalogue;
        manager->currentCharacterIndex(0);
        carousel = root->AddComponent<CharacterScroller>();
        carousel->movingBall = ball;
        carousel->charactersPrefab = row;
    }
    float X(int i) { return row->transform()->GetChild(i)->localPosition().x; }
    Vector3 Scale(int i) { return row->transform()->GetChild(i)->localScale(); }
};

// The balls sit 3 units apart around the centred one: 0 to 8 run right from 0 to 24, while 26 down
// to 19 run left from -3 to -24. One step back from 0 therefore has to land on 26.
TEST_F(Carousel, TheRowWrapsSoThatBallZeroHasTheLastBallOnItsLeft) {
    carousel->gameObject()->SetActive(true);
    ctx.StepFrame();
    for (int i = 0; i <= 8; ++i) EXPECT_NEAR(X(i), 3.0f * i, 1e-4f) << i;
    for (int k = 1; k <= 8; ++k) EXPECT_NEAR(X(27 - k), -3.0f * k, 1e-4f) << 27 - k;
    EXPECT_NEAR(Scale(0).x, 1.5f, 1e-4f) << "the centred ball is 1.5 times the ball";
    EXPECT_NEAR(Scale(1).x, 1.0f, 1e-4f);
    EXPECT_TRUE(row->transform()->parent()->gameObject()->activeSelf()) << "the display root shows";
    EXPECT_FALSE(carousel->movingBall->transform()->GetChild(1)->gameObject()->activeSelf())
        << "the player's ball hides";

    carousel->PrevCharacter();
    ctx.Simulate(0.5);
    EXPECT_EQ(carousel->currentCharacterIndex, 26);
    EXPECT_NEAR(X(26), 0.0f, 1e-4f) << "stepping back from ball 0 centres ball 26";
    EXPECT_NEAR(X(0), 3.0f, 1e-4f);
    EXPECT_EQ(manager->currentCharacterIndex(), 0) << "browsing does not select";

    carousel->gameObject()->SetActive(false);
    EXPECT_TRUE(carousel->movingBall->transform()->GetChild(1)->gameObject()->activeSelf());
}

// The uneven frame times add up to 0.354 seconds, and the snap must end within them. No frame is
// stepped once it is over, and the total shift must still be one spacing, however the last frame
// falls.
TEST_F(Carousel, ASnapMovesExactlyOneSpaceWhateverTheFrameTimes) {
    carousel->gameObject()->SetActive(true);
    ctx.StepFrame();
    std::vector<float> before;
    for (int i = 0; i < 27; ++i) before.push_back(X(i));
    carousel->NextCharacter();
    EXPECT_TRUE(carousel->snapping());
    for (double dt : {0.013, 0.041, 0.007, 0.09, 0.033, 0.12, 0.05})
        if (carousel->snapping()) ctx.runtime().Frame(dt);
    EXPECT_FALSE(carousel->snapping());
    for (int i = 0; i < 27; ++i) {
        float moved = X(i) - before[static_cast<size_t>(i)];
        // 27 balls at a spacing of 3 form a loop of 81. A ball carried from the left end to the
        // right shows a move of 78, and 78 - 81 = -3, the same as its neighbours. An unwrapped
        // move is about -3, far below the threshold of 40.
        if (std::fabs(moved) > 40.0f) moved += moved > 0 ? -81.0f : 81.0f;  // wrapped to the other end
        EXPECT_NEAR(moved, -3.0f, 1e-4f) << i;
    }
    EXPECT_NEAR(X(1), 0.0f, 1e-4f);
}

// The second argument decides whether the hop counts as a choice: true only moves the carousel,
// false also changes the manager's index. X(12) is read without stepping a frame, so the centring
// has to happen inside the call.
TEST_F(Carousel, SelectingCentresAtOnceAndLeavingReturnsToTheWornBall) {
    carousel->gameObject()->SetActive(true);
    ctx.StepFrame();
    carousel->SetSelectCharacterNow(12, true);
    EXPECT_NEAR(X(12), 0.0f, 1e-4f);
    EXPECT_EQ(manager->currentCharacterIndex(), 0) << "a shown hop is not a choice";
    carousel->SetSelectCharacterNow(40, false);
    EXPECT_EQ(manager->currentCharacterIndex(), 0) << "out of range falls back to ball 0";
    carousel->SetSelectCharacterNow(5, false);
    EXPECT_EQ(manager->currentCharacterIndex(), 5);
    // Browsing on to ball 6 leaves the manager's index at 5, which gives Exit a move to undo.
    carousel->NextCharacter();
    ctx.Simulate(0.5);
    carousel->Exit();
    ctx.Simulate(0.5);
    EXPECT_EQ(carousel->currentCharacterIndex, 5);
    EXPECT_NEAR(X(5), 0.0f, 1e-4f);
}

struct SkyBrowser : ::testing::Test {
    SceneTestContext ctx;
    LevelThemeManager* themes = nullptr;
    LevelManager* levels = nullptr;
    CoinManager* wallet = nullptr;
    CharacterScrollerSky* browser = nullptr;

    void SetUp() override {
        Character::ClearStatusCache();
        wallet = ctx.Create("Coins")->AddComponent<CoinManager>();
        levels = ctx.Create("Levels")->AddComponent<LevelManager>();
        auto prefab = engine::AssetDatabase::Main().Load<engine::Prefab>("themes/LevelThemeManager");
        ASSERT_TRUE(prefab);
        GameObject* go = prefab->Instantiate(ctx.scene());
        themes = go->GetComponent<LevelThemeManager>();
        ASSERT_NE(themes, nullptr);
        GameObject* ui = ctx.Create("SkyTab");
        // The tab is inactive while its five button slots are filled, and Open activates it later.
        // Each slot gets an object of its own, so the tests can read the active states separately.
        ui->SetActive(false);
        browser = ui->AddComponent<CharacterScrollerSky>();
        for (auto* slot : {&browser->unlockButton, &browser->selectButon, &browser->selectedButon,
                           &browser->tryButon, &browser->tryAdsButon})
            *slot = ctx.Create("Button", ui->transform());
        ctx.StepFrame();
    }
    void Open() {
        browser->gameObject()->SetActive(true);
        ctx.StepFrame();
    }
    // Exit runs while the tab is still active; the tests then read which sky the theme manager is
    // left with.
    void Close() {
        browser->Exit();
        browser->gameObject()->SetActive(false);
    }
};

// The saved sky is set before opening because the browser starts from it. Stepping back goes 2, 1,
// count - 1, and one step forward from there gives 1 again, so the cycle skips 0. Closing drops
// the preview and the saved sky 2 is selected again.
TEST_F(SkyBrowser, BrowsingWrapsPastSkyZeroAndOnlyPreviews) {
    themes->levelThemeSkyHDRCurrrent(2);
    Open();
    const int count = themes->skyCount();
    ASSERT_GE(count, 5);
    EXPECT_TRUE(browser->selectedButon->activeSelf());
    browser->PrevCharacter();
    EXPECT_EQ(browser->currentCharacterIndex, 1);
    browser->PrevCharacter();
    EXPECT_EQ(browser->currentCharacterIndex, count - 1) << "sky 0 is never offered";
    browser->NextCharacter();
    EXPECT_EQ(browser->currentCharacterIndex, 1);
    EXPECT_EQ(themes->levelThemeSkyHDRCurrrent(), 2) << "browsing stores nothing";
    Close();
    EXPECT_EQ(themes->levelThemeSkyHDRSelect(), 2);
}

TEST_F(SkyBrowser, ASkyIsBoughtOnlyWithItsPrice) {
    themes->levelThemeSkyHDRCurrrent(2);
    Open();
    browser->NextCharacter();  // sky 3, locked
    CharacterSky* sky = themes->selectedSky();
    ASSERT_FALSE(sky->IsUnlocked());
    // One coin short, the unlock button still shows, but pressing it changes neither the sky nor
    // the wallet. With exactly the price the sky is bought, the wallet drops to 0 and sky 3
    // becomes the saved one.
    wallet->coins(sky->price - 1);
    browser->ButtonStatus();
    EXPECT_TRUE(browser->unlockButton->activeSelf());
    EXPECT_TRUE(browser->tryAdsButon->activeSelf());
    browser->UnlockCharacter();
    EXPECT_FALSE(sky->IsUnlocked());
    EXPECT_EQ(wallet->coins(), sky->price - 1);
    wallet->coins(sky->price);
    browser->UnlockCharacter();
    EXPECT_TRUE(sky->IsUnlocked());
    EXPECT_EQ(wallet->coins(), 0);
    EXPECT_EQ(themes->levelThemeSkyHDRCurrrent(), 3);
}

// A trial is tied to the level id at which it began. On level 6 the selected sky is 4 while the
// saved one stays 2, even after closing and reopening. Opening the browser on level 7 ends the
// trial: tryCharacterId returns to -1 and sky 2 is selected.
TEST_F(SkyBrowser, ATriedSkyLastsForTheLevelItWasTriedOn) {
    levels->levelId(6);
    themes->levelThemeSkyHDRCurrrent(2);
    Open();
    browser->NextCharacter();
    browser->NextCharacter();  // sky 4
    browser->TryCharacterAds();
    ctx.StepFrame();
    EXPECT_FALSE(browser->tryAdsButon->activeSelf()) << "no second try of the sky being tried";
    Close();
    EXPECT_EQ(themes->levelThemeSkyHDRSelect(), 4) << "the level shows the tried sky";
    EXPECT_EQ(themes->levelThemeSkyHDRCurrrent(), 2) << "nothing is stored";

    Open();  // same level
    EXPECT_EQ(browser->currentCharacterIndex, 4);
    Close();

    levels->levelId(7);  // the next level
    Open();
    EXPECT_EQ(browser->currentCharacterIndex, 2) << "the browser is back on the saved sky";
    EXPECT_EQ(browser->tryCharacterId, -1);
    Close();
    EXPECT_EQ(themes->levelThemeSkyHDRSelect(), 2);
}

}  // namespace
