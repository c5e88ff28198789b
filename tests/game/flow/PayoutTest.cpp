/*
 * Plays levels of each type to the finish and checks what the payout leaves behind:
 * coinsCollected, the wallet, the labels, the coin icons and the layout of the complete screen.
 * Finish takes the full route from tap to completion, while the layout tests set the level type
 * and progress and call SaveGameCompleteData directly. CompleteScreenRig supplies the screen,
 * whose parts are addressed by child indices, so "0/2/1/3" is child 3 of child 1 of child 2 of
 * child 0. Later tests cover incomplete screens, the claim multiplier and the order of saving and
 * showing.
 */
#include <gtest/gtest.h>

#include <numeric>
#include <optional>
#include <string>
#include <vector>

#include "engine/platform/Application.h"
#include "engine/prefs/PlayerPrefs.h"
#include "game/economy/SlotMachine.h"
#include "game/flow/CompleteScreenRig.h"
#include "game/ghost/GhostController.h"
#include "game/services/AppMetrica.h"
#include "game/services/JsonLinesAnalytics.h"
#include "support/LanguageScope.h"
#include "support/LogCapture.h"

using namespace com::quivo::game;
using cirrus::test::CoinsOf;
using cirrus::test::CompleteScreenRig;
using cirrus::test::GameFixture;
using engine::SystemLanguage;

namespace {

// Adds up the share of the payout held by each icon of a group. The icon's own multiply is not
// included, so the claim test applies it separately.
int Sum(const std::vector<ButtonCoinAnimUI*>& icons) {
    std::vector<int> coins = CoinsOf(icons);
    return std::accumulate(coins.begin(), coins.end(), 0);
}

// Plays one level of `type` to the finish through the real completion routine.
void Finish(GameFixture& g, LevelType type, int coins, int rings = 0, int racePlace = 0) {
    // The fixture starts on a normal level, so only the other types have to be opened.
    if (type != LevelType::NORMAL) g.game->ExtraLevelOpen(static_cast<int>(type));
    // Place 0 adds no controller at all, which gives the race case without a place. This comes
    // after ExtraLevelOpen so that the component lands on the level then in use.
    if (racePlace > 0)
        g.game->level->gameObject()->AddComponent<GhostController>()->ghostPositionMovingBall.ballPosition =
            racePlace;
    g.game->TapToPlay();
    // Coins and rings must be collected before GameComplete, because the payout is worked out from
    // them.
    g.game->CoinsAddManegerOrUI(coins, false, false);
    for (int i = 0; i < rings; ++i) g.game->AddPortal();
    g.game->GameComplete(0.0f);
    // With a delay of 0, two frames are enough for the completion routine to reach the complete
    // screen.
    g.ctx.StepFrames(2);
}

// The paid column can be traced by hand. Normal and extra levels raise 4 or 2 coins to 10, but -5
// pays 0. Portal with 20 coins and 3 rings gives 20 + 3 * 100 = 320, and 50 with nothing
// collected. Races add 500, 450, 400, 350 or 300 for places 1 to 5, so 2nd with 35 coins gives
// 485; 7th or no place gives 250. Challenge adds 500 to the 15 collected.
TEST(Payout, EachTypePaysAndTitlesTheScreenInTheDeviceLanguage) {
    struct Case {
        const char* name;
        LevelType type;
        SystemLanguage language;
        // multiply is written to superBonusRewardMultiply. Only the super bonus row pays by it (30
        // * 3 = 90); the bonus row carries 2 and still pays its plain 40.
        int coins, rings, place, multiply;
        int paid;
        std::string title;       // empty: the authored title stays
        // Index of the single medal shown: places 1 to 3 use 0 to 2, and 4th, later or no place
        // share 3. A challenge shows medal 0.
        int medal;               // -1: the medal row is hidden
        std::string multiplier;  // empty: hidden
    };
    const Case cases[] = {
        {"normal, minimum", LevelType::NORMAL, SystemLanguage::English, 4, 0, 0, 2, 10, "Collected", -1, ""},
        {"normal, Turkish", LevelType::NORMAL, SystemLanguage::Turkish, 12, 0, 0, 2, 12, "Toplanan", -1, ""},
        {"normal, Russian", LevelType::NORMAL, SystemLanguage::Russian, 12, 0, 0, 2, 12, "Собрано", -1, ""},
        {"normal, nothing below zero", LevelType::NORMAL, SystemLanguage::English, -5, 0, 0, 2, 0,
         "Collected", -1, ""},
        {"portal, nothing", LevelType::PORTAL, SystemLanguage::English, 0, 0, 0, 2, 50, "Earned", -1, ""},
        {"portal, rings", LevelType::PORTAL, SystemLanguage::Russian, 20, 3, 0, 2, 320, "Заработано", -1, ""},
        {"race, 2nd", LevelType::RACE, SystemLanguage::English, 35, 0, 2, 2, 485, "2st prize", 1, ""},
        {"race, 1st", LevelType::RACE, SystemLanguage::Turkish, 0, 0, 1, 2, 500, "1.'lik ödülü", 0, ""},
        {"race, 3rd", LevelType::RACE, SystemLanguage::Russian, 5, 0, 3, 2, 405, "3-я премия", 2, ""},
        {"race, 4th", LevelType::RACE, SystemLanguage::English, 0, 0, 4, 2, 350, "Earned", 3, ""},
        {"race, 5th", LevelType::RACE, SystemLanguage::English, 0, 0, 5, 2, 300, "Earned", 3, ""},
        {"race, 7th", LevelType::RACE, SystemLanguage::Turkish, 0, 0, 7, 2, 250, "Kazanılan", 3, ""},
        {"race without its controller: no place", LevelType::RACE, SystemLanguage::English, 0, 0, 0, 2, 250,
         "Earned", 3, ""},
        {"super bonus", LevelType::SUPER_BONUS, SystemLanguage::English, 30, 0, 0, 3, 90, "Earned", -1, "3x"},
        {"challenge", LevelType::CHALLENGE, SystemLanguage::English, 15, 0, 0, 2, 515, "Earned", 0, ""},
        {"bonus", LevelType::BONUS, SystemLanguage::Turkish, 40, 0, 0, 2, 40, "Kazanılan", -1, ""},
        {"extra level", LevelType::EX_LEVEL, SystemLanguage::English, 2, 0, 0, 2, 10, "Earned", -1, ""},
    };
    for (const Case& c : cases) {
        for (bool before : {false, true}) {  // from a screen all hidden, then all shown
            // Stored values are cleared before the fixture is built, because the wallet is
            // compared with this one payout and not with a running total.
            engine::PlayerPrefs::Reset();
            // Stays in force until the end of the round, so the title is written while the device
            // language is the one of the case.
            cirrus::test::LanguageScope language(c.language);
            cirrus::test::LogCapture log;
            GameFixture g;
            CompleteScreenRig screen(g);
            screen.SetAll(before);
            g.game->superBonusRewardMultiply = c.multiply;
            Finish(g, c.type, c.coins, c.rings, c.place);

            EXPECT_EQ(g.game->gameState(), GameState::Complete) << c.name;
            EXPECT_EQ(g.game->uiID, 5) << c.name;
            EXPECT_EQ(g.game->coinsCollected, c.paid) << c.name;
            EXPECT_EQ(CoinManager::Instance()->coins(), c.paid) << c.name;
            EXPECT_EQ(screen.collected->text(), std::to_string(c.paid)) << c.name;
            // Front and back groups must each add up to the full payout; they do not split it
            // between them.
            EXPECT_EQ(Sum(screen.front), c.paid) << c.name << ": every coin group carries the payout";
            EXPECT_EQ(Sum(screen.back), c.paid) << c.name;
            if (c.title.empty()) {
                EXPECT_EQ(screen.title->text(), "Level") << c.name;
            } else {
                EXPECT_EQ(screen.title->text(), c.title) << c.name;
                EXPECT_TRUE(screen.Shown("0/2/1/0")) << c.name;
            }
            EXPECT_EQ(screen.Shown("0/2/1/3"), c.medal >= 0) << c.name;
            if (c.medal >= 0) {
                EXPECT_EQ(screen.ShownMedal(), c.medal) << c.name;
            }
            EXPECT_EQ(screen.Shown("0/2/1/4"), !c.multiplier.empty()) << c.name;
            if (!c.multiplier.empty()) {
                EXPECT_EQ(screen.multiplier->text(), c.multiplier) << c.name;
            }
            const std::vector<std::string> errors = log.errors();
            // Checked in both directions: the error line must appear for the negative row and must
            // be absent from all others.
            EXPECT_EQ(std::find(errors.begin(), errors.end(), "anaaa") != errors.end(), c.coins < 0)
                << c.name;
        }
    }
}

// Normal and bonus levels change layout with progress: index 1 uses the second alternatives, bonus
// index 4 and normal index 3 the first. Super bonus, challenge, race and portal use the second
// alternatives even at index 6.
TEST(Payout, LayoutFollowsTheLevelTypeAndTheProgress) {
    // 1 shown, 0 hidden, -1 left as it was.
    struct Case {
        const char* name;
        LevelType type;
        // Counted from 0, so index 3 is the 4th level.
        int index;
        // Filled by position and paired with child paths in the expected list below, so a new
        // column has to be added in the struct, in every row and in that list.
        int g00, g01, g10, g11, g20, g21, e0, e1, e2, extra, lowerFirst, medals, multiplier;
        bool sideMoved;
    };
    const Case cases[] = {
        {"normal, later levels", LevelType::NORMAL, 5, 1, 0, 1, 0, 1, 0, 1, -1, -1, 1, 1, 0, 0, false},
        {"normal, 4th level", LevelType::NORMAL, 3, 1, 0, 1, 0, 1, 0, 1, -1, -1, 1, 1, 0, 0, false},
        {"normal, first levels", LevelType::NORMAL, 1, 0, 1, 0, 1, -1, 1, 0, 0, 1, 0, 0, 0, 0, true},
        {"bonus, early", LevelType::BONUS, 1, 0, 1, 0, 1, -1, 1, 1, 1, 0, 1, 1, 0, 0, true},
        {"bonus, later", LevelType::BONUS, 4, 1, 0, 1, 0, 1, 0, 1, -1, -1, 1, 1, 0, 0, false},
        {"extra level, early", LevelType::EX_LEVEL, 2, 0, 1, 0, 1, -1, 1, 1, 1, 0, 1, 1, 0, 0, true},
        {"super bonus", LevelType::SUPER_BONUS, 6, 0, 1, 0, 1, -1, 1, 1, 0, 1, 1, 0, 0, 1, true},
        {"challenge", LevelType::CHALLENGE, 6, 0, 1, 0, 1, -1, 1, 1, 0, 1, 1, 0, 1, 0, true},
        {"race", LevelType::RACE, 6, 0, 1, 0, 1, -1, 1, 1, 1, 0, 1, 1, 1, 0, true},
        {"portal", LevelType::PORTAL, 6, 0, 1, 0, 1, -1, 1, 1, 1, 0, 1, 1, 0, 0, true},
    };
    for (const Case& c : cases) {
        for (bool before : {false, true}) {  // from a screen all hidden, then all shown
            engine::PlayerPrefs::Reset();
            GameFixture g;
            CompleteScreenRig screen(g);
            screen.SetAll(before);
            // No level is played here. Progress and type are the inputs of the layout, so both
            // must be set before SaveGameCompleteData.
            LevelManager::Instance()->levelId(c.index);
            g.game->levelType = c.type;
            g.game->SaveGameCompleteData();
            const std::string name =
                std::string(c.name) + (before ? " (from all shown)" : " (from all hidden)");
            const std::pair<const char*, int> expected[] = {
                {"0/0/0", c.g00},         {"0/0/1", c.g01},   {"0/1/0", c.g10},      {"0/1/1", c.g11},
                {"0/2/0", c.g20},         {"0/2/1", c.g21},   {"0/1/1/0", c.e0},     {"0/1/1/1", c.e1},
                {"0/1/1/2", c.e2},        {"0/1/2", c.extra}, {"1/0", c.lowerFirst}, {"0/2/1/3", c.medals},
                {"0/2/1/4", c.multiplier}};
            for (auto [path, shown] : expected)
                if (shown >= 0) {
                    // Entries of -1 are skipped. For the others the two starting states matter: a
                    // part that is never touched would pass from one of them but fail from the
                    // other.
                    EXPECT_EQ(screen.Shown(path), shown == 1) << name << " at " << path;
                }
            // Child 1 ends at the same place for every type, unlike child 4 below, which is either
            // moved or at its authored place.
            EXPECT_EQ(screen.At("1")->transform()->localPosition(), engine::Vector3(10, -625, 3)) << name;
            EXPECT_EQ(screen.At("4")->transform()->localPosition(),
                      c.sideMoved ? engine::Vector3(85, -305, 7) : engine::Vector3(200, 100, 7))
                << name;
        }
    }
}

// The first layout moves child 4 away from (200, 100, 7). If the places were read again on the
// second call, the moved position (85, -305, 7) would be taken as the authored one and the restore
// would fail.
TEST(Payout, AuthoredPlacesAreTakenOnceAndRestoredByTheFirstLayout) {
    GameFixture g;
    CompleteScreenRig screen(g);
    g.game->levelType = LevelType::RACE;
    g.game->SaveGameCompleteData();
    EXPECT_EQ(screen.At("4")->transform()->localPosition(), engine::Vector3(85, -305, 7));
    screen.At("0/2")->transform()->localPosition({0, -50, 1});  // a clip moved it meanwhile
    // The later-level layout is needed here, since a normal level with early progress would move
    // child 4 to the side again.
    LevelManager::Instance()->levelId(5);
    g.game->levelType = LevelType::NORMAL;
    g.game->SaveGameCompleteData();
    EXPECT_EQ(screen.At("4")->transform()->localPosition(), engine::Vector3(200, 100, 7));
    EXPECT_EQ(screen.At("0/2")->transform()->localPosition(), engine::Vector3(0, 300, 1));
}

// Lays out a nearly empty screen and then none at all. Payment must not depend on the children
// being there, and each gap is reported without repeating it for every layout.
TEST(Payout, AScreenWithoutTheAddressedChildrenStillPaysAndSaysSoOnce) {
    cirrus::test::LogCapture log;
    GameFixture g;
    engine::GameObject* bare = g.ctx.Create("Complete");
    engine::GameObject* only = g.ctx.Create("Groups", bare->transform());
    g.ctx.Create("G0", only->transform());  // 0/0 without alternatives, nothing else
    g.game->completeUI = bare;
    // These types differ in the optional parts they switch on, such as medals or the multiplier,
    // so together they address more of the absent children than one type would.
    for (LevelType type :
         {LevelType::NORMAL, LevelType::RACE, LevelType::SUPER_BONUS, LevelType::CHALLENGE}) {
        g.game->levelType = type;
        g.game->coinsCollected = 20;
        g.game->SaveGameCompleteData();
        // Only a lower bound, since some types add a prize to the 20 coins.
        EXPECT_GE(g.game->coinsCollected, 20);
    }
    g.game->completeUI = nullptr;
    g.game->SaveGameCompleteData();
    int missingG0First = 0;
    for (const std::string& line : log.At(engine::LogLevel::Warning))
        missingG0First += line == "Complete screen has no child 0/0/0" ? 1 : 0;
    EXPECT_EQ(missingG0First, 1);
    EXPECT_TRUE(log.Contains("Complete screen has no child 1"));
}

// The 40 coins are already in the wallet when the claim comes. A factor of 3 therefore adds 40 * 2
// = 80 and not 120, for a total of 120 on both routes.
TEST(Payout, ClaimMultipliesTheCollectedCoins) {
    struct Case {
        const char* name;
        bool viaSlotMachine;  // the slot machine's reward: the labels are left to the machine
        std::string label;
    };
    for (const Case& c : {Case{"claim offer", false, "120"}, Case{"slot machine", true, "40"}}) {
        engine::PlayerPrefs::Reset();
        GameFixture g;
        CompleteScreenRig screen(g);
        auto* slot = g.ctx.Create("Slot")->AddComponent<SlotMachine>();
        // Must be assigned before Finish, because completion hands the machine the collected
        // coins, which SetReward then works from.
        g.game->slotMachine = slot;
        Finish(g, LevelType::BONUS, 40);
        ASSERT_EQ(CoinManager::Instance()->coins(), 40) << c.name;
        EXPECT_EQ(slot->coinscollected, 40) << c.name;
        if (c.viaSlotMachine) {
            slot->rewardMultiply = 3;
            slot->SetReward();
        } else {
            g.game->SetCoinClaim(3, true, true);
        }
        EXPECT_EQ(CoinManager::Instance()->coins(), 120) << c.name << ": the wallet gains 80";
        EXPECT_EQ(g.game->coinsCollected, 120) << c.name;
        EXPECT_EQ(screen.collected->text(), c.label) << c.name;
        for (auto* icon : screen.front) EXPECT_EQ(icon->multiply, 3) << c.name;
        for (auto* icon : screen.back) EXPECT_EQ(icon->multiply, 3) << c.name;
        // The icons keep their original shares, 40 in all, and only their multiply changes.
        // Scaling the shares as well would make them stand for 360.
        EXPECT_EQ(Sum(screen.front) * 3, 120) << c.name;
    }
}

// Checks an order that the final state cannot show: progress and wallet are already saved when the
// menu event for the complete screen fires.
TEST(Payout, NormalLevelAdvancesTheProgressBeforeTheScreenOpens) {
    engine::PlayerPrefs::Reset();
    GameFixture g;
    CompleteScreenRig screen(g);
    auto* metrica = g.ctx.Create("Metrica")->AddComponent<AppMetrica>();
    auto sink = std::make_shared<JsonLinesAnalytics>();
    AppMetrica::SetService(sink);
    cirrus::test::LogCapture log;
    LevelManager::Instance()->levelId(5);
    // -1 is no valid reading, so a menu event that never came fails the checks below.
    int levelWhenShown = -1, walletWhenShown = -1;
    // Samples the values inside the event, at the moment the screen opens. Other ids are ignored
    // because the tap raises an event too.
    auto id = GameManager::MenuChanged.Add([&](int menu) {
        if (menu != 5) return;
        levelWhenShown = engine::PlayerPrefs::GetInt("LEVEL", 0);
        walletWhenShown = CoinManager::Instance()->coins();
    });
    // Two keys stay below the three that would lead to the chest room instead of screen 5.
    g.game->keysCurrent(2);
    Finish(g, LevelType::NORMAL, 25);
    // The handler refers to local variables by reference, so it must be gone before the test
    // returns.
    GameManager::MenuChanged.Remove(id);
    EXPECT_EQ(levelWhenShown, 6);
    EXPECT_EQ(walletWhenShown, 25);
    EXPECT_EQ(KeyManager::Instance()->keys(), 2) << "the collected keys are committed";
    EXPECT_TRUE(log.Contains("level 6 Time: 0"));
    // Calling back() on an empty list is undefined, so the test stops here if nothing was sent.
    ASSERT_FALSE(sink->events().empty());
    const auto& end = sink->events().back();
    EXPECT_EQ(end.name, "level_finish");
    for (const auto& [key, value] : end.parameters) {
        if (key == "level_coin_up") {
            // std::get also checks the stored type: a coin amount sent as text would throw instead
            // of comparing unequal.
            EXPECT_EQ(std::get<int>(value), 25);
        }
        if (key == "result") {
            EXPECT_EQ(std::get<std::string>(value), "win");
        }
    }
    EXPECT_FALSE(g.game->levelTimeStart);
    // The service is set through a static call and would outlast this test, so it is detached to
    // keep later tests from reporting into this sink.
    AppMetrica::SetService(nullptr);
    (void)metrica;
}

}  // namespace
