/*
 * Checks when RateUsManager may ask for a rating and what a given rating does. The fixture places
 * the manager in a scene with the level index, the store links and an analytics sink, and collects
 * opened links in a list instead of leaving the game. Tests move the level index, ask whether a
 * prompt is due, then record a prompt or a rating. The prompt count and the rating live in the
 * stored preferences, so they decide what later calls do.
 */
#include <gtest/gtest.h>

#include "engine/platform/Application.h"
#include "engine/prefs/PlayerPrefs.h"
#include "game/flow/LevelManager.h"
#include "game/services/AppInfo.h"
#include "game/services/AppMetrica.h"
#include "game/services/JsonLinesAnalytics.h"
#include "game/services/RateUsManager.h"
#include "support/SceneTestContext.h"

using namespace com::quivo::game;
using cirrus::test::SceneTestContext;

namespace {

// The scene must stay the first member: the fields after it create their objects in it, and
// members are initialised in the order of declaration.
struct RateFixture : ::testing::Test {
    SceneTestContext ctx;
    LevelManager* levels = ctx.Create("Levels")->AddComponent<LevelManager>();
    RateUsManager* rate = ctx.Create("RateUs")->AddComponent<RateUsManager>();
    AppInfo* info = ctx.Create("AppInfo")->AddComponent<AppInfo>();
    std::shared_ptr<JsonLinesAnalytics> analytics = std::make_shared<JsonLinesAnalytics>();
    std::vector<std::string> opened;

    void SetUp() override {
        ctx.Create("Metrica")->AddComponent<AppMetrica>();
        AppMetrica::SetService(analytics);
        info->APPSTORE_ID = "123";
        info->BUNDLE_ID = "com.quivo.cirrus";
        ctx.StepFrame();  // AppInfo completes its links
        engine::Application::SetUrlHandler([this](const std::string& url) { opened.push_back(url); });
    }
    // Sink, link handler and platform are process-wide; the handler also points at this fixture,
    // which is about to be destroyed.
    void TearDown() override {
        AppMetrica::SetService(nullptr);
        engine::Application::SetUrlHandler(nullptr);
        engine::Application::SetPlatformOverride(std::nullopt);
    }
    // Moves the game to the level index first, so each call changes the state that later checks
    // see.
    bool ReadyAt(int index) {
        levels->levelId(index);
        return rate->rateUsShowReady();
    }
};

TEST_F(RateFixture, ThreePromptsAtTheirLevelsAndNoneAfter) {
    EXPECT_FALSE(ReadyAt(9));
    // The three prompts fall due from index 10, 15 and 20. Each threshold is a minimum, and
    // showing one prompt moves on to the next: after the prompt at 12, index 14 is too early and
    // 15 is enough.
    EXPECT_TRUE(ReadyAt(12)) << "missed at 10 and 11: due at once";
    rate->RateUsShow();
    EXPECT_FALSE(rate->rateUsShowReady());
    EXPECT_FALSE(ReadyAt(14));
    EXPECT_TRUE(ReadyAt(15)) << "the second is due from 15 whatever the first's level";
    rate->RateUsShow();
    EXPECT_FALSE(ReadyAt(19));
    EXPECT_TRUE(ReadyAt(20));
    rate->RateUsShow();
    EXPECT_FALSE(ReadyAt(40)) << "three prompts without a rating: no more";
    EXPECT_EQ(engine::PlayerPrefs::GetInt("RATE_US_SHOW", 0), 3);
}

TEST_F(RateFixture, ARatingIsRecordedOnceAndOnlyFiveStarsOpenTheStore) {
    engine::Application::SetPlatformOverride(engine::RuntimePlatform::IPhonePlayer);
    levels->levelId(11);
    rate->RateApp(4);
    EXPECT_TRUE(opened.empty());
    EXPECT_EQ(engine::PlayerPrefs::GetInt("RATE_US", 0), 4);
    ASSERT_EQ(analytics->events().size(), 1u);
    EXPECT_EQ(analytics->events()[0].name, "rate_Us");
    EXPECT_EQ(std::get<int>(analytics->events()[0].parameters[0].second), 4);
    // The event carries the level as the player counts it and as text: index 11 becomes "12".
    EXPECT_EQ(std::get<std::string>(analytics->events()[0].parameters[1].second), "12");
    EXPECT_FALSE(ReadyAt(15)) << "rated: never asked again";

    rate->RateApp(5);
    EXPECT_TRUE(opened.empty()) << "a second rating is ignored";
    EXPECT_EQ(analytics->events().size(), 1u);
}

TEST_F(RateFixture, FiveStarsOpenTheStorePageOfThePlatformOnly) {
    struct Case {
        engine::RuntimePlatform platform;
        std::string link;  // "" = nothing opens
    };
    const Case cases[] = {{engine::RuntimePlatform::Android, "market://details?id=com.quivo.cirrus"},
                          {engine::RuntimePlatform::IPhonePlayer, "itms-apps://itunes.apple.com/app/id123"},
                          {engine::RuntimePlatform::LinuxPlayer, ""}};
    for (const Case& c : cases) {
        // A stored rating would make the next RateApp call do nothing, so each platform starts
        // from empty preferences and a new manager.
        engine::PlayerPrefs::DeleteAll();
        auto* fresh = ctx.Create("Fresh")->AddComponent<RateUsManager>();
        opened.clear();
        engine::Application::SetPlatformOverride(c.platform);
        fresh->RateApp(5);
        EXPECT_EQ(opened, c.link.empty() ? std::vector<std::string>{} : std::vector<std::string>{c.link})
            << engine::ToString(c.platform);
    }
    // The links were completed in SetUp's frame already; this second call must leave them
    // unchanged.
    info->CompleteLinks();
    EXPECT_EQ(info->PLAYSTORE_LINK, "market://details?id=com.quivo.cirrus") << "ids are appended once";
}

}  // namespace
