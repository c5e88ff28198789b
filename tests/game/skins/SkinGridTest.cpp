// The ball and trail grids of the shop: selecting owned skins, the random unlock with its
// price, its candidates and its hop animation.
#include <gtest/gtest.h>

#include <set>

#include "engine/core/Random.h"
#include "engine/prefs/PlayerPrefs.h"
#include "engine/scene/Transform.h"
#include "engine/ui/Button.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/ScrollSnap.h"
#include "game/economy/CoinManager.h"
#include "game/skins/ButtonEnableDisable.h"
#include "game/skins/Character.h"
#include "game/skins/CharacterManager.h"
#include "game/skins/CharacterUnlockManager.h"
#include "game/skins/SkinButtonContollerUI.h"
#include "game/skins/SkinButtonUI.h"
#include "game/skins/SkinTrailButtonContollerUI.h"
#include "support/SceneTestContext.h"

using namespace com::quivo::game;
using cirrus::test::SceneTestContext;
using engine::GameObject;

namespace {

// Up to three candidates give six hops, and the larger sets tried here give eight. The ids start
// at 10 so that a sequence of list positions instead of ids would fail. Twenty fixed seeds keep
// the draws repeatable.
TEST(RandomUnlockDraw, HopCountsAndNoSkinTwiceInARow) {
    struct Case {
        int candidates, hops;
    };
    for (Case c : {Case{1, 6}, Case{2, 6}, Case{3, 6}, Case{4, 8}, Case{5, 8}, Case{9, 8}}) {
        std::vector<int> ids;
        for (int i = 0; i < c.candidates; ++i) ids.push_back(10 + i);
        for (uint32_t seed = 1; seed <= 20; ++seed) {
            engine::Random::InitState(seed);
            const std::vector<int> hops = SkinGridUI::HopSequence(ids);
            ASSERT_EQ(static_cast<int>(hops.size()), c.hops) << c.candidates << " candidates";
            std::set<int> seen(hops.begin(), hops.end());
            for (int h : hops) EXPECT_TRUE(h >= 10 && h < 10 + c.candidates);
            // A single candidate has to repeat itself, so the rule about neighbouring hops applies
            // only from two candidates on.
            if (c.candidates == 1) continue;
            for (size_t i = 1; i < hops.size(); ++i) EXPECT_NE(hops[i], hops[i - 1]);
            // Two candidates alternate, so the prize is the one not drawn at the fifth hop.
            if (c.candidates == 2) {
                EXPECT_NE(hops.back(), hops[4]);
            }
        }
    }
}

// Three pages of nine ball cells on a paged view; coins in the wallet.
struct BallGrid : ::testing::Test {
    SceneTestContext ctx;
    CharacterManager* manager = nullptr;
    CoinManager* wallet = nullptr;
    GameObject* catalogue = nullptr;
    engine::ScrollSnap* pages = nullptr;
    SkinButtonContollerUI* grid = nullptr;
    GameObject* lockPanel = nullptr;

    // Builds the catalogue first, then an inactive panel with its pages, cells and buttons, and
    // adds the grid last. The cells get no ids here: the grid numbers them by itself, and Cell
    // looks them up by that number.
    void SetUp() override {
        Character::ClearStatusCache();
        // A fixed seed makes the random prize the same on each run; the tests still accept any
        // allowed ball instead of relying on a particular one.
        engine::Random::InitState(7);
        wallet = ctx.Create("Coins")->AddComponent<CoinManager>();
        manager = ctx.Create("Characters")->AddComponent<CharacterManager>();
        catalogue = ctx.Create("Balls");
        catalogue->SetActive(false);
        for (int i = 0; i < 27; ++i) {
            auto* c =
                ctx.Create("Ball_" + std::to_string(i), catalogue->transform())->AddComponent<Character>();
            c->characterName = "BALL_" + std::to_string(i);
            // Ball 0 is free, so Owned starts at 1 and the first price is 300.
            c->isFree = i == 0;
        }
        manager->charactersPrefab = catalogue;
        manager->currentCharacterIndex(0);

        GameObject* panel = ctx.Create("Grid");
        panel->SetActive(false);
        panel->AddComponent<engine::RectTransform>();
        GameObject* viewport = ctx.Create("Viewport", panel->transform());
        viewport->AddComponent<engine::RectTransform>()->sizeDelta({900, 900});
        GameObject* content = ctx.Create("Pages", viewport->transform());
        pages = viewport->AddComponent<engine::ScrollSnap>();
        pages->content = content->AddComponent<engine::RectTransform>();
        for (int p = 0; p < 3; ++p) {
            GameObject* page = ctx.Create("Page_" + std::to_string(p), content->transform());
            page->AddComponent<engine::RectTransform>();
            for (int k = 0; k < 9; ++k) {
                GameObject* cell = ctx.Create("Cell", page->transform());
                cell->AddComponent<engine::RectTransform>();
                auto* b = cell->AddComponent<SkinButtonUI>();
                b->button = cell->AddComponent<engine::Button>();
                b->selectImg = ctx.Create("Select", cell->transform());
                b->lockImg = ctx.Create("Lock", cell->transform());
            }
        }
        lockPanel = ctx.Create("LockPanel", panel->transform());
        lockPanel->SetActive(false);
        auto buyButton = [&](const char* name) {
            GameObject* go = ctx.Create(name, panel->transform());
            go->AddComponent<engine::Button>();
            return go->AddComponent<ButtonEnableDisable>();
        };
        grid = panel->AddComponent<SkinButtonContollerUI>();
        grid->pageView = pages;
        grid->content = content;
        grid->lockPanel = lockPanel;
        grid->unlockRandomBtn = buyButton("Buy");
        grid->unlockRandomRewBtn = buyButton("Video");
    }
    // Activates the panel and lets two frames pass before a test reads cells, price or buttons.
    void Open() {
        grid->gameObject()->SetActive(true);
        ctx.StepFrames(2);
    }
    // Returns null when no cell carries the id, so callers pass ids from 0 to 26.
    SkinButtonUI* Cell(int id) {
        for (auto& b : grid->skinButtons)
            if (b->id == id) return b.get();
        return nullptr;
    }
    Character* Ball(int i) {
        return catalogue->transform()->GetChild(i)->gameObject()->GetComponent<Character>();
    }
    int Owned() {
        int n = 0;
        for (int i = 0; i < 27; ++i) n += Ball(i)->IsUnlocked();
        return n;
    }
    // Unlocks page 0 except for the listed balls, which become the candidates for a draw. With {3,
    // 5, 7} six balls are owned; with an empty list the page has nothing left to win.
    void OwnFirstPageBut(std::initializer_list<int> locked) {
        for (int i = 0; i < 9; ++i)
            if (std::find(locked.begin(), locked.end(), i) == locked.end()) Ball(i)->Unlock();
    }
};

// Cells are numbered through the pages, nine to a page, so cell 13 is on page 13 / 9 = 1. Ball 0
// is free and ball 4 unlocked, which makes two owned balls and a price of 2 * 300 = 600.
TEST_F(BallGrid, CellsNumberThePagesAndMarkLockedAndWornBalls) {
    Ball(4)->Unlock();
    manager->currentCharacterIndex(4);
    Open();
    ASSERT_EQ(grid->skinButtons.size(), 27u);
    EXPECT_EQ(Cell(13)->gameObject()->transform()->parent()->GetSiblingIndex(), 1) << "ball 13 is on page 1";
    for (int id : {0, 4, 13, 26}) {
        EXPECT_EQ(Cell(id)->lockImg->activeSelf(), id != 0 && id != 4) << id;
        EXPECT_EQ(Cell(id)->selectImg->activeSelf(), id == 4) << id;
    }
    EXPECT_EQ(grid->coinMin, 600) << "two owned balls";

    // Tapping a locked ball selects nothing; an owned one becomes the worn ball (here without
    // a carousel only the marks follow: the carousel applies the choice).
    Cell(13)->button->Press();
    EXPECT_EQ(manager->currentCharacterIndex(), 4);
    EXPECT_FALSE(Cell(13)->selectImg->activeSelf());
    Cell(0)->button->Press();
    EXPECT_TRUE(Cell(0)->selectImg->activeSelf());
    EXPECT_FALSE(Cell(4)->selectImg->activeSelf());
}

// The purchase is settled inside UnlockRandom and the hops only play it out afterwards. Ownership,
// selection, wallet and store are therefore checked before time is simulated, and the marks on the
// cells only once the animation has ended.
TEST_F(BallGrid, PaidUnlockTakesOneLockedBallOfThePageShown) {
    wallet->coins(1000);
    OwnFirstPageBut({3, 5, 7});
    Open();
    const int price = manager->GetCharacterPrize();
    ASSERT_EQ(price, 1800);  // six owned balls
    // Five coins more than the price make the deduction visible: 1805 - 1800 leaves 5. The frame
    // that follows lets the grid run once with the new balance.
    wallet->coins(price + 5);
    ctx.StepFrame();
    grid->UnlockRandom(false);
    EXPECT_TRUE(grid->unlockRandomAnimCo());
    EXPECT_TRUE(lockPanel->activeSelf());
    // Owned, worn and paid before the hops are shown, and on disk.
    const int prize = manager->currentCharacterIndex();
    EXPECT_TRUE(prize == 3 || prize == 5 || prize == 7) << prize;
    EXPECT_TRUE(Ball(prize)->IsUnlocked());
    EXPECT_EQ(wallet->coins(), 5);
    EXPECT_EQ(engine::PlayerPrefs::GetInt(Ball(prize)->characterName, 0), 1);

    // A tap during the hops changes nothing.
    grid->UnlockRandom(true);
    // Six balls plus the prize make 7. The second request is a rewarded one, which costs no coins,
    // so it is the running animation that blocks it and not the wallet.
    EXPECT_EQ(Owned(), 7);
    Cell(0)->button->Press();
    EXPECT_EQ(manager->currentCharacterIndex(), prize);

    // Three seconds are enough for the hops to finish, after which the lock panel closes and the
    // prize cell shows its mark.
    ctx.Simulate(3.0);
    EXPECT_FALSE(grid->unlockRandomAnimCo());
    EXPECT_FALSE(lockPanel->activeSelf());
    EXPECT_TRUE(Cell(prize)->selectImg->activeSelf());
    EXPECT_FALSE(Cell(prize)->lockImg->activeSelf());
    EXPECT_EQ(Owned(), 7) << "one ball per unlock";
}

// In the first case only ball 0 is owned, so the price is 300 and 299 coins are one short. In the
// other two page 0 is fully owned, and neither a video nor 5000 coins may take a ball from the
// later pages, which are still locked.
TEST_F(BallGrid, ShortOfCoinsOrAnEmptyPageUnlocksNothing) {
    struct Case {
        const char* what;
        int coins;
        bool rewarded;
        bool fullPage;
    };
    for (Case c : {Case{"short of coins", 299, false, false},
                   Case{"video on a page with no locked ball", 0, true, true},
                   Case{"coins on a page with no locked ball", 5000, false, true}}) {
        SCOPED_TRACE(c.what);
        Character::ClearStatusCache();
        // Puts the balls unlocked by the previous case back to locked. Ball 0 is left out because
        // it is free.
        for (int i = 1; i < 27; ++i) Ball(i)->Restart();
        if (c.fullPage) OwnFirstPageBut({});
        const int owned = Owned();
        wallet->coins(c.coins);
        Open();
        grid->UnlockRandom(c.rewarded);
        EXPECT_EQ(Owned(), owned);
        EXPECT_EQ(wallet->coins(), c.coins);
        EXPECT_FALSE(lockPanel->activeSelf());
        EXPECT_FALSE(grid->unlockRandomBtn->IsEnabled());
        EXPECT_FALSE(grid->unlockRandomAnimCo());
        // Closing the panel makes Open in the next case activate it again with the new coins and
        // statuses.
        grid->gameObject()->SetActive(false);
    }
}

// Seven owned balls cost 2100, which 2200 coins would cover. The eighth raises the price to 2400
// with no frame in between, so UnlockRandom has to work out the price at the tap and not rely on
// the coinMin shown earlier.
TEST_F(BallGrid, ATapInTheFrameThePriceRisesPaysTheNewPriceOrNothing) {
    OwnFirstPageBut({5, 6});  // 7 owned: 2100
    wallet->coins(2200);
    Open();
    ASSERT_EQ(grid->coinMin, 2100);
    // In the same frame another ball is won elsewhere: the price is now 2400.
    Ball(20)->Unlock();
    grid->UnlockRandom(false);
    EXPECT_EQ(wallet->coins(), 2200) << "refused, not sold at the old price";
    EXPECT_FALSE(Ball(5)->IsUnlocked() || Ball(6)->IsUnlocked());
    wallet->coins(2400);
    grid->UnlockRandom(false);
    EXPECT_EQ(wallet->coins(), 0);
}

// The list entry 3 counts from 1 and so reserves ball 2. With balls 2 and 8 locked on the page,
// only 8 remains as a candidate. It is won at once, without the animation that would otherwise
// hold the lock panel open.
TEST_F(BallGrid, TheLastLockedBallOfAPageIsWonWithoutHopsAndTheReservedBallIsNeverACandidate) {
    auto* unlock = ctx.Create("Unlock")->AddComponent<CharacterUnlockManager>();
    GameObject* display = ctx.Create("Display");
    for (int i = 0; i < 27; ++i) {
        auto* c = ctx.Create("D", display->transform())->AddComponent<Character>();
        // The display balls carry the same names as the catalogue's, and a status is stored under
        // the name, so both sides agree on which balls are owned.
        c->characterName = "BALL_" + std::to_string(i);
    }
    unlock->skinUnlockBalls = display;
    unlock->skinRandomIdList = {3};  // ball 2 is earned on the complete screen
    OwnFirstPageBut({2, 8});
    // Repeats the draw five times, because a single round could miss the reserved ball by chance.
    // Ball 8 is locked again at the end of each round to be won anew.
    for (int seed = 0; seed < 5; ++seed) {
        wallet->coins(100000);
        Open();
        EXPECT_FALSE(Cell(2)->gameObject()->activeSelf()) << "the reserved ball is not offered";
        grid->UnlockRandom(true);
        EXPECT_FALSE(grid->unlockRandomAnimCo()) << "one candidate: no hops";
        EXPECT_TRUE(Ball(8)->IsUnlocked());
        EXPECT_FALSE(Ball(2)->IsUnlocked());
        EXPECT_EQ(wallet->coins(), 100000) << "the video pays";
        Ball(8)->Restart();
        grid->gameObject()->SetActive(false);
    }
}

// The prize is already selected when the hops start, so it can be read before leaving.
// Deactivating the panel must end the animation and close the lock panel itself. The buy button
// stays usable: 5000 - 300 leaves 4700 coins, and the next ball costs 600.
TEST_F(BallGrid, LeavingDuringTheHopsShowsThePrizeAtOnce) {
    wallet->coins(5000);
    Open();
    grid->UnlockRandom(false);
    ASSERT_TRUE(grid->unlockRandomAnimCo());
    const int prize = manager->currentCharacterIndex();
    grid->gameObject()->SetActive(false);
    EXPECT_FALSE(grid->unlockRandomAnimCo());
    EXPECT_FALSE(lockPanel->activeSelf());
    EXPECT_TRUE(grid->unlockRandomBtn->IsEnabled());
    grid->gameObject()->SetActive(true);
    ctx.StepFrame();
    EXPECT_TRUE(Cell(prize)->selectImg->activeSelf());
}

// Trails 0 and 1 are free and trail 2 is locked. Here the grid stores the choice itself, while the
// ball grid leaves that to the carousel, so the manager's index and the saved key are checked
// right after the press.
TEST(TrailGrid, TappingAnOwnedTrailWearsItAndShowsItsPreview) {
    SceneTestContext ctx;
    Character::ClearStatusCache();
    auto* manager = ctx.Create("Characters")->AddComponent<CharacterManager>();
    GameObject* trails = ctx.Create("Trails");
    GameObject* previews = ctx.Create("Previews");
    for (int i = 0; i < 3; ++i) {
        auto* c = ctx.Create("T", trails->transform())->AddComponent<CharacterTrail>();
        c->characterName = "TRAIL_" + std::to_string(i);
        c->isFree = i != 2;
        ctx.Create("P", previews->transform());
    }
    manager->trailsPrefab = trails;
    manager->currentTrailIndex(0);
    GameObject* panel = ctx.Create("Grid");
    panel->SetActive(false);
    GameObject* content = ctx.Create("Pages", panel->transform());
    GameObject* page = ctx.Create("Page", content->transform());
    for (int k = 0; k < 3; ++k) {
        GameObject* cell = ctx.Create("Cell", page->transform());
        auto* b = cell->AddComponent<SkinButtonUI>();
        b->button = cell->AddComponent<engine::Button>();
        b->lockImg = ctx.Create("Lock", cell->transform());
        b->selectImg = ctx.Create("Select", cell->transform());
        b->skins = ctx.Create("Skins", cell->transform());
        // Each cell holds one icon per trail, and the grid has to leave only the icon matching the
        // cell's own number active.
        for (int i = 0; i < 3; ++i) ctx.Create("Icon", b->skins->transform());
    }
    auto* grid = panel->AddComponent<SkinTrailButtonContollerUI>();
    grid->content = content;
    grid->trailPrefab = previews;
    panel->SetActive(true);
    ctx.StepFrame();
    EXPECT_EQ(grid->coinMin, 2000) << "two trails owned";
    auto cell = [&](int k) {
        return page->transform()->GetChild(k)->gameObject()->GetComponent<SkinButtonUI>();
    };
    for (int k = 0; k < 3; ++k)
        for (int i = 0; i < 3; ++i)
            EXPECT_EQ(cell(k)->skins->transform()->GetChild(i)->gameObject()->activeSelf(), i == k);

    cell(1)->button->Press();
    EXPECT_EQ(manager->currentTrailIndex(), 1);
    EXPECT_EQ(engine::PlayerPrefs::GetInt(CharacterManager::CURRENT_TRAIL_KEY, -1), 1);
    for (int i = 0; i < 3; ++i)
        EXPECT_EQ(previews->transform()->GetChild(i)->gameObject()->activeSelf(), i == 1);
    cell(2)->button->Press();
    EXPECT_EQ(manager->currentTrailIndex(), 1) << "a locked trail is not worn";
}

}  // namespace
