/*
 * Checks the advert controller on the scripted service: start-up and consent, loading with
 * retries, the conditions for showing, and the order of events and log lines. Most tests take
 * AdFixture, which starts the controller and waits out its set-up delay; they then queue outcomes
 * on the service, call the controller and step simulated frames until the callbacks arrive.
 * Outcomes must be queued before the request that uses them. Tests that change the controller
 * before it starts build their own scene with an inactive holder. The last two tests cover the URL
 * and support-mail helpers in Utilities.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "AdFixture.h"
#include "engine/platform/Application.h"
#include "engine/prefs/PlayerPrefs.h"
#include "engine/scene/GameObject.h"
#include "engine/time/Time.h"
#include "engine/ui/Button.h"
#include "game/services/AppInfo.h"
#include "game/services/Utilities.h"
#include "support/LogCapture.h"

using namespace com::quivo::game;
using cirrus::test::AdFixture;
using cirrus::test::LogCapture;
using Show = ScriptedAdService::Show;
using Load = ScriptedAdService::Load;

namespace {

// Runs frames until `done` or `seconds` have passed; returns whether it came true.
template <class F>
bool WaitFor(AdFixture& f, F done, double seconds = 5.0) {
    // The condition is tested before each frame and once more on return, so one that already holds
    // costs no frame and one that comes true in the last frame still counts. Time is added up from
    // the frame length, not read from a clock, so a time scale of zero does not make the loop
    // endless.
    for (double t = 0; t < seconds && !done(); t += f.ctx.frameTime()) f.ctx.StepFrame();
    return done();
}

}  // namespace

TEST(AdController, StartsTheServiceAndLoadsOneOfEachAfterTheDelay) {
    LogCapture log;
    // Not started by the fixture, so the steps that StartAndLoad would run can be checked one at a
    // time.
    AdFixture f(5, 3, false);
    ASSERT_NE(f.service, nullptr) << "tests run on the scripted double";
    f.ctx.StepFrames(3);
    EXPECT_TRUE(f.ads->isInitialize);
    EXPECT_TRUE(ApplovinController::hasUserConsent()) << "the unattended run accepted";
    EXPECT_EQ(engine::PlayerPrefs::GetInt("GDPR", 0), 1);
    EXPECT_EQ(f.service->interstitialLoadRequests, 0) << "nothing before the set-up delay";
    // Stops half a second short of the delay; the next 0.6 s passes it by a tenth, and the two
    // extra frames let the loads answer.
    f.ctx.Simulate(f.ads->setUpDelay - 0.5);
    EXPECT_EQ(f.service->interstitialLoadRequests, 0);
    f.ctx.Simulate(0.6);
    f.ctx.StepFrames(2);
    EXPECT_EQ(f.service->interstitialLoadRequests, 1);
    EXPECT_EQ(f.service->rewardedLoadRequests, 1);
    EXPECT_TRUE(f.ads->interstitialLoaded && f.ads->rewardedLoaded);
    EXPECT_TRUE(log.Contains("Loading ads"));
    EXPECT_TRUE(log.Contains("Interstitial Loading..."));
    EXPECT_TRUE(log.Contains("Interstitial loaded"));
    EXPECT_TRUE(log.Contains("Rewarded ad loaded"));
    // A level start asks again only for what is not held already.
    f.ads->LoadInterstitial(false);
    f.ads->LoadRewardedAd(false);
    EXPECT_EQ(f.service->interstitialLoadRequests, 1);
    EXPECT_EQ(f.service->rewardedLoadRequests, 1);
}

TEST(AdController, InterstitialsWaitForTheFourthLevelAndAMinuteOfPlay) {
    struct Case {
        int index, minutes;
        bool shown;
    };
    // The index counts from 0, so index 3 is the fourth level. The first two rows each break one
    // condition only: level 3 with enough minutes, then level 4 with no minutes played. The third
    // meets both at their lowest values.
    for (const Case& c : {Case{2, 5, false}, Case{3, 0, false}, Case{3, 1, true}, Case{12, 40, true}}) {
        SCOPED_TRACE("index " + std::to_string(c.index) + ", " + std::to_string(c.minutes) + " min");
        // Clears what the previous case stored; it must come before the fixture, which writes the
        // level and the minutes of this case.
        engine::PlayerPrefs::Reset();
        AdFixture f(c.index, c.minutes);
        // An advert is held in each case, so a refusal below comes from the level or the minutes
        // and not from an empty slot.
        ASSERT_TRUE(f.ads->interstitialLoaded);
        EXPECT_EQ(f.ads->IsLoadedinterstitial(), c.shown);
    }
}

TEST(AdController, AnInterstitialClosesTheNextOneForThirtySecondsOfRealTime) {
    AdFixture f;
    ASSERT_TRUE(f.ads->IsLoadedinterstitial());
    std::vector<std::string> order;
    f.ads->InterstitialOnAdOpening.Add([&] { order.push_back("opening"); });
    f.ads->InterstitialOnAdClosed.Add([&] {
        // The event comes before the controller's own bookkeeping.
        order.push_back(f.ads->interstitialLoaded ? "closed (still loaded)" : "closed");
    });
    // The "opening" and "closed" events arrive in later frames, but the show-ready flag drops
    // within this call, so a second request right after it is already refused.
    f.ads->ShowInterstitial();
    EXPECT_FALSE(f.ads->interstitialShowReady()) << "the cool-down starts at the showing";
    ASSERT_TRUE(WaitFor(f, [&] { return order.size() == 2; }));
    EXPECT_EQ(order, (std::vector<std::string>{"opening", "closed (still loaded)"}));
    const double closedAt = engine::Time::realtimeAsDouble();
    engine::Time::timeScale(0.0f);  // the pause menu does not stretch the wait
    ASSERT_TRUE(WaitFor(f, [&] { return f.ads->interstitialLoaded; })) << "reloaded";
    // Subtracts the time the reload took, so the clock stands 29.5 s after closing whatever the
    // load needed. The 0.7 s further down brings it to 30.2 s, past the 30 s limit.
    f.ctx.Simulate(29.5 - (engine::Time::realtimeAsDouble() - closedAt));
    EXPECT_FALSE(f.ads->IsLoadedinterstitial());
    f.ads->ShowInterstitial();
    EXPECT_EQ(order.back(), "closed (still loaded)") << "a show in the cool-down closes at once";
    // Still one: the refused request raised the closed event without reaching the service.
    EXPECT_EQ(f.service->interstitialShowCount, 1);
    f.ctx.Simulate(0.7);
    EXPECT_TRUE(f.ads->IsLoadedinterstitial());
}

TEST(AdController, ARewardedVideoBlocksInterstitialsAndOnlyARewardBlocksTheNextVideo) {
    struct Case {
        Show outcome;
        bool rewardedBlockedAfterClose;
    };
    for (const Case& c : {Case{Show::Watched, true}, Case{Show::Closed, false}}) {
        SCOPED_TRACE(c.rewardedBlockedAfterClose ? "with reward" : "without reward");
        engine::PlayerPrefs::Reset();
        AdFixture f;
        // Queued before the show; the service plays this outcome for the next rewarded video.
        f.service->rewardedShows = {c.outcome};
        int rewards = 0;
        bool closed = false;
        f.ads->RewardedOnAdReward.Add([&] { ++rewards; });
        f.ads->RewardedOnAdClosed.Add([&] { closed = true; });
        ASSERT_TRUE(f.ads->IsLoadedRewarded());
        f.ads->ShowRewardedAd();
        EXPECT_FALSE(f.ads->IsLoadedRewarded()) << "no second video while one shows";
        ASSERT_TRUE(WaitFor(f, [&] { return closed; }));
        EXPECT_EQ(rewards, c.rewardedBlockedAfterClose ? 1 : 0);
        // Checked in the frame of the close, before the short rewarded cool-down of 0.05 s can run
        // out; a video closed without reward starts no such wait.
        EXPECT_EQ(!f.ads->rewardedShowReady(), c.rewardedBlockedAfterClose);
        EXPECT_FALSE(f.ads->interstitialShowReady()) << "interstitials wait 30 s either way";
        f.ctx.Simulate(0.1);
        EXPECT_TRUE(f.ads->rewardedShowReady()) << "the rewarded cool-down is 0.05 s";
        EXPECT_TRUE(f.ads->IsLoadedRewarded()) << "and the next video is loaded";
        EXPECT_FALSE(f.ads->interstitialShowReady());
        // Together with the 0.1 s above this is 30.1 s after the close, just over the interstitial
        // wait.
        f.ctx.Simulate(30.0);
        EXPECT_TRUE(f.ads->interstitialShowReady());
    }
}

TEST(AdController, FailedLoadsBackOffTwoFourEightUpToSixtyFourSeconds) {
    LogCapture log;
    // Held back so that the failures are queued and the handler is attached before the first load;
    // otherwise that load would succeed.
    AdFixture f(5, 3, false);
    f.service->interstitialLoads.assign(8, Load::Fail);
    std::vector<double> failedAt, requestedAt;
    f.ads->InterstitialOnAdFailedToLoad.Add([&] { failedAt.push_back(engine::Time::realtimeAsDouble()); });
    f.StartAndLoad();
    // Starts at 1 because StartAndLoad has already caused the first load. Only later requests are
    // noted, so requestedAt[i] is the retry that answers failedAt[i]. The seven waits add up to 2
    // + 4 + 8 + 16 + 32 + 64 + 64 = 190 s, which fits the limit of 300 s.
    for (int requests = 1; failedAt.size() < 8 && engine::Time::realtimeAsDouble() < 300;) {
        f.ctx.StepFrame();
        if (f.service->interstitialLoadRequests > requests) {
            requests = f.service->interstitialLoadRequests;
            requestedAt.push_back(engine::Time::realtimeAsDouble());
        }
    }
    // Each retry follows its failure after 2^min(6, n) s of real time.
    const std::vector<int> delays{2, 4, 8, 16, 32, 64, 64};
    ASSERT_GE(requestedAt.size(), delays.size());
    for (size_t i = 0; i < delays.size(); ++i) {
        SCOPED_TRACE("failure " + std::to_string(i + 1));
        // The tolerance allows for retries that can only start on a frame boundary.
        EXPECT_NEAR(requestedAt[i] - failedAt[i], delays[i], 0.05);
        EXPECT_TRUE(log.Contains("Load failed: NO_FILL\nRetrying in " + std::to_string(delays[i]) + "s..."));
    }
    EXPECT_TRUE(log.Contains("Interstitial failed to load with error code: NO_FILL"));
    EXPECT_EQ(f.ads->interstitialRetryAttempt, 8);
    // The eighth failure also waits 64 s. The eight queued failures are used up by then, so the
    // next load succeeds and the attempt count returns to 0.
    f.ctx.Simulate(65);
    EXPECT_TRUE(f.ads->interstitialLoaded) << "the ninth load found an advert";
    EXPECT_EQ(f.ads->interstitialRetryAttempt, 0);
}

TEST(AdController, SwitchedOffItStartsNothingAndAnswersNothing) {
    cirrus::test::SceneTestContext ctx;
    engine::GameObject* holder = ctx.Create("Ads");
    // The component starts when its holder becomes active, so `enable` and the dialog can be set
    // first; AdFixture adds it to an active object and would be too late.
    holder->SetActive(false);
    auto* ads = holder->AddComponent<ApplovinController>();
    ads->enable = false;
    engine::GameObject* dialog = ctx.Create("Dialog");
    dialog->SetActive(false);
    ads->GdprMenu = dialog;
    holder->SetActive(true);
    ctx.StepFrames(3);
    ctx.Simulate(11);
    // No service is ever created when switched off, so the calls below have to cope with a null
    // one.
    EXPECT_EQ(ads->service(), nullptr);
    EXPECT_FALSE(dialog->activeSelf()) << "no consent dialog";
    EXPECT_FALSE(ads->isInitialize);
    EXPECT_FALSE(ads->IsLoadedinterstitial());
    EXPECT_FALSE(ads->IsLoadedRewarded());
    int events = 0;
    ads->InterstitialOnAdClosed.Add([&] { ++events; });
    ads->RewardedOnAdClosed.Add([&] { ++events; });
    ads->ShowInterstitial();
    ads->ShowRewardedAd();
    // Not even the closed event comes, unlike a show refused during the cool-down. A caller that
    // waits for it must first ask whether an advert is loaded.
    EXPECT_EQ(events, 0) << "show requests do nothing";
}

// The player's own answer: the dialog and the blocker before the service starts; accepting
// stores consent and the adverts load; refusing lets the game go on without adverts.
TEST(AdController, TheConsentDialogAsksThePlayerBeforeAnyAdvertLoads) {
    for (const bool accept : {true, false}) {
        SCOPED_TRACE(accept ? "accepted" : "refused");
        // The stored answer from the accepted round would otherwise carry over into the refused
        // one.
        engine::PlayerPrefs::Reset();
        cirrus::test::SceneTestContext ctx;
        ctx.Create("Levels")->AddComponent<LevelManager>()->levelIdLists = {{{1, 2}}};
        ctx.Create("Time")->AddComponent<TimeManager>();
        engine::GameObject* holder = ctx.Create("Ads");
        auto* blocker = ctx.Create("Blocker");
        auto* dialog = ctx.Create("Dialog");
        auto* yes = ctx.Create("Accept", dialog->transform())->AddComponent<engine::Button>();
        auto* no = ctx.Create("Refuse", dialog->transform())->AddComponent<engine::Button>();
        dialog->SetActive(false);
        // Keeps the controller from starting until the panel, the dialog and both buttons are
        // connected.
        holder->SetActive(false);
        auto* ads = holder->AddComponent<ApplovinController>();
        ads->hidePanel = blocker;
        ads->GdprMenu = dialog;
        ads->GdprButton = yes;
        ads->GdprRefuseButton = no;
        holder->SetActive(true);
        auto* service = dynamic_cast<ScriptedAdService*>(ads->service());
        ASSERT_NE(service, nullptr);
        // Without a scripted answer the consent stays open until one of the buttons is pressed.
        service->consent = std::nullopt;  // a player answers
        // A start that takes a full second separates the two moments checked below: the dialog in
        // the first frame and again once the service is up.
        service->initSeconds = 1.0f;
        ctx.StepFrame();
        EXPECT_TRUE(dialog->activeSelf() && blocker->activeSelf()) << "asked before the service starts";
        ctx.Simulate(1.2);
        EXPECT_TRUE(dialog->activeSelf()) << "asked again when the service has started";
        EXPECT_FALSE(ads->isInitialize);
        (accept ? yes : no)->Press();
        EXPECT_FALSE(dialog->activeSelf());
        EXPECT_FALSE(blocker->activeSelf()) << "the game can be played either way";
        // The answer must reach both places: the controller's static flag, which the game reads,
        // and the service itself.
        EXPECT_EQ(ApplovinController::hasUserConsent(), accept);
        EXPECT_EQ(service->hasUserConsent, accept);
        ctx.Simulate(ads->setUpDelay + 1.0);
        EXPECT_EQ(ads->isInitialize, accept);
        EXPECT_EQ(service->interstitialLoadRequests, accept ? 1 : 0);
        // With true the load is requested even though a video is already held. After accepting,
        // the set-up made one request and this makes the second; after refusing, both are blocked
        // and the count stays 0.
        ads->LoadRewardedAd(true);
        EXPECT_EQ(service->rewardedLoadRequests, accept ? 2 : 0) << "no advert loads without consent";
    }
}

TEST(AdController, EveryCallbackLogsItsLine) {
    LogCapture log;
    AdFixture f;
    // Used in order: the first interstitial is shown and clicked, the second fails to display.
    f.service->interstitialShows = {Show::Clicked, Show::DisplayFail};
    f.service->rewardedShows = {Show::DisplayFail};
    f.ads->ShowInterstitial();
    f.ctx.StepFrames(3);
    // Waits out the 30 s cool-down; an earlier second request would be refused and the queued
    // failure never reached.
    f.ctx.Simulate(31);
    f.ads->ShowInterstitial();
    f.ctx.StepFrames(3);
    EXPECT_TRUE(f.ads->interstitialShowReady()) << "a failed display ends the cool-down";
    f.ads->ShowRewardedAd();
    f.ctx.StepFrames(3);
    for (const char* line :
         {"Interstitial Showing", "Interstitial revenue paid", "Interstitial Clicked",
          "Interstitial dismissed", "interstitialShowReady: 30",
          "Interstitial failed to display with error code: AD_DISPLAY_FAILED", "Rewarded Showing",
          "Rewarded ad failed to display with error code: AD_DISPLAY_FAILED"})
        EXPECT_TRUE(log.Contains(line)) << line;
    // The failed rewarded display leaves no cool-down behind either.
    EXPECT_TRUE(f.ads->rewardedShowReady());
}

TEST(Utilities, EscapeUrlWritesSpacesAsPercentTwenty) {
    struct Case {
        const char* in;
        const char* out;
    };
    // Brackets, plus, ampersand and equals signs are escaped too, so a value cannot break up the
    // query it is placed in. The last case is one character of two UTF-8 bytes, and each byte gets
    // its own escape.
    for (const Case& c : {Case{"A B", "A%20B"}, Case{"Cirrus [1.2] Support", "Cirrus%20%5B1.2%5D%20Support"},
                          Case{"a+b&c=d", "a%2Bb%26c%3Dd"}, Case{"", ""}, Case{"ü", "%C3%BC"}})
        EXPECT_EQ(Utilities::EscapeURL(c.in), c.out) << c.in;
}

TEST(Utilities, ContactUsOpensASupportMailWithTheVersionInItsSubject) {
    cirrus::test::SceneTestContext ctx;
    auto* info = ctx.Create("AppInfo")->AddComponent<AppInfo>();
    info->APP_NAME = "A B";
    info->SUPPORT_EMAIL = "help@example.com";
    std::vector<std::string> opened;
    // Catches the link instead of opening a mail program.
    engine::Application::SetUrlHandler([&](const std::string& url) { opened.push_back(url); });
    Utilities::ContactUs();
    // The handler refers to the local `opened`, so it must be removed before the test ends.
    engine::Application::SetUrlHandler(nullptr);
    ASSERT_EQ(opened.size(), 1u);
    // The subject is "A B [version] Support" after escaping; the body is left empty for the
    // player.
    EXPECT_EQ(opened[0], "mailto:help@example.com?subject=A%20B%20%5B" + engine::Application::version() +
                             "%5D%20Support&body=");
}
