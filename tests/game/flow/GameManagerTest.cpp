/*
 * Plays GameManager through the calls that taps, falls, pickups and finishes make, and checks the
 * state, lives, coins, stored progress and visible panels that follow. A fresh GameFixture serves
 * each test, or each case where cases must not affect one another. The usual path is TapToPlay,
 * some events, then Restart or GameComplete, with simulated time stepped wherever an effect is
 * delayed. Stored preferences, the time scale and the analytics service are static state outside
 * the fixture, so a test that installs a sink takes it out again.
 */
#include <gtest/gtest.h>

#include "engine/prefs/PlayerPrefs.h"
#include "engine/time/Time.h"
#include "engine/ui/Text.h"
#include "game/ball/DetectionZone.h"
#include "game/flow/GameFixture.h"
#include "game/services/AppMetrica.h"
#include "game/services/JsonLinesAnalytics.h"
#include "support/LogCapture.h"

using namespace com::quivo::game;
using cirrus::test::GameFixture;

namespace {

// RestartLevel and ExtraLevelOpen take the level type as an int, while the tests name it by the
// enum.
int Type(LevelType t) { return static_cast<int>(t); }

TEST(GameManagerStart, FirstStartBuildsLevelOneAndWaitsForTheTapAtItsStart) {
    GameFixture g;
    EXPECT_EQ(g.game->gameState(), GameState::Create);
    EXPECT_TRUE(g.game->gamePause());
    EXPECT_EQ(g.game->uiID, 0) << "the start menu";
    ASSERT_TRUE(g.game->level);
    EXPECT_EQ(g.game->level->transform()->parent(), g.levelsParent->transform());
    EXPECT_EQ(g.game->level->levelId, 1);
    // The 2 is the y of "position":[0,2,0] in kNormalLevel.
    EXPECT_FLOAT_EQ(g.game->level->transform()->localPosition().y, 2.0f) << "template's height kept";
    EXPECT_EQ(g.ball->checkPoint.get(), g.Zone("Start"));
    EXPECT_EQ(g.game->health(), 5);
    EXPECT_FALSE(g.ball->GetComponent<engine::SphereCollider>()->enabled()) << "paused ball touches nothing";
    EXPECT_EQ(engine::Time::timeScale(), 0.0f) << "frozen while the level is rebuilt";
    // Ten frames outlast the freeze. Other tests step the same number first when they depend on
    // running time.
    g.ctx.StepFrames(10);
    EXPECT_EQ(engine::Time::timeScale(), 1.0f) << "freeze frame ends";
}

// Of three taps only the first, made in Create, has an effect: the second comes in Play and the
// third in Complete. The event count staying at 1 shows that the double tap did not report a
// second start.
TEST(GameManagerState, TapToPlayStartsPlayOnlyFromCreate) {
    GameFixture g;
    auto* metrica = g.ctx.Create("Metrica")->AddComponent<AppMetrica>();
    auto sink = std::make_shared<JsonLinesAnalytics>();
    AppMetrica::SetService(sink);
    g.game->TapToPlay();
    EXPECT_EQ(g.game->gameState(), GameState::Play);
    EXPECT_FALSE(g.game->gamePause());
    EXPECT_EQ(g.game->uiID, 2);
    EXPECT_TRUE(g.game->levelTimeStart);
    ASSERT_EQ(sink->events().size(), 1u);
    EXPECT_EQ(sink->events()[0].name, "level_start");
    EXPECT_EQ(std::get<int>(sink->events()[0].parameters[0].second), 1);

    g.game->TapToPlay();  // double tap
    EXPECT_EQ(sink->events().size(), 1u);
    // The state turns to Complete at once, while the payout is still 3.5 seconds away; the next
    // tap falls into that gap.
    g.game->GameComplete(3.5f);
    g.game->TapToPlay();
    EXPECT_EQ(g.game->gameState(), GameState::Complete) << "a tap during the completion delay does nothing";
    // The service is static and would outlive this test, so later tests would otherwise report
    // into this sink.
    AppMetrica::SetService(nullptr);
    (void)metrica;
}

// No tap is made, so the game is still in Create when the ball is given a velocity, and three
// frames later that velocity must be gone.
TEST(GameManagerState, OutsidePlayTheFixedStepHoldsTheBallStill) {
    GameFixture g;
    g.ctx.StepFrames(10);  // past the freeze frame
    auto* body = g.ball->GetComponent<engine::Rigidbody>();
    body->velocity({3, 0, 4});
    g.ctx.StepFrames(3);
    EXPECT_EQ(body->velocity(), engine::Vector3::zero());
}

// Each round starts with a tap because a fall costs a life only during play. Falls 1 to 4 leave 4,
// 3, 2 and 1 lives and ask for an advert each; the fifth leaves 0, opens the out-of-lives panel
// and hides the ball, which makes 4 requests for 5 falls.
TEST(GameManagerLives, FiveFallsEndOutOfLivesAndOnlySurvivableFallsAskForAnInterstitial) {
    GameFixture g;
    for (int fall = 1; fall <= 5; ++fall) {
        g.game->TapToPlay();
        g.game->RestartEvent();
        g.game->Restart(g.advert);
        EXPECT_EQ(g.game->health(), 5 - fall);
        EXPECT_EQ(g.FilledHearts(), 5 - fall);
        EXPECT_EQ(g.game->gameState(), GameState::Create);
        EXPECT_EQ(g.game->uiID, 1) << "the ready prompt after a fall";
    }
    EXPECT_EQ(g.advertRequests, 4) << "the last fall shows no advert";
    EXPECT_EQ(g.game->levelDatas.level_health_down, 5);
    EXPECT_TRUE(g.noBalls->activeSelf());
    EXPECT_FALSE(g.ball->gameObject()->activeSelf());
}

TEST(GameManagerLives, OnlyNormalAndChallengeLevelsCountLives) {
    struct Case {
        LevelType type;
        int healthFirst;
        bool counts;
    };
    // The last row has a normal level with healthFirst 0: lives are not counted there, and health
    // still reads 5 after the falls, not 0.
    const Case cases[] = {{LevelType::BONUS, 5, false},    {LevelType::SUPER_BONUS, 5, false},
                          {LevelType::RACE, 5, false},     {LevelType::EX_LEVEL, 5, false},
                          {LevelType::CHALLENGE, 5, true}, {LevelType::NORMAL, 5, true},
                          {LevelType::NORMAL, 0, false}};
    for (const Case& c : cases) {
        GameFixture g(c.healthFirst);
        // Level 1 is the only id the fixture's folder holds for the extra types.
        g.game->RestartLevel(Type(c.type), 1, false, false);
        // Seven falls are two more than the five lives, so the cases that count also show that
        // health stops at 0.
        for (int fall = 0; fall < 7; ++fall) {
            g.game->TapToPlay();
            g.game->Restart(nullptr);
        }
        const char* name = LevelTypeName(c.type).c_str();
        EXPECT_EQ(g.game->health(), c.counts ? 0 : 5) << name << " healthFirst " << c.healthFirst;
        EXPECT_EQ(g.lifeBar->activeSelf(), c.counts) << name;
        EXPECT_EQ(g.noBalls->activeSelf(), c.counts) << name;
    }
}

// The first fall takes 5 lives to 4. Two checkpoint calls then bring back 5 and stop there, though
// level_health_up records both. The final fall gives 4 again, which shows that no life was banked
// above the start value.
TEST(GameManagerLives, CheckpointsAddALifeButNeverAboveTheStart) {
    GameFixture g;
    g.game->TapToPlay();
    g.game->Restart(nullptr);
    g.game->Restart(nullptr);  // while waiting for the tap: costs nothing
    EXPECT_EQ(g.game->health(), 4);
    g.game->TapToPlay();
    g.game->CheckPoint(g.Zone("CheckPoint"));
    g.game->CheckPoint(g.Zone("CheckPoint"));
    EXPECT_EQ(g.game->health(), 5);
    EXPECT_EQ(g.game->levelDatas.level_health_up, 2);
    EXPECT_EQ(g.ball->checkPoint.get(), g.Zone("CheckPoint"));
    g.game->Restart(nullptr);
    EXPECT_EQ(g.game->health(), 4);
}

TEST(GameManagerState, AFallAfterTheFinishOnlyHidesTheBallAndThePayoutFollows) {
    GameFixture g;
    g.game->TapToPlay();
    g.game->CoinsAddManegerOrUI(3, false, false);
    g.game->GameComplete(3.5f);
    // This would show in the payout: 3 + 10 would pay 13, whereas 3 alone is raised to the minimum
    // of 10.
    g.game->CoinsAddManegerOrUI(10, false, false);  // after the finish: not counted
    g.game->RestartEvent();
    g.game->Restart(g.advert);
    EXPECT_EQ(g.game->gameState(), GameState::Complete);
    EXPECT_EQ(g.game->health(), 5);
    EXPECT_EQ(g.advertRequests, 0);
    EXPECT_EQ(g.game->levelDatas.level_health_down, 0);
    EXPECT_FALSE(g.ball->gameObject()->activeSelf());
    // 3.0 seconds is short of the 3.5 second delay; one more second makes 4.0 and passes it.
    g.ctx.Simulate(3.0);
    EXPECT_EQ(g.game->uiID, 2) << "still waiting";
    g.ctx.Simulate(1.0);
    EXPECT_EQ(g.game->uiID, 5) << "the complete screen";
    EXPECT_EQ(g.game->coinsCollected, 10) << "a finish pays at least 10";
    EXPECT_EQ(CoinManager::Instance()->coins(), 10);
    EXPECT_EQ(engine::PlayerPrefs::GetInt("LEVEL", -1), 1);
    g.game->NextLevel();
    EXPECT_EQ(g.game->level->levelId, 2);
    EXPECT_EQ(g.game->gameState(), GameState::Create);
    // Checked without stepping a frame, so the old level must already have left the parent when
    // NextLevel returns.
    EXPECT_EQ(g.levelsParent->transform()->childCount(), 1) << "the old instance is gone at once";
}

// The rebuild comes inside the 3.5 second delay and the test then runs 5 seconds. A payout that
// survived would leave 10 coins and a LEVEL of 1.
TEST(GameManagerState, ALevelRebuildDropsAPendingPayout) {
    GameFixture g;
    g.game->TapToPlay();
    g.game->GameComplete(3.5f);
    g.game->RestartLevel();
    g.ctx.Simulate(5.0);
    EXPECT_EQ(CoinManager::Instance()->coins(), 0);
    EXPECT_EQ(engine::PlayerPrefs::GetInt("LEVEL", 0), 0);
    EXPECT_EQ(g.game->gameState(), GameState::Create);
}

TEST(GameManagerState, PauseStopsTimeAndTheLevelTimerWhileTheStateStaysPlay) {
    GameFixture g;
    g.ctx.StepFrames(10);
    g.game->TapToPlay();
    g.ctx.Simulate(1.0);
    g.game->OnApplicationPause(true);
    EXPECT_EQ(g.game->uiID, 3);
    EXPECT_EQ(engine::Time::timeScale(), 0.0f);
    EXPECT_EQ(g.game->gameState(), GameState::Play);
    const float timer = g.game->levelTime;
    g.ctx.Simulate(1.0);
    // Exact equality is meant: not even one step may be added to the timer while paused.
    EXPECT_EQ(g.game->levelTime, timer);
    g.game->SetMenuUI(2);
    EXPECT_EQ(engine::Time::timeScale(), 1.0f);
    g.ctx.Simulate(0.5);
    // Half a second is simulated but only 0.4 is asked for, which leaves room for frame rounding.
    EXPECT_GT(g.game->levelTime, timer + 0.4f);
}

// Pickups of 10, 20 and 15 come half a second apart, so each one arrives before the 0.75 second
// wait has run out and restarts it. The last wait is checked at 0.5 seconds, with no banner yet,
// and at 0.8, when a single "+45" appears.
TEST(GameManagerBanners, PickupsLessThanThreeQuartersOfASecondApartAddUpIntoOneBanner) {
    GameFixture g;
    g.ctx.StepFrames(10);
    // Praise panel: child 0 holds child 0 with the four alternatives; coin panel: the label.
    engine::GameObject* praise = g.ctx.Create("Praise");
    engine::GameObject* alternatives =
        g.ctx.Create("Alternatives", g.ctx.Create("Frame", praise->transform())->transform());
    for (int i = 0; i < 4; ++i) g.ctx.Create("Praise" + std::to_string(i), alternatives->transform());
    engine::GameObject* coinPanel = g.ctx.Create("CoinInfo");
    engine::GameObject* holder =
        g.ctx.Create("Holder", g.ctx.Create("Frame", coinPanel->transform())->transform());
    auto* label = g.ctx.Create("Label", holder->transform())->AddComponent<engine::Text>();
    g.game->exelentMenuUI = praise;
    g.game->coinInfoMenuUI = coinPanel;
    // Index of the first active alternative, or -1 if none is active.
    auto shown = [&] {
        for (int i = 0; i < 4; ++i)
            if (alternatives->transform()->GetChild(i)->gameObject()->activeSelf()) return i;
        return -1;
    };
    g.game->TapToPlay();
    for (int coin : {10, 20, 15}) {
        g.game->CoinsAddManegerOrUI(coin, false, false);
        g.ctx.Simulate(0.5);
        EXPECT_EQ(label->text(), "") << "no banner while pickups keep coming";
    }
    g.ctx.Simulate(0.3);
    EXPECT_EQ(label->text(), "+45");
    EXPECT_EQ(shown(), 2) << "above 40";
    // The running sum starts again from zero after a banner, which is why the next one reads "+10"
    // and not "+55". coinsCollected is separate and keeps the total of 55.
    EXPECT_EQ(g.game->exelentMenuUICoin, 0);
    // Cleared by hand so that an alternative left over from the first banner cannot be taken for
    // praise in the second.
    for (auto& alternative : alternatives->transform()->children())
        alternative->gameObject()->SetActive(false);
    g.game->CoinsAddManegerOrUI(10, false, false);
    g.ctx.Simulate(0.8);
    EXPECT_EQ(label->text(), "+10");
    EXPECT_EQ(shown(), -1) << "ten coins earn no praise";
    EXPECT_EQ(g.game->coinsCollected, 55);
}

// Four pickups fill the bar to its limit of 3 while keyCollected goes on to 4. Setting the bar to
// 1 redraws the icons: index 0 is the one full key, so index 1 must be empty.
TEST(GameManagerKeys, KeyBarHoldsThreeButEveryPickupCounts) {
    GameFixture g;
    for (int i = 0; i < 4; ++i) g.game->AddKey();
    EXPECT_EQ(g.game->keysCurrent(), 3);
    EXPECT_EQ(g.game->keyCollected, 4);
    for (auto& icon : g.game->keyIcons) EXPECT_EQ(icon->spriteName(), "KeyFull");
    g.game->keysCurrent(1);
    EXPECT_EQ(g.game->keyIcons[1]->spriteName(), "KeyEmpty");
    g.game->AddPortal();
    EXPECT_EQ(g.game->portalCollected, 0) << "rings count on portal levels only";
}

// With no coins picked up the finish pays the minimum of 10, and two keys are banked. ReplayLevel
// undoes the payout and the progress step but stores the key count; ReplayLevelCloseAds then
// builds the level and uses that count. AddKey names no object, so a count of 2 hides Key_0 and
// Key_1 and leaves Key_2.
TEST(GameManagerLevel, ReplayTakesThePayoutBackAndHidesTheKeysAlreadyTaken) {
    GameFixture g;
    g.game->TapToPlay();
    g.game->AddKey();
    g.game->AddKey();
    g.game->GameComplete(0.0f);
    // The payout is looked for after a couple of frames, even with a delay of zero.
    g.ctx.StepFrames(2);
    ASSERT_EQ(CoinManager::Instance()->coins(), 10);
    ASSERT_EQ(KeyManager::Instance()->keys(), 2);
    g.game->ReplayLevel();
    EXPECT_EQ(CoinManager::Instance()->coins(), 0);
    EXPECT_EQ(engine::PlayerPrefs::GetInt("LEVEL", -1), 0);
    EXPECT_EQ(engine::PlayerPrefs::GetInt("REPLAY_KEY_COUNT", -1), 2);
    g.game->ReplayLevelCloseAds();
    EXPECT_EQ(g.game->keyCollected, 2);
    EXPECT_FALSE(g.Zone("Key_0")->activeSelf());
    EXPECT_FALSE(g.Zone("Key_1")->activeSelf());
    EXPECT_TRUE(g.Zone("Key_2")->activeSelf());
    EXPECT_EQ(g.game->uiID, 2) << "the replay goes straight into the level start";
    EXPECT_TRUE(g.game->levelDatas.level_replay);
}

// The pointer kept at the start proves identity: the normal level is deactivated, held in levelEx
// and switched back on, not built again. Opening a race from within the bonus must not park the
// bonus in its place. The status values seen here are 1 for an extra level that was opened and 2
// for one that was left.
TEST(GameManagerLevel, AnExtraLevelParksTheNormalOneWhichComesBackAsItWasLeft) {
    GameFixture g;
    Level* normal = g.game->level.get();
    g.game->TapToPlay();
    g.game->CheckPoint(g.Zone("CheckPoint"));
    g.game->ExtraLevelOpen(Type(LevelType::BONUS));
    EXPECT_EQ(g.game->levelType, LevelType::BONUS);
    EXPECT_EQ(g.game->levelEx.get(), normal);
    EXPECT_FALSE(normal->gameObject()->activeSelf());
    EXPECT_FALSE(g.game->level->transform()->Find("Key")->gameObject()->activeSelf())
        << "no keys off normal levels";
    EXPECT_EQ(LevelManager::Instance()->levelBonusManager()->GetLevelStatus(1), 1);

    g.game->ExtraLevelOpen(Type(LevelType::RACE));
    EXPECT_EQ(g.game->levelEx.get(), normal) << "still parked";
    EXPECT_EQ(g.levelsParent->transform()->childCount(), 2) << "the bonus instance is destroyed";

    g.game->ExtraLevelExit();
    EXPECT_EQ(g.game->level.get(), normal);
    EXPECT_FALSE(g.game->levelEx);
    EXPECT_TRUE(normal->gameObject()->activeSelf());
    EXPECT_EQ(g.levelsParent->transform()->childCount(), 1);
    EXPECT_EQ(LevelManager::Instance()->levelRaceManager()->GetLevelStatus(1), 2) << "left";
}

TEST(GameManagerLevel, ThemeChangesEveryFourLevelsAndExtraLevelsTakeTheirOwnLook) {
    GameFixture g;
    struct Case {
        int progress;
        int theme;
    };
    // The theme follows whole division by four: 3 / 4 = 0, 4 / 4 = 1 and 9 / 4 = 2. An extra level
    // id of -1 means that no extra look is in use.
    for (const Case& c : {Case{3, 0}, Case{4, 1}, Case{9, 2}}) {
        g.game->LevelSelect(c.progress);
        EXPECT_EQ(g.themes->levelTheme(), c.theme) << "progress index " << c.progress;
        EXPECT_EQ(g.themes->levelThemeExtraLevelId, -1);
    }
    g.game->RestartLevel(Type(LevelType::RACE), 1, false, false);
    EXPECT_EQ(g.themes->levelThemeExtraLevelId, 1);
}

TEST(GameManagerPayout, EachLevelTypePaysByItsOwnRule) {
    struct Case {
        LevelType type;
        int coins, rings, multiply;
        int paid;
        int status;  // the extra level's status afterwards
    };
    // The portal case adds 20 + 3 * 100 = 320, the super bonus 30 * 3 = 90 and the challenge 15 +
    // 500 = 515. The multiplier is set in every case but must count for the super bonus only: the
    // bonus pays 40, not 80. A status of -1 marks the normal level, which has no extra status to
    // check.
    const Case cases[] = {
        {LevelType::NORMAL, 4, 0, 2, 10, -1},       // raised to the minimum
        {LevelType::PORTAL, 0, 0, 2, 50, 3},        // nothing at all pays 50
        {LevelType::PORTAL, 20, 3, 2, 320, 3},      // 100 a ring
        {LevelType::SUPER_BONUS, 30, 0, 3, 90, 3},  // the finish zone's multiplier
        {LevelType::CHALLENGE, 15, 0, 2, 515, 3},  {LevelType::BONUS, 40, 0, 2, 40, 3},
    };
    for (const Case& c : cases) {
        // Coins, progress and extra statuses are stored, so without this a case would start from
        // the balance of the one before and coins() would not equal its own payout.
        engine::PlayerPrefs::Reset();  // a fresh install per case
        GameFixture g;
        if (c.type != LevelType::NORMAL) g.game->ExtraLevelOpen(Type(c.type));
        g.game->TapToPlay();
        g.game->CoinsAddManegerOrUI(c.coins, false, false);
        for (int i = 0; i < c.rings; ++i) g.game->AddPortal();
        g.game->superBonusRewardMultiply = c.multiply;
        g.game->GameComplete(0.0f);
        g.ctx.StepFrames(2);
        const char* name = LevelTypeName(c.type).c_str();
        EXPECT_EQ(g.game->coinsCollected, c.paid) << name;
        EXPECT_EQ(CoinManager::Instance()->coins(), c.paid) << name;
        // Only a finished normal level moves the main progress on; extra levels leave it at 0.
        EXPECT_EQ(engine::PlayerPrefs::GetInt("LEVEL", 0), c.type == LevelType::NORMAL ? 1 : 0) << name;
        if (c.status >= 0) {
            EXPECT_EQ(LevelManager::Instance()->ExtraManager(c.type)->GetLevelStatus(1), c.status) << name;
        }
    }
}

// The tap reports the start as event 0 and the skip reports the finish as event 1. The parameters
// are checked by position, so their order is part of what this test fixes: "replay" sixth and
// "result" last.
TEST(GameManagerLevel, SkippingALevelReportsItAndMovesOn) {
    GameFixture g;
    auto* metrica = g.ctx.Create("Metrica")->AddComponent<AppMetrica>();
    auto sink = std::make_shared<JsonLinesAnalytics>();
    AppMetrica::SetService(sink);
    cirrus::test::LogCapture log;
    g.game->TapToPlay();
    g.game->SkipLevel();
    ASSERT_EQ(sink->events().size(), 2u);
    const auto& end = sink->events()[1];
    EXPECT_EQ(end.name, "level_finish");
    EXPECT_EQ(end.parameters[5].first, "replay");
    EXPECT_EQ(end.parameters.back().first, "result");
    EXPECT_EQ(std::get<std::string>(end.parameters.back().second), "leave");
    EXPECT_TRUE(log.Contains("Metrica Level End_1"));
    EXPECT_TRUE(log.Contains("result : leave"));
    EXPECT_EQ(g.game->level->levelId, 2);
    EXPECT_EQ(g.game->uiID, 0);
    AppMetrica::SetService(nullptr);
    (void)metrica;
}

}  // namespace
