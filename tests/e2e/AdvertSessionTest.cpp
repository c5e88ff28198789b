// The advert placements of the shipped game scene, played through taps on its real buttons
// with the scripted advertising double standing in for the advert service.
#include <gtest/gtest.h>

#include <memory>
#include <nlohmann/json.hpp>
#include <sstream>
#include <string>
#include <vector>

#include "InterfaceFixture.h"
#include "engine/physics/Rigidbody.h"
#include "engine/prefs/PlayerPrefs.h"
#include "engine/time/Time.h"
#include "game/ball/DetectionZone.h"
#include "game/ball/MovingBall.h"
#include "game/economy/CoinManager.h"
#include "game/economy/RewardCoin.h"
#include "game/economy/SlotMachine.h"
#include "game/flow/GameManager.h"
#include "game/flow/LevelManager.h"
#include "game/services/AppMetrica.h"
#include "game/services/ApplovinController.h"
#include "game/services/JsonLinesAnalytics.h"
#include "game/services/ScriptedAdService.h"
#include "support/TempDir.h"

using namespace com::quivo::game;
using Show = ScriptedAdService::Show;

namespace {

struct AdvertSession : cirrus::test::InterfaceFixture {
    ApplovinController* ads = nullptr;
    ScriptedAdService* service = nullptr;

    void Boot(int level) {
        BootAt(level);
        ads = ApplovinController::Instance();
        ASSERT_NE(ads, nullptr);
        service = dynamic_cast<ScriptedAdService*>(ads->service());
        ASSERT_NE(service, nullptr);
    }
    // Game time runs until the adverts are loaded (10 s after the service started).
    void WaitForAdverts() {
        for (int i = 0; i < 60 * 30 && !(ads->rewardedLoaded && ads->interstitialLoaded); ++i)
            ctx.StepFrame();
        ASSERT_TRUE(ads->rewardedLoaded && ads->interstitialLoaded);
    }
    void Fall() {
        game->RestartEvent();
        game->Restart(nullptr);
        ctx.Simulate(0.5);
        ASSERT_EQ(game->uiID, 1) << "the ready prompt";
    }
    void CompleteLevel(int coins) {
        game->CoinsAddManegerOrUI(coins, false, false);
        game->GameComplete(0.5f);
        for (int i = 0; i < 600 && game->uiID != 5 && game->uiID != 55; ++i) ctx.StepFrame();
        ctx.Simulate(3.0);
        ASSERT_TRUE(Shown("Complete"));
    }
};

}  // namespace

// The skip button after a fall plays a rewarded video: closed early it only lets the level
// go on; watched to the end it skips.
TEST_F(AdvertSession, ASkipAfterAFallSkipsOnlyWhenTheVideoPays) {
    Boot(7);
    TapToStart();
    Fall();
    WaitForAdverts();
    service->rewardedShows = {Show::Closed, Show::Watched};
    ASSERT_TRUE(Shown("GameBar/SkipLevel"));
    Tap("GameBar/SkipLevel", 1.0);
    EXPECT_EQ(service->rewardedShowCount, 1);
    EXPECT_EQ(LevelManager::Instance()->levelId(), 7) << "closed early: no skip";
    EXPECT_TRUE(log.Contains("Close"));
    EXPECT_EQ(game->uiID, 1) << "back on the ready prompt";
    EXPECT_FLOAT_EQ(engine::Time::timeScale(), 1.0f) << "the frozen frame is gone";
    ctx.Simulate(0.5);
    ASSERT_TRUE(ads->IsLoadedRewarded());
    Tap("GameBar/SkipLevel", 1.0);
    EXPECT_EQ(service->rewardedShowCount, 2);
    EXPECT_EQ(LevelManager::Instance()->levelId(), 8) << "watched: the level is skipped";
    EXPECT_EQ(game->gameState(), GameState::Create);
}

// Without a video to show the skip button does nothing but say so.
TEST_F(AdvertSession, ASkipWithoutAVideoKeepsTheLevel) {
    Boot(7);
    TapToStart();
    Fall();
    ASSERT_FALSE(ads->IsLoadedRewarded()) << "the first adverts load 10 s after the start";
    Tap("GameBar/SkipLevel", 1.0);
    EXPECT_EQ(LevelManager::Instance()->levelId(), 7);
    EXPECT_EQ(service->rewardedShowCount, 0);
}

// The complete screen's claim: the pointer stops, the video pays the collected coins times
// the multiplier under it (the base was paid at the finish), and the label counts down.
TEST_F(AdvertSession, TheSlotMachineClaimPaysTheMultipliedAmount) {
    Boot(7);
    TapToStart();
    WaitForAdverts();
    CompleteLevel(40);
    SlotMachine* slot = game->slotMachine.get();
    ASSERT_NE(slot, nullptr);
    ASSERT_TRUE(Shown("Complete/Lower/Offer/Claim"));
    EXPECT_TRUE(slot->isSpin);
    const int base = slot->coinscollected;
    ASSERT_GE(base, 40);
    const int before = CoinManager::Instance()->coins();
    service->showSeconds = 1.0f;
    Tap("Complete/Lower/Offer/Claim", 0.1);
    EXPECT_FALSE(slot->isSpin) << "the pointer stops at the tap";
    const int multiplier = slot->rewardMultiply;
    EXPECT_TRUE(multiplier == 2 || multiplier == 3 || multiplier == 5) << multiplier;
    EXPECT_EQ(TextOf("Complete/Lower/Offer/Claim/Amount"), std::to_string(base * multiplier));
    ctx.Simulate(1.5);
    EXPECT_EQ(CoinManager::Instance()->coins(), before + base * (multiplier - 1));
    EXPECT_TRUE(slot->isForceStop);
    ctx.Simulate(3.0);
    EXPECT_EQ(slot->coinscollected, 0) << "the claim's coins have landed";
    EXPECT_EQ(TextOf("TopBar/Coins/Wallet/Text"), std::to_string(CoinManager::Instance()->coins()));
}

// Finishing the tenth level asks for a rating at progress index 10; rating four stars (no
// store page) closes the prompt.
TEST_F(AdvertSession, TheRatingPromptComesAtProgressIndexTen) {
    Boot(9);
    ASSERT_TRUE(Shown("ExtraLevelChooser")) << "level 10 offers its challenge first";
    Tap("ExtraLevelChooser/Window/Back", 1.0);
    TapToStart();
    CompleteLevel(20);
    Tap("Complete/Lower/Next", 2.0);
    ASSERT_EQ(LevelManager::Instance()->levelId(), 10);
    ASSERT_TRUE(Shown("RateUs")) << "the first prompt is due from progress index 10";
    EXPECT_EQ(engine::PlayerPrefs::GetInt("RATE_US_SHOW", 0), 1);
    Tap("RateUs/Window/Stars/Star_4", 1.0);
    EXPECT_FALSE(Shown("RateUs"));
    EXPECT_EQ(engine::PlayerPrefs::GetInt("RATE_US", 0), 4);
    EXPECT_EQ(game->uiID, 0);
    TapToStart();
}

// A prompt due on a level that offers an extra level (here the first chance comes at index
// 13, before level 14's portal offer): the offer follows the prompt instead of being lost,
// after a rating (below) and after "not now" (the next test) alike.
TEST_F(AdvertSession, ThePromptKeepsTheLevelsExtraLevelOffer) {
    Boot(13);
    ASSERT_TRUE(Shown("RateUs"));
    EXPECT_FALSE(Shown("ExtraLevelChooser")) << "the offer waits for the prompt";
    Tap("RateUs/Window/Stars/Star_3", 1.0);
    EXPECT_FALSE(Shown("RateUs"));
    EXPECT_EQ(engine::PlayerPrefs::GetInt("RATE_US", 0), 3);
    EXPECT_EQ(game->uiID, 9) << "the extra-level offer is still made";
    EXPECT_TRUE(Shown("ExtraLevelChooser"));
}

TEST_F(AdvertSession, NotNowLeadsOnToTheOfferToo) {
    Boot(13);
    ASSERT_TRUE(Shown("RateUs"));
    Tap("RateUs/Window/NotNow", 1.0);
    EXPECT_FALSE(Shown("RateUs"));
    EXPECT_EQ(engine::PlayerPrefs::GetInt("RATE_US", 0), 0);
    EXPECT_EQ(game->uiID, 9);
    EXPECT_TRUE(Shown("ExtraLevelChooser"));
}

// A scripted session's analytics file: the skip after a fall (its video watched) and the
// slot machine's claim write their advert events, with their keys, as JSON lines.
TEST_F(AdvertSession, TheAnalyticsFileHoldsTheAdvertEventsOfTheSession) {
    cirrus::test::TempDir dir;
    AppMetrica::SetService(std::make_shared<JsonLinesAnalytics>(dir.File("analytics.jsonl")));
    Boot(7);
    TapToStart();
    Fall();
    WaitForAdverts();
    Tap("GameBar/SkipLevel", 1.0);
    ASSERT_EQ(LevelManager::Instance()->levelId(), 8);
    AppMetrica::SetService(nullptr);  // closes the file

    std::vector<nlohmann::ordered_json> adverts;
    std::istringstream lines(dir.Read("analytics.jsonl"));
    for (std::string line; std::getline(lines, line);) {
        nlohmann::ordered_json j = nlohmann::ordered_json::parse(line);
        if (j["event"].get<std::string>().rfind("video_ads_", 0) == 0) adverts.push_back(j);
    }
    ASSERT_EQ(adverts.size(), 3u);
    struct Expected {
        const char* event;
        std::vector<std::string> keys;
        const char* result;
    };
    const Expected expected[] = {
        {"video_ads_available", {"ad_type", "placement", "result", "connection"}, "success"},
        {"video_ads_started", {"ad_type", "placement", "result", "connection"}, "start"},
        {"video_ads_watch",
         {"ad_type", "placement", "result", "connection", "level_number", "level_loop", "level_count",
          "level_random", "level_type"},
         "watched"},
    };
    for (size_t i = 0; i < 3; ++i) {
        SCOPED_TRACE(expected[i].event);
        EXPECT_EQ(adverts[i]["event"], expected[i].event);
        std::vector<std::string> keys;
        for (auto it = adverts[i]["parameters"].begin(); it != adverts[i]["parameters"].end(); ++it)
            keys.push_back(it.key());
        EXPECT_EQ(keys, expected[i].keys);
        EXPECT_EQ(adverts[i]["parameters"]["ad_type"], "rewarded");
        EXPECT_EQ(adverts[i]["parameters"]["placement"], "skip_level");
        EXPECT_EQ(adverts[i]["parameters"]["result"], expected[i].result);
    }
    EXPECT_EQ(adverts[2]["parameters"]["level_number"], 7);
    EXPECT_EQ(adverts[2]["parameters"]["level_type"], "normal");
    EXPECT_EQ(adverts[2]["parameters"]["level_random"], true);
}

// A fall the player survives shows an interstitial through the fall zone's placement, only
// from progress index 3 and after a minute of total play, and not again within 30 s. The
// ball drops into the shipped level's own fall zone, with the placement levelgen lays.
struct FallCase {
    int index, minutes;
    bool shown;
};

class FallAdvert : public AdvertSession, public ::testing::WithParamInterface<FallCase> {};

TEST_P(FallAdvert, AnInterstitialFollowsAFallOnlyFromTheFourthLevelAfterAMinute) {
    const FallCase c = GetParam();
    engine::PlayerPrefs::SetInt("PLAY_TIME_TOTAL", c.minutes);
    Boot(c.index);
    TapToStart();
    Fall();  // game time runs on the ready prompt until the adverts are in
    WaitForAdverts();
    TapToStart();
    DetectionZone* fall = nullptr;
    for (DetectionZone* zone : game->level->gameObject()->GetComponentsInChildren<DetectionZone>())
        if (zone->restartLevel) fall = zone;
    ASSERT_NE(fall, nullptr) << "the level has a fall zone";
    ASSERT_TRUE(fall->restartShowAd);
    ASSERT_NE(fall->restartAdComp.get(), nullptr);
    EXPECT_EQ(fall->restartAdComp->placement, "restart");
    auto* body = game->movingBall->GetComponent<engine::Rigidbody>();
    ASSERT_NE(body, nullptr);
    auto dropIn = [&] {
        const int hearts = game->health();
        body->position(fall->transform()->position());
        ctx.Simulate(1.0);
        EXPECT_EQ(game->health(), hearts - 1) << "the fall cost a heart";
        EXPECT_EQ(game->uiID, 1);
    };
    dropIn();
    EXPECT_EQ(service->interstitialShowCount, c.shown ? 1 : 0);
    TapToStart();
    dropIn();  // within the cool-down
    EXPECT_EQ(service->interstitialShowCount, c.shown ? 1 : 0) << "none within 30 s of the last";
}

INSTANTIATE_TEST_SUITE_P(Pacing, FallAdvert,
                         ::testing::Values(FallCase{1, 5, false}, FallCase{7, 0, false},
                                           FallCase{7, 1, true}));
