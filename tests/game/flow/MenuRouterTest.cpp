/*
 * Drives the menu through SetMenuUI and the game-flow calls that lead to it, then checks what a
 * player would notice: visible screens, current clip, time scale, sound and the stored uiID. What
 * a request does depends on the id being left as well as the one asked for, so the tests walk
 * through sequences instead of single calls. Each scenario builds its own MenuRouterFixture, which
 * starts on the start menu of the first level. Log captures are opened just before the step under
 * test, so their counts cover that step only.
 */
#include <gtest/gtest.h>

#include "engine/prefs/PlayerPrefs.h"
#include "engine/time/Time.h"
#include "game/flow/MenuRouterFixture.h"
#include "game/services/ScriptedAdService.h"
#include "support/LogCapture.h"

using namespace com::quivo::game;
using cirrus::test::LogCapture;
using cirrus::test::MenuRouterFixture;

namespace {

int Type(LevelType t) { return static_cast<int>(t); }

// Counts error lines that are exactly "FirstOpen". The tests use that line as a trace of the start
// menu layout having run: one line for a normal return to id 0, none when the complete screen is
// left directly.
int FirstOpenLines(const LogCapture& log) {
    int n = 0;
    for (const std::string& line : log.errors()) n += line == "FirstOpen" ? 1 : 0;
    return n;
}

// One row of expected visibility, filled by position in the tests. For example {false, false,
// true, false, true, false} is the pause state: in-level bar and pause menu on, everything else
// off.
struct Shown {
    bool tapToPlay, main, gameBar, pauseButton, continueMenu, complete;
};

Shown Screens(const MenuRouterFixture& f) {
    // The order must match the fields of Shown. They are all bool, so two swapped entries would
    // still compile and only blur the failure messages.
    return {f.tapToPlay->activeSelf(),   f.main->activeSelf(),         f.gameBar->activeSelf(),
            f.pauseButton->activeSelf(), f.continueMenu->activeSelf(), f.complete->activeSelf()};
}

// Compares the whole row with non-fatal checks, so one run lists every screen that differs. The
// last three checks do not depend on the wanted row: they hold in every layout this helper is used
// for.
void ExpectScreens(const MenuRouterFixture& f, const Shown& want, const std::string& where) {
    const Shown got = Screens(f);
    EXPECT_EQ(got.tapToPlay, want.tapToPlay) << where << ": tap to play";
    EXPECT_EQ(got.main, want.main) << where << ": start menu";
    EXPECT_EQ(got.gameBar, want.gameBar) << where << ": in-level bar";
    EXPECT_EQ(got.pauseButton, want.pauseButton) << where << ": pause button";
    EXPECT_EQ(got.continueMenu, want.continueMenu) << where << ": pause menu";
    EXPECT_EQ(got.complete, want.complete) << where << ": complete screen";
    // These are the counter objects themselves. KeyCounter() and CoinCounter() of the fixture
    // report something else: both are false on a fresh first level, where this check passes.
    EXPECT_TRUE(f.coins->activeSelf() && f.keys->activeSelf()) << where << ": wallet counters";
    EXPECT_FALSE(f.characterSelection->activeSelf()) << where;
    EXPECT_FALSE(f.custom->activeSelf()) << where << ": custom panel closed on every change";
}

// Walks one fixture through ids 0, 2, 3, 2, 1 and 0. The order is part of the test, because the
// event list at the end records the whole path.
TEST(MenuRouterLayouts, EachLayoutShowsItsScreensAndSetsTimeAndSound) {
    MenuRouterFixture f;
    // Start menu after the first start.
    ExpectScreens(f, {true, true, false, false, false, false}, "start");
    EXPECT_EQ(f.game->uiID, 0);

    f.game->TapToPlay();
    EXPECT_EQ(f.Clip(), "Menu_01");
    EXPECT_TRUE(f.ClipPlaying());
    EXPECT_TRUE(f.gameBar->activeSelf() && f.pauseButton->activeSelf()) << "the in-level screen";

    f.game->SetMenuUI(3);
    ExpectScreens(f, {false, false, true, false, true, false}, "pause");
    // Pause stops three things together: the time scale, the sound and levelTimeStart. The resume
    // below has to bring all three back.
    EXPECT_EQ(engine::Time::timeScale(), 0.0f);
    EXPECT_TRUE(f.sound->pause());
    EXPECT_FALSE(f.game->levelTimeStart);

    f.game->SetMenuUI(2);
    ExpectScreens(f, {false, false, true, true, false, false}, "resume");
    EXPECT_EQ(engine::Time::timeScale(), 1.0f);
    EXPECT_FALSE(f.sound->pause());
    EXPECT_TRUE(f.game->levelTimeStart);

    f.game->Restart(nullptr);  // a fall: ready prompt over the level
    EXPECT_EQ(f.game->uiID, 1);
    ExpectScreens(f, {true, false, true, true, false, false}, "ready");
    EXPECT_TRUE(f.game->levelTimeStart);

    LogCapture log;
    // Opened by hand, so that the closed check in ExpectScreens proves the menu change shut it.
    f.custom->SetActive(true);
    f.game->SetMenuUI(0);
    ExpectScreens(f, {true, true, false, false, false, false}, "menu from ready");
    EXPECT_EQ(FirstOpenLines(log), 1);
    // One event for each change, in order: tap 2, pause 3, resume 2, fall 1, menu 0. The initial
    // start menu leaves no entry.
    EXPECT_EQ(f.menuEvents, (std::vector<int>{2, 3, 2, 1, 0}));
}

// Id 7 opens a panel with its own clip when asked for from the start menu, but has no layout when
// asked for from the ready prompt. The id is then stored while screens and clip stay as they were.
TEST(MenuRouterLayouts, RequestsThatMatchNoRowOnlyStoreTheId) {
    MenuRouterFixture f;
    f.game->TapToPlay();
    f.game->Restart(nullptr);
    const Shown before = Screens(f);
    // Clips move the marker, so an unchanged x shows that none was applied.
    const float x = f.MarkerX();
    f.game->SetMenuUI(7);  // a side panel id while the ready prompt shows
    EXPECT_EQ(f.game->uiID, 7);
    const Shown after = Screens(f);
    EXPECT_EQ(after.tapToPlay, before.tapToPlay);
    EXPECT_EQ(after.gameBar, before.gameBar);
    EXPECT_EQ(f.MarkerX(), x) << "no clip";

    const size_t events = f.menuEvents.size();
    f.game->SetMenuUI(7);
    EXPECT_EQ(f.menuEvents.size(), events) << "the same id again changes nothing";
}

// Pause sets the time scale to 0 and pauses the sound. Leaving by 0 instead of 2 skips the resume
// layout, so this path has to undo both by itself.
TEST(MenuRouterLayouts, HomeFromThePauseMenuBringsTimeAndSoundBack) {
    MenuRouterFixture f;
    f.game->TapToPlay();
    f.game->SetMenuUI(3);
    f.game->SetMenuUI(0);
    EXPECT_EQ(engine::Time::timeScale(), 1.0f) << "the next level must not start frozen";
    EXPECT_FALSE(f.sound->pause());
    ExpectScreens(f, {true, true, false, false, false, false}, "home");
}

// Closing is the same request 0 each time, and the clip is chosen by the panel being left: 0 after
// 4 plays Menu_04, 0 after 7 plays Menu_06. All cases share one fixture, so each close must leave
// a menu from which the next panel can open.
TEST(MenuRouterPanels, SidePanelsAndTheChooserOpenAndCloseWithTheirClips) {
    struct Case {
        int id;
        const char* open;
        const char* close;
    };
    const Case cases[] = {{4, "Menu_03", "Menu_04"},
                          {7, "Menu_05", "Menu_06"},
                          {8, "Menu_07", "Menu_08"},
                          {9, "Menu_09", "Menu_10"}};
    MenuRouterFixture f;
    for (const Case& c : cases) {
        f.game->SetMenuUI(c.id);
        EXPECT_EQ(f.game->uiID, c.id);
        EXPECT_EQ(f.Clip(), c.open);
        EXPECT_TRUE(f.ClipPlaying());
        f.game->SetMenuUI(0);
        EXPECT_EQ(f.game->uiID, 0);
        EXPECT_EQ(f.Clip(), c.close) << "panel " << c.id;
        EXPECT_TRUE(f.main->activeSelf());
    }
}

TEST(MenuRouterPanels, AMissingClipIsReportedOnceAndTheMenuStillChanges) {
    MenuRouterFixture f(false);
    LogCapture log;
    // Each round asks for Menu_03 again, so a count of 1 below means the second and third requests
    // stayed silent.
    for (int i = 0; i < 3; ++i) {
        f.game->SetMenuUI(4);
        f.game->SetMenuUI(0);
    }
    EXPECT_EQ(f.game->uiID, 0);
    int menu03 = 0;
    for (const std::string& line : log.At(engine::LogLevel::Warning))
        menu03 += line.find("Menu_03") != std::string::npos;
    EXPECT_EQ(menu03, 1);
    // The router must still be usable after the failed clips, including the way into the level.
    f.game->TapToPlay();
    EXPECT_EQ(f.game->uiID, 2);
    EXPECT_TRUE(f.gameBar->activeSelf());
}

// The same request 5 ends in two places. With three keys it is turned into 55, the chest room, and
// a second request 5 from there reaches 5 with the exit clip. With two keys it goes to 5 at once.
TEST(MenuRouterComplete, ThreeKeysOpenTheChestRoomAndItsExitLeadsToTheCompleteScreen) {
    struct Case {
        int keys;
        const char* clip;
        int menu;
    };
    for (const Case& c : {Case{3, "Menu_02_ChestRoom_01", 55}, Case{2, "Menu_02", 5}}) {
        MenuRouterFixture f;
        f.game->TapToPlay();
        f.game->keysCurrent(c.keys);
        f.game->SetMenuUI(5);
        EXPECT_EQ(f.game->uiID, c.menu) << c.keys << " keys";
        EXPECT_EQ(f.Clip(), c.clip);
        EXPECT_TRUE(f.complete->activeSelf());
        // The two-key case is already on 5, so it has no exit step to check.
        if (c.menu != 55) continue;
        f.game->SetMenuUI(5);
        EXPECT_EQ(f.game->uiID, 5);
        EXPECT_EQ(f.Clip(), "Menu_02_ChestRoom_02");
        EXPECT_TRUE(f.complete->activeSelf());
    }
}

TEST(MenuRouterComplete, NextLevelRunsTheRateUsCheckOnlyFromTheCompleteScreen) {
    for (int from : {5, 55}) {
        MenuRouterFixture f;
        f.rate->rateUsLevelMin_01 = 1;  // due once the first level is done
        // Three keys make the finished level stop in the chest room (55), no keys lead straight to
        // the complete screen (5).
        f.game->keysCurrent(from == 55 ? 3 : 0);
        f.FinishLevel();
        // Everything below depends on the starting screen, so a wrong one ends the test here.
        ASSERT_EQ(f.game->uiID, from);
        LogCapture log;
        f.game->NextLevel();
        EXPECT_EQ(f.game->uiID, 0);
        EXPECT_FALSE(f.complete->activeSelf()) << from;
        EXPECT_TRUE(f.main->activeSelf() && f.tapToPlay->activeSelf()) << from;
        if (from == 5) {
            EXPECT_EQ(f.Clip(), "Menu_04");
            EXPECT_FALSE(f.ClipPlaying()) << "snapped";
            // The clip is not played but applied at its end: not playing, with the marker where
            // Menu_04 finishes.
            EXPECT_FLOAT_EQ(f.MarkerX(), MenuRouterFixture::EndX("Menu_04")) << "end pose";
            EXPECT_TRUE(f.rateUs->activeSelf()) << "rate-us prompt";
            EXPECT_EQ(engine::PlayerPrefs::GetInt("RATE_US_SHOW", 0), 1);
            EXPECT_EQ(FirstOpenLines(log), 0) << "no Menu layout on this path";
        } else {
            EXPECT_FALSE(f.rateUs->activeSelf());
            EXPECT_EQ(engine::PlayerPrefs::GetInt("RATE_US_SHOW", 0), 0);
            EXPECT_EQ(FirstOpenLines(log), 1);
        }
        // Unlike going home from pause, where time must return to 1, the new level is holding time
        // at 0 here and the menu change must leave that alone.
        EXPECT_EQ(engine::Time::timeScale(), 0.0f) << "the new level's freeze frame is not cut short";
    }
}

TEST(MenuRouterSkip, PauseHidesTheSkipButtonAndResumeBringsBackTheOneOfTheLevelType) {
    struct Case {
        LevelType type;
        bool challengeButton;
    };
    for (const Case& c : {Case{LevelType::NORMAL, false}, Case{LevelType::CHALLENGE, true}}) {
        MenuRouterFixture f;
        // The fixture already starts on a normal level, so only the other type has to be opened.
        if (c.type != LevelType::NORMAL) f.game->RestartLevel(Type(c.type), 1, false, false);
        f.game->TapToPlay();
        f.game->Restart(nullptr);  // ready after a fall offers the skip
        ASSERT_EQ(f.game->uiID, 1);
        // Exactly one of the two buttons belongs to the level type. The other is checked too, so
        // showing both on resume would fail.
        engine::GameObject* offered = c.challengeButton ? f.skipChallenge : f.skip;
        engine::GameObject* other = c.challengeButton ? f.skip : f.skipChallenge;
        EXPECT_TRUE(offered->activeSelf());

        f.game->SetMenuUI(3);
        EXPECT_EQ(f.game->uiID, 3);
        EXPECT_FALSE(offered->activeSelf() || other->activeSelf()) << "pause hides both";
        f.game->SetMenuUI(2);
        EXPECT_TRUE(offered->activeSelf()) << LevelTypeName(c.type);
        EXPECT_FALSE(other->activeSelf());
    }
}

TEST(MenuRouterSkip, TheSkipButtonSlidesInWhenItAppearsAndKeepsItsPoseWhenAlreadyShown) {
    MenuRouterFixture f;
    f.game->TapToPlay();  // the buttons sit on the in-level bar
    auto* appear = f.skip->GetComponent<engine::Animation>();
    // Hidden first, so that the next call counts as an appearance and not as a repeat.
    f.game->skipLevelMenuActive(false);
    EXPECT_FALSE(f.skip->activeSelf());

    f.game->skipLevelMenuActive(true);
    EXPECT_TRUE(f.skip->activeSelf());
    EXPECT_TRUE(appear->isPlaying());
    EXPECT_FLOAT_EQ(f.skip->transform()->localPosition().x, 0.0f) << "from the start pose";
    // Part of the way through the slide, x must lie strictly between the start pose 0 and the end
    // pose 100.
    f.g.ctx.Simulate(0.2);
    EXPECT_GT(f.skip->transform()->localPosition().x, 0.0f);
    EXPECT_LT(f.skip->transform()->localPosition().x, 100.0f);

    // A repeated request must not replay the slide: the animation stops and the button jumps to x
    // = 100.
    f.game->skipLevelMenuActive(true);
    EXPECT_FALSE(appear->isPlaying());
    EXPECT_FLOAT_EQ(f.skip->transform()->localPosition().x, 100.0f) << "already shown: end pose";
    EXPECT_TRUE(f.game->skipLevelActive);

    // Bonus-like levels never offer a skip and keep the remembered flag.
    f.game->RestartLevel(Type(LevelType::BONUS), 1, false, false);
    // The argument false differs from the remembered true, so a write to the flag would show up in
    // the last check.
    f.game->skipLevelMenuActive(false);
    EXPECT_FALSE(f.skip->activeSelf() || f.skipChallenge->activeSelf());
    EXPECT_TRUE(f.game->skipLevelActive);
}

// Follows the extras from the first start to the second level. The counters return in two steps:
// coins on the complete screen, keys only after NextLevel.
TEST(MenuRouterFirstLevels, TheFirstLevelHidesExtrasAndCountersUntilItIsDone) {
    MenuRouterFixture f;
    for (int i = 2; i <= 4; ++i) EXPECT_FALSE(f.MainChild(i)) << "main child " << i;
    EXPECT_TRUE(f.MainChild(0) && f.MainChild(1) && f.MainChild(5));
    EXPECT_FALSE(f.KeyCounter());
    EXPECT_FALSE(f.CoinCounter());
    f.game->TapToPlay();
    EXPECT_FALSE(f.KeyCounter() || f.CoinCounter()) << "still hidden in play";

    f.game->GameComplete(0.0f);
    // Completion runs over frames, so the complete screen and the raised level id can be read only
    // after some have passed.
    f.g.ctx.StepFrames(3);
    ASSERT_EQ(f.game->uiID, 5);
    ASSERT_EQ(f.game->levelId(), 1);
    EXPECT_TRUE(f.CoinCounter()) << "the complete screen shows the coin counter";
    EXPECT_FALSE(f.KeyCounter());

    f.game->NextLevel();
    // All ten children are shown now except child 8, which stays hidden even after the first
    // level.
    for (int i = 0; i < 10; ++i) EXPECT_EQ(f.MainChild(i), i != 8) << "main child " << i;
    EXPECT_TRUE(f.KeyCounter() && f.CoinCounter());
}

TEST(MenuRouterLevelStart, TheTapOpensAnAttemptRecordAndTellsAnalyticsAndAdverts) {
    MenuRouterFixture f;
    // Wallet and camera type are set before the tap because the record copies them at that moment:
    // 40 becomes level_coin_total, and 2 becomes the text "2".
    CoinManager::Instance()->coins(40);
    f.game->cameraRotationType = 2;
    f.game->TapToPlay();
    const LevelDatas& d = f.game->levelDatas;
    EXPECT_EQ(d.level_number, 1);
    EXPECT_EQ(d.level_type, "normal");
    EXPECT_FALSE(d.level_replay);
    EXPECT_EQ(d.level_camera, "2");
    EXPECT_EQ(d.level_health_total, 5);
    EXPECT_EQ(d.level_coin_total, 40);
    EXPECT_EQ(f.game->coinText->text(), "40") << "wallet shown at the start";
    EXPECT_EQ(f.Events("level_start"), 1);
    EXPECT_FALSE(f.ads->firstLevel);
    auto* adverts = dynamic_cast<ScriptedAdService*>(f.ads->service());
    // The cast gives null for any other service type, so the test stops here before using the
    // pointer.
    ASSERT_NE(adverts, nullptr);
    EXPECT_EQ(adverts->interstitialLoadRequests, 1);
    EXPECT_EQ(adverts->rewardedLoadRequests, 1);
    EXPECT_TRUE(f.game->levelTimeStart);
    EXPECT_EQ(f.game->levelTime, 0.0f);
}

// 21, 22 and 23 are requests, not screens: each ends on uiID 2. By the table 21 clears the replay
// flag, 22 sets it once an attempt exists, and 23 keeps the flag of the previous attempt. Without
// an attempt 22 and 23 both give false.
TEST(MenuRouterLevelStart, RestartRequestsReenterTheLevelStartWithTheirReplayFlag) {
    // Each row: the request, how the previous attempt was flagged (-1: no attempt yet), the
    // expected flag of the new one and the clip.
    struct Case {
        int request;
        int previous;
        bool replay;
        const char* clip;
        // True when the clip is applied at its end pose at once, false when it is left running.
        bool snapped;
    };
    const Case cases[] = {{21, 0, false, "Menu_11", false}, {21, 1, false, "Menu_11", false},
                          {22, -1, false, "Menu_01", true}, {22, 0, true, "Menu_01", true},
                          {23, -1, false, "Menu_01", true}, {23, 0, false, "Menu_01", true},
                          {23, 1, true, "Menu_01", true}};
    for (const Case& c : cases) {
        MenuRouterFixture f;
        if (c.previous >= 0) {
            f.game->TapToPlay();
            f.game->levelDatas.level_replay = c.previous == 1;
        }
        // Read after the preparatory tap, which sends a level_start of its own, so the request
        // must add exactly one.
        const int starts = f.Events("level_start");
        f.game->SetMenuUI(c.request);
        const std::string where = std::to_string(c.request) + " after " + std::to_string(c.previous);
        EXPECT_EQ(f.game->uiID, 2) << where;
        EXPECT_EQ(f.game->levelDatas.level_replay, c.replay) << where;
        EXPECT_EQ(f.Events("level_start"), starts + 1) << where;
        EXPECT_EQ(f.Clip(), c.clip) << where;
        EXPECT_EQ(f.ClipPlaying(), !c.snapped) << where;
        if (c.snapped) {
            EXPECT_FLOAT_EQ(f.MarkerX(), MenuRouterFixture::EndX("Menu_01")) << where;
        }
        EXPECT_TRUE(f.gameBar->activeSelf() && f.tapToPlay->activeSelf()) << where << ": waits for the tap";
        EXPECT_TRUE(f.game->levelTimeStart);
    }
}

// The order of the calls matters. The replay sets the flag, the give-up restart can then show that
// it keeps a true flag, and the plain restart clears it last.
TEST(MenuRouterLevelStart, TheGameFlowsRestartsUseTheirRequests) {
    MenuRouterFixture f;
    f.game->TapToPlay();
    f.game->ReplayLevelCloseAds();  // 22: a replay of an attempt
    EXPECT_TRUE(f.game->levelDatas.level_replay);
    f.game->RestartLevelCloseAds();  // 23: the give-up restart keeps the replay flag
    EXPECT_TRUE(f.game->levelDatas.level_replay);
    f.game->RestartLevel();  // 21
    EXPECT_FALSE(f.game->levelDatas.level_replay);
    EXPECT_EQ(f.Clip(), "Menu_11");
}

TEST(MenuRouterLevelStart, ARestartFromThePauseMenuResumesTheSound) {
    MenuRouterFixture f;
    f.game->TapToPlay();
    f.game->SetMenuUI(3);
    f.game->RestartLevel();
    EXPECT_FALSE(f.sound->pause());
    EXPECT_FALSE(f.continueMenu->activeSelf());
    // Sound and pause menu are checked right after the restart, the time scale only after ten
    // frames, since a new level can hold time at 0 at first.
    f.g.ctx.StepFrames(10);
    EXPECT_EQ(engine::Time::timeScale(), 1.0f);
}

}  // namespace
