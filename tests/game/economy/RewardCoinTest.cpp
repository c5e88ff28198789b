/*
 * Drives RewardCoin through scripted adverts and checks which of its two hooks fires and what
 * analytics records. A Placement wires one offer to an ad fixture, counts its reward and close
 * calls, and keeps the events in memory. A test sets the script or the ad flags, shows the advert,
 * lets simulated time pass where the result comes late, then compares the counters and the
 * recorded results. The last tests cover the per-frame button events and the coin payout, which
 * need no showing.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "CoinIconRig.h"
#include "engine/scene/GameObject.h"
#include "game/economy/CoinManager.h"
#include "game/economy/RewardCoin.h"
#include "game/services/AdFixture.h"
#include "game/services/AppMetrica.h"
#include "game/services/JsonLinesAnalytics.h"
#include "game/services/RateUsManager.h"

using namespace com::quivo::game;
using Show = ScriptedAdService::Show;

namespace {

// A placement on the scripted adverts, with its two hooks counted and analytics in memory.
struct Placement {
    // Shared with AppMetrica, so the test can still read the events after handing the service
    // over.
    std::shared_ptr<JsonLinesAnalytics> analytics = std::make_shared<JsonLinesAnalytics>();
    cirrus::test::AdFixture f;
    RewardCoin* offer = nullptr;
    int rewards = 0, closes = 0;

    // The progress index goes to the ad fixture and decides whether interstitials are due: 5 lets
    // one show, 1 is too early, and 10 is where the rating prompt comes due.
    explicit Placement(bool rewarded, int progressIndex = 5) : f(progressIndex) {
        AppMetrica::SetService(analytics);
        f.ctx.Create("Metrica")->AddComponent<AppMetrica>();
        offer = f.ctx.Create("Offer")->AddComponent<RewardCoin>();
        offer->isCheckRewardbasedVideo = rewarded;
        offer->placement = rewarded ? "coins" : "restart";
        offer->rewardEvt.AddListener([this] { ++rewards; });
        offer->closeEvt.AddListener([this] { ++closes; });
        f.ctx.StepFrame();
    }
    // The service is set statically and would outlast this placement, so it is cleared here,
    // before the fixture and its scene are destroyed.
    ~Placement() { AppMetrica::SetService(nullptr); }

    // The results of one kind of advert event, in order.
    std::vector<std::string> Results(const std::string& event) const {
        // Events without a "result" parameter add nothing, so an empty list means that no result
        // was reported. std::get throws if a result is ever stored as something other than a
        // string.
        std::vector<std::string> out;
        for (const auto& e : analytics->events())
            if (e.name == event)
                for (const auto& [key, value] : e.parameters)
                    if (key == "result") out.push_back(std::get<std::string>(value));
        return out;
    }
    // Half a second outlasts the 0.2 s close wait, so a delayed hook has fired by the time this
    // returns.
    void Settle() { f.ctx.Simulate(0.5); }
};

}  // namespace

TEST(RewardCoin, ARewardedShowingEndsInExactlyOneHook) {
    struct Case {
        Show outcome;
        bool rewarded;
        const char* started;
        const char* watch;  // "" when none is reported
    };
    const Case cases[] = {
        {Show::Watched, true, "start", "watched"},
        {Show::Clicked, true, "start", "clicked"},
        {Show::Closed, false, "start", "canceled"},
        // The reward just after the video closed still counts: the close waits 0.2 s.
        {Show::RewardAfterHidden, true, "start", "canceled"},
        {Show::DisplayFail, false, "fail", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.watch) + " " + c.started);
        // Cases share the stored preferences, so each starts from a cleared store, before the
        // placement is built.
        engine::PlayerPrefs::Reset();
        Placement p(true);
        p.f.service->rewardedShows = {c.outcome};
        p.offer->ShowRewardBasedVideo();
        p.offer->ShowRewardBasedVideo();  // a second tap while it shows is ignored
        EXPECT_EQ(p.f.service->rewardedShowCount, 1);
        // The flag is up from the call until the outcome arrives, which is why the hooks are
        // checked only after Settle.
        EXPECT_TRUE(p.offer->isShowRewardBasedVideo);
        p.Settle();
        // The two expectations together demand one call in total: a reward excludes the close
        // hook, and a close excludes the reward.
        EXPECT_EQ(p.rewards, c.rewarded ? 1 : 0);
        EXPECT_EQ(p.closes, c.rewarded ? 0 : 1);
        EXPECT_FALSE(p.offer->isShowRewardBasedVideo);
        EXPECT_EQ(p.Results("video_ads_available"), std::vector<std::string>{"success"});
        if (c.outcome != Show::DisplayFail) {
            EXPECT_EQ(p.Results("video_ads_started"), std::vector<std::string>{c.started});
            EXPECT_EQ(p.Results("video_ads_watch"), std::vector<std::string>{c.watch});
        }
    }
}

// Even a clicked interstitial pays nothing: the close hook is the only way on, and the click shows
// up in analytics alone.
TEST(RewardCoin, AnInterstitialPlacementGoesOnThroughItsCloseHook) {
    Placement p(false);
    p.f.service->interstitialShows = {Show::Clicked};
    p.offer->ShowInterstitial();
    EXPECT_TRUE(p.offer->isShowInterstitial);
    p.Settle();
    EXPECT_EQ(p.closes, 1);
    EXPECT_EQ(p.rewards, 0);
    EXPECT_EQ(p.Results("video_ads_started"), std::vector<std::string>{"start"});
    EXPECT_EQ(p.Results("video_ads_watch"), std::vector<std::string>{"clicked"});
}

TEST(RewardCoin, WithoutAdvertsToShowPlacementsPayOrGoOnAtOnce) {
    struct Case {
        bool rewarded;
        bool showAds;
        int rewards, closes;
        const char* available;  // "" = no analytics
    };
    // With adverts switched off, a rewarded placement pays without a video and an interstitial one
    // moves on, both without analytics. With adverts on but none ready, both end in the close hook
    // and report "not_available".
    for (const Case& c :
         {Case{true, false, 1, 0, ""}, Case{false, false, 0, 1, ""}, Case{true, true, 0, 1, "not_available"},
          Case{false, true, 0, 1, "not_available"}}) {
        SCOPED_TRACE(std::string(c.rewarded ? "rewarded" : "interstitial") +
                     (c.showAds ? "" : ", adverts off"));
        engine::PlayerPrefs::Reset();
        // Progress index 1: no interstitial yet; and nothing rewarded loaded.
        Placement p(c.rewarded, 1);
        p.f.ads->enableShowAds = c.showAds;
        p.f.ads->rewardedLoaded = false;
        c.rewarded ? p.offer->ShowRewardBasedVideo() : p.offer->ShowInterstitial();
        // Settle is deliberately not called: the hook must have run inside the show call itself.
        EXPECT_EQ(p.rewards, c.rewards) << "at once, no waiting";
        EXPECT_EQ(p.closes, c.closes);
        EXPECT_EQ(p.f.service->rewardedShowCount + p.f.service->interstitialShowCount, 0);
        const auto available = p.Results("video_ads_available");
        // The first character of an empty string is the terminator, so "" selects the empty list
        // and any other text a list of one.
        EXPECT_EQ(available,
                  *c.available ? std::vector<std::string>{c.available} : std::vector<std::string>{});
    }
}

TEST(RewardCoin, NoInterstitialInFrontOfADueRatingPrompt) {
    Placement p(false, 10);
    p.f.ctx.Create("RateUs")->AddComponent<RateUsManager>();
    // An interstitial is loaded at this index, so the refusal below comes from the rating prompt
    // and not from a lack of adverts.
    ASSERT_TRUE(p.f.ads->IsLoadedinterstitial());
    p.offer->ShowInterstitial();
    EXPECT_EQ(p.closes, 1);
    EXPECT_EQ(p.f.service->interstitialShowCount, 0);
    EXPECT_EQ(p.Results("video_ads_available"), std::vector<std::string>{"not_available"});
}

TEST(RewardCoin, TheButtonFollowsAvailabilityEveryFrame) {
    Placement p(true);
    int enabled = 0, disabled = 0;
    // Added after the constructor has already stepped a frame, so the counts start at zero and
    // three frames give exactly three calls.
    p.offer->enableButtonEvt.AddListener([&] { ++enabled; });
    p.offer->disableButtonEvt.AddListener([&] { ++disabled; });
    p.f.ctx.StepFrames(3);
    EXPECT_EQ(enabled, 3);
    p.f.ads->rewardedLoaded = false;
    p.f.ctx.StepFrames(2);
    // This counter has run since the listeners were added, so it covers the three available frames
    // as well as the two without a video.
    EXPECT_EQ(disabled, 2);
}

TEST(RewardCoin, AddCoinsPaysTheWalletAndSplitsTheFlightOverTheIcons) {
    Placement p(true);
    auto* wallet = p.f.ctx.Create("Coins")->AddComponent<CoinManager>();
    wallet->coins(10);
    engine::GameObject* panel = p.f.ctx.Create("CoinsPanel");
    panel->SetActive(false);
    auto icons = cirrus::test::AddCoinGroup(p.f.ctx, panel->transform(), "Group", 4);
    p.offer->coinsPrefab = panel;
    // One call does three things: it adds 25 to the wallet's 10, writes the shares 6, 6, 6, 7 to
    // the icons and shows the hidden panel.
    p.offer->AddCoins(25);
    EXPECT_EQ(wallet->coins(), 35) << "credited before the coins fly";
    EXPECT_EQ(cirrus::test::CoinsOf(icons), (std::vector<int>{6, 6, 6, 7}));
    EXPECT_TRUE(panel->activeSelf());
}
