/*
 * Checks the desktop advert service by itself: load timing, the overlay that holds the game, and
 * when a reward is paid. Local creates the service in a scene and writes its callbacks into one
 * list, so a test can compare their order as well as their number. A test sets the durations,
 * loads, advances simulated time and then shows or closes the advert. Time scale and audio volume
 * are global, so the tests that change them put them back at the end.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/audio/AudioListener.h"
#include "engine/scene/GameObject.h"
#include "engine/time/Time.h"
#include "game/services/LocalAdService.h"
#include "support/SceneTestContext.h"

using namespace com::quivo::game;

namespace {

// The desktop advert service on its own, its callbacks written down in order.
struct Local {
    cirrus::test::SceneTestContext ctx;
    LocalAdService* ads = nullptr;
    std::vector<std::string> calls;

    // The settings are assigned after the component is added but before the first load, which is
    // when the tests begin to depend on them.
    explicit Local(LocalAdSettings settings = {}) {
        ads = ctx.Create("Ads")->AddComponent<LocalAdService>();
        ads->settings = settings;
        ads->interstitial.Loaded.Add([this] { calls.push_back("loaded"); });
        ads->interstitial.LoadFailed.Add([this](std::string c) { calls.push_back("load failed " + c); });
        ads->interstitial.Hidden.Add([this] { calls.push_back("hidden"); });
        ads->rewarded.Loaded.Add([this] { calls.push_back("loaded"); });
        ads->rewarded.LoadFailed.Add([this](std::string c) { calls.push_back("load failed " + c); });
        ads->rewarded.Displayed.Add([this] { calls.push_back("displayed"); });
        ads->rewarded.ReceivedReward.Add([this](std::string, int) { calls.push_back("reward"); });
        ads->rewarded.Hidden.Add(
            [this] { calls.push_back("hidden at scale " + std::to_string(engine::Time::timeScale())); });
    }
};

}  // namespace

TEST(LocalAdService, LoadsAnswerAfterTheirRealTimeAndFailOnRequest) {
    LocalAdSettings s;
    s.loadSeconds = 1.0f;
    // The first two loads fail and the third succeeds; each is requested only after the previous
    // one has answered.
    s.failNext = 2;
    Local l(s);
    engine::Time::timeScale(0.0f);  // a paused game does not hold the load
    l.ads->LoadInterstitial("a");
    l.ctx.Simulate(0.9);
    EXPECT_TRUE(l.calls.empty());
    // Makes 1.1 s in total, just past the load time of 1 s.
    l.ctx.Simulate(0.2);
    l.ads->LoadInterstitial("a");
    l.ctx.Simulate(1.1);
    l.ads->LoadInterstitial("a");
    l.ctx.Simulate(1.1);
    EXPECT_EQ(l.calls, (std::vector<std::string>{"load failed NO_FILL", "load failed NO_FILL", "loaded"}));
    EXPECT_TRUE(l.ads->IsInterstitialReady("a"));
    engine::Time::timeScale(1.0f);
}

TEST(LocalAdService, AnInterstitialHoldsTheGameUntilItsCloseButtonIsTapped) {
    LocalAdSettings s;
    s.loadSeconds = 0.0f;
    s.interstitialSeconds = 5.0f;
    s.interstitialCloseAfter = 3.0f;
    Local l(s);
    l.ads->LoadInterstitial("a");
    l.ctx.StepFrames(2);
    // Neither value is the default of 1, so the checks after closing can tell a restored value
    // from one merely reset.
    engine::Time::timeScale(0.75f);
    engine::AudioListener::volume(0.6f);
    l.ads->ShowInterstitial("a");
    ASSERT_NE(l.ads->overlay(), nullptr) << "the advert covers the screen";
    EXPECT_FLOAT_EQ(engine::Time::timeScale(), 0.0f);
    EXPECT_FLOAT_EQ(engine::AudioListener::volume(), 0.0f);
    l.ctx.Simulate(2.0);
    // After 2 s the close button, due at 3 s, is not there and the call has no effect.
    l.ads->Close();  // the button is not offered yet
    EXPECT_NE(l.ads->overlay(), nullptr);
    // Now 10 s in, well past the interstitial's 5 s: its length running out does not close it.
    l.ctx.Simulate(8.0);
    EXPECT_NE(l.ads->overlay(), nullptr) << "an interstitial waits for its close button";
    l.ads->Close();
    EXPECT_EQ(l.ads->overlay(), nullptr);
    EXPECT_FLOAT_EQ(engine::Time::timeScale(), 0.75f) << "given back exactly";
    EXPECT_FLOAT_EQ(engine::AudioListener::volume(), 0.6f);
    EXPECT_EQ(l.calls.back(), "hidden");
    engine::Time::timeScale(1.0f);
    engine::AudioListener::volume(1.0f);
}

TEST(LocalAdService, ARewardedVideoPaysOnlyWhenWatchedToTheEnd) {
    struct Case {
        bool closeEarly, rewardAfterHidden;
        std::vector<std::string> calls;
    };
    // "hidden at scale 1" shows that the game runs again before the Hidden callback. The second
    // row has the reward arrive after Hidden, so a listener must not take Hidden as proof that no
    // reward is coming.
    const Case cases[] = {
        {false, false, {"loaded", "displayed", "reward", "hidden at scale 1.000000"}},
        {false, true, {"loaded", "displayed", "hidden at scale 1.000000", "reward"}},
        {true, false, {"loaded", "displayed", "hidden at scale 1.000000"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.closeEarly ? "closed early" : "watched") +
                     (c.rewardAfterHidden ? ", late reward" : ""));
        LocalAdSettings s;
        s.loadSeconds = 0.0f;
        s.rewardedSeconds = 6.0f;
        s.rewardedCloseAfter = 2.0f;
        s.rewardAfterHidden = c.rewardAfterHidden;
        Local l(s);
        l.ads->LoadRewardedAd("r");
        l.ctx.StepFrames(2);
        l.ads->ShowRewardedAd("r");
        EXPECT_TRUE(l.ads->showingRewarded());
        if (c.closeEarly) {
            // Past the 2 s at which closing is allowed but short of the full 6 s, so no reward is
            // due.
            l.ctx.Simulate(2.5);
            l.ads->Close();
        } else {
            // Watched past 6 s, the video closes by itself; nobody calls Close here.
            l.ctx.Simulate(6.2);
        }
        l.ctx.StepFrames(2);
        EXPECT_EQ(l.ads->overlay(), nullptr);
        EXPECT_EQ(l.calls, c.calls);
    }
}
