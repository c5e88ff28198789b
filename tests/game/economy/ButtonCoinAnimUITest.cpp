/*
 * Sends groups of coin icons from a reward panel to a HUD counter inside a running game, and
 * checks their flight, the counters and the events they raise. CoinFly shares an amount among the
 * icons, and showing the panel sets them off; Launch does both, while Split leaves the showing to
 * the caller. Each landing raises evt1, which is bound to CoinAdd, and the last icon of the group
 * raises evt2 after a further wait. The flight runs on real time and that wait on game time, so
 * the global time scale affects the second but not the first.
 */
#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "engine/assets/PrefabLoader.h"
#include "engine/time/Time.h"
#include "engine/ui/Text.h"
#include "game/economy/CoinFly.h"
#include "game/economy/CoinIconRig.h"
#include "game/economy/SlotMachine.h"
#include "game/flow/GameFixture.h"

using namespace com::quivo::game;
using cirrus::test::AddCoinGroup;
using cirrus::test::GameFixture;
using engine::Vector3;

namespace {

// A reward panel with one group of four icons flying to a HUD counter, in a running game.
struct FlightRig {
    // Declared first, so it is built before the other members and destroyed after them; the
    // pointers below refer to objects in its scene.
    GameFixture g;
    engine::GameObject* panel = nullptr;
    engine::Transform* group = nullptr;
    engine::Transform* target = nullptr;
    std::vector<ButtonCoinAnimUI*> icons;
    engine::Text* hud = nullptr;
    std::vector<std::string> evt2From;  // icons that raised evt2, in order

    FlightRig() {
        g.ctx.StepFrames(10);  // past the freeze frame of the first level build
        target = g.ctx.Create("CoinCounter")->transform();
        target->position({500, 1800, 0});
        hud = g.ctx.Create("CoinText")->AddComponent<engine::Text>();
        g.game->coinText = hud;
        panel = g.ctx.Create("Panel");
        // Hidden before the icons are added, so that no flight starts until a test shows the
        // panel.
        panel->SetActive(false);
        icons = AddCoinGroup(g.ctx, panel->transform(), "Group", 4, target, {100, 200, 0});
        group = icons[0]->transform()->parent();
        for (auto* icon : icons) {
            // A scale other than 1 lets the tests tell the icon's own size apart from a fixed one.
            icon->transform()->localScale({2, 2, 2});
            icon->evt1.Bind(icon, "CoinAdd");
            icon->evt2Time = 0.5f;
            // The listener keeps a pointer to this rig, so a FlightRig must stay where it was
            // built and not be copied or moved.
            icon->evt2.AddListener([this, icon] { evt2From.push_back(icon->name()); });
        }
    }
    // Runs even when a failed assertion leaves the test early, so a paused clock can't carry over
    // into the next test.
    ~FlightRig() { engine::Time::timeScale(1.0f); }

    bool Flying() const {
        for (auto* icon : icons)
            if (icon->active) return true;
        return false;
    }
};

TEST(CoinFlight, IconsWaitBySiblingIndexThenFlyLargeToSmallOntoTheCounter) {
    FlightRig r;
    CoinFly::Launch(r.panel, 100);
    for (int k = 0; k < 4; ++k) {
        ButtonCoinAnimUI* icon = r.icons[k];
        EXPECT_TRUE(icon->active);
        EXPECT_FLOAT_EQ(icon->time, 0.8f);
        // The timer starts below zero and reaches zero when the wait is over. Icon 3 waits between
        // 3 x 0.08 = 0.24 s and 3 x 0.1 = 0.3 s, and icon 0 does not wait at all.
        EXPECT_FLOAT_EQ(icon->timer, -icon->startTime);
        EXPECT_GE(icon->startTime, 0.08f * k - 1e-6f) << k;
        EXPECT_LE(icon->startTime, 0.1f * k + 1e-6f) << k;
    }
    r.g.ctx.StepFrame();
    for (auto* icon : r.icons) {
        EXPECT_EQ(icon->coinCount, 4);
        EXPECT_EQ(icon->scaleOrjinal, Vector3(2, 2, 2));
        EXPECT_EQ(icon->positionOrjinal, Vector3(100, 200, 0));
        const Vector3 offset = icon->positionRandom - icon->positionOrjinal;
        EXPECT_NEAR(offset.z, 0.0f, 1e-4f);
        EXPECT_LE(Vector3(offset.x, offset.y, 0).magnitude(), 30.0f * 2.0f + 1e-3f)
            << "30 x the icon's scale";
    }
    // The last icon is still waiting: large, at its start point.
    ButtonCoinAnimUI* last = r.icons[3];
    // Its wait is at least 0.24 s, so a single frame can't have set it moving.
    EXPECT_EQ(last->transform()->localScale(), Vector3(1.5f, 1.5f, 1.5f));
    EXPECT_NEAR((last->transform()->position() - last->positionRandom).magnitude(), 0.0f, 1e-3f);

    std::set<std::string> frames;
    auto* image = r.icons[0]->GetComponent<engine::Image>();
    // The cap of 200 frames ends the loop if an icon never lands, and the check after it then
    // fails.
    for (int i = 0; i < 200 && r.Flying(); ++i) {
        r.g.ctx.StepFrame();
        frames.insert(image->spriteName());
    }
    EXPECT_FALSE(r.Flying());
    EXPECT_EQ(frames.size(), 10u) << "the coin turns through all its frames";
    for (auto* icon : r.icons) {
        EXPECT_NEAR((icon->transform()->position() - r.target->position()).magnitude(), 0.0f, 1e-3f);
        EXPECT_EQ(icon->transform()->localScale(), Vector3(2, 2, 2)) << "rests at its own size";
        EXPECT_FALSE(icon->firstStep);
        EXPECT_FLOAT_EQ(icon->timer, 0.0f);
    }
}

TEST(CoinFlight, ArrivalHidesTheIconAtItsGroupAndRaisesEvt1Once) {
    FlightRig r;
    struct Seen {
        Vector3 scale, position;
    };
    std::vector<Seen> seen;
    ButtonCoinAnimUI* first = r.icons[0];
    // The pose is recorded inside the listener because it does not last: once the flight is over
    // the icon is back at its own size on the counter, as the test above finds.
    first->evt1.AddListener([&] {
        seen.push_back({first->transform()->localScale(), first->transform()->position()});
    });
    CoinFly::Launch(r.panel, 100);
    // The last icon starts after at most 0.3 s and flies for 0.8 s, so 2 s cover the whole flight.
    r.g.ctx.Simulate(2.0);
    ASSERT_EQ(seen.size(), 1u);
    EXPECT_EQ(seen[0].scale, Vector3::zero());
    EXPECT_EQ(seen[0].position, Vector3(100, 200, 0));
}

TEST(CoinFlight, LandingCoinsMoveOnlyTheShownCountersNeverTheWallet) {
    struct Case {
        const char* name;
        bool removeCoinUi, removeCoinClaimUi;
        int collectedAfter, slotAfter;
    };
    // 40 coins collected; the claim made it 3 x 40 = 120 over four icons worth 10 each.
    const Case cases[] = {
        {"plain", false, false, 120, 40},
        {"complete labels", true, false, 0, 40},
        {"slot machine", false, true, 120, 0},
        {"both: the labels win", true, true, 0, 40},
    };
    for (const Case& c : cases) {
        FlightRig r;
        auto* slot = r.g.ctx.Create("Slot")->AddComponent<SlotMachine>();
        r.g.game->slotMachine = slot;
        slot->coinscollected = 40;
        r.g.game->coinsCollected = 120;
        auto* label = r.g.ctx.Create("Collected")->AddComponent<engine::Text>();
        r.g.game->levelCompleteCollectedTexts = {label};
        CoinManager* wallet = CoinManager::Instance();
        // The wallet and the shown count start at different values, so an icon that paid the
        // wallet would be noticed.
        wallet->coins(500);
        r.g.game->coins = 460;
        // Split leaves the panel hidden, which gives time to set the multiplier and flags before
        // the icons start. The 40 coins make 10 per icon, and times 3 that is 30, so four landings
        // take the shown count from 460 to 580 and the collected labels from 120 to 0.
        CoinFly::Split(r.panel, 40);
        for (auto* icon : r.icons) {
            icon->multiply = 3;
            icon->removeCoinUi = c.removeCoinUi;
            icon->removeCoinClaimUi = c.removeCoinClaimUi;
        }
        r.panel->SetActive(true);
        r.g.ctx.Simulate(2.0);
        EXPECT_EQ(r.g.game->coins, 580) << c.name;
        EXPECT_EQ(r.hud->text(), "580") << c.name;
        EXPECT_EQ(wallet->coins(), 500) << c.name;
        EXPECT_EQ(r.g.game->coinsCollected, c.collectedAfter) << c.name;
        if (c.removeCoinUi) {
            EXPECT_EQ(label->text(), "0") << c.name;
        }
        EXPECT_EQ(slot->coinscollected, c.slotAfter) << c.name;
    }
}

// All four icons have a listener on evt2, so a list with the single name Coin_3 also shows that
// the other three stayed silent.
TEST(CoinFlight, OnlyTheLastIconStartsTheGroupEventAfterItsWait) {
    FlightRig r;
    CoinFly::Launch(r.panel, 100);
    while (r.Flying()) r.g.ctx.StepFrame();
    EXPECT_TRUE(r.evt2From.empty()) << "evt2 waits evt2Time after the group has landed";
    // 0.4 s after the landing is still inside the 0.5 s wait, and the further 0.2 s below goes
    // past it.
    r.g.ctx.Simulate(0.4);
    EXPECT_TRUE(r.evt2From.empty());
    r.g.ctx.Simulate(0.2);
    EXPECT_EQ(r.evt2From, (std::vector<std::string>{"Coin_3"}));
}

TEST(CoinFlight, FliesWhileTheGameIsPausedButTheGroupEventWaitsForGameTime) {
    FlightRig r;
    engine::Time::timeScale(0.0f);
    CoinFly::Launch(r.panel, 100);
    // These 3 s pass while game time stands still. The flight needs 1.1 s at most and finishes,
    // but the 0.5 s wait does not advance until the scale is 1 again.
    r.g.ctx.Simulate(3.0);
    EXPECT_FALSE(r.Flying());
    EXPECT_EQ(r.g.game->coins, 100) << "every coin landed on the counter";
    EXPECT_TRUE(r.evt2From.empty());
    engine::Time::timeScale(1.0f);
    r.g.ctx.Simulate(0.6);
    EXPECT_EQ(r.evt2From, (std::vector<std::string>{"Coin_3"}));
}

TEST(CoinFlight, ShowingThePanelAgainStartsAFreshFlightAndDropsThePendingGroupEvent) {
    FlightRig r;
    CoinFly::Launch(r.panel, 100);
    // The last icon lands between 1.04 s and 1.1 s, and with 0.5 s of waiting its event can't come
    // before 1.54 s, so 1.5 s falls in between.
    r.g.ctx.Simulate(1.5);  // landed; the group event is still waiting
    EXPECT_FALSE(r.Flying());
    EXPECT_TRUE(r.evt2From.empty());
    CoinFly::Launch(r.panel, 20);
    EXPECT_TRUE(r.Flying());
    // Long enough for both the old wait and the whole new flight with its own wait, so an event
    // left over from the first launch would be counted as a second one.
    r.g.ctx.Simulate(2.5);
    EXPECT_EQ(r.g.game->coins, 120);
    EXPECT_EQ(r.evt2From.size(), 1u) << "hiding the panel cancelled the first wait";
}

// A reward panel as a screen file authors it: each icon's arrival bound to its own CoinAdd,
// the last icon's group event closing the panel.
TEST(CoinFlight, AnAuthoredPanelFliesItsCoinsAndClosesItself) {
    // The icons are built as text first, because each one's evt1 has to name its own id as target,
    // such as @coin_0:ButtonCoinAnimUI. The @target and @panel references point to ids in the
    // outer text.
    std::string icons;
    for (int i = 0; i < 3; ++i) {
        const std::string id = "coin_" + std::to_string(i);
        if (i > 0) icons += ",";
        icons += R"({"id": ")" + id + R"(", "name": ")" + id + R"(", "components": [
            {"type": "Image", "sprite": "ui/icons/coin_0"},
            {"type": "ButtonCoinAnimUI", "coinTransform": "@target",
             "coinSptite": ["ui/icons/coin_0", "ui/icons/coin_1", "ui/icons/coin_2", "ui/icons/coin_3",
                            "ui/icons/coin_4", "ui/icons/coin_5", "ui/icons/coin_6", "ui/icons/coin_7",
                            "ui/icons/coin_8", "ui/icons/coin_9"],
             "evt1": [{"target": "@)" +
                 id + R"(:ButtonCoinAnimUI", "method": "CoinAdd"}],
             "evt2Time": 0.5,
             "evt2": [{"target": "@panel", "method": "SetActive", "arg": false}]}]})";
    }
    const std::string json = R"({"id": "panel", "name": "Reward", "active": false, "children": [
        {"id": "target", "name": "Target", "position": [400, 900, 0]},
        {"name": "Group", "children": [)" +
                             icons + "]}]}";
    GameFixture g;
    g.ctx.StepFrames(10);
    engine::PrefabLoader loader("ui/Reward");
    engine::GameObject* panel = loader.Load(engine::Json::parse(json), g.ctx.scene());
    ASSERT_NE(panel, nullptr) << loader.errorText();
    CoinFly::Launch(panel, 50);
    g.ctx.Simulate(1.5);
    // 50 does not divide by three icons (16 each leaves 2), so reaching 50 shows that the
    // remainder is handed out too.
    EXPECT_EQ(g.game->coins, 50);
    EXPECT_TRUE(panel->activeSelf());
    g.ctx.Simulate(0.6);
    EXPECT_FALSE(panel->activeSelf()) << "the last icon's group event closed the panel";
}

}  // namespace
