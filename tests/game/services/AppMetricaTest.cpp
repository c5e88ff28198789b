/*
 * Checks which analytics events leave the AppMetrica component, in what order and with which
 * parameters, and how JsonLinesAnalytics stores them. A test hands AppMetrica a shared in-memory
 * sink through the static SetService, calls a Log method and reads the sink's event list back. The
 * service and the activation state belong to the class rather than to an instance, so a test that
 * installs a sink must also take it out again or the next test would inherit it. The last test
 * works on the sink alone, writing to a real file in a temporary folder.
 */
#include <gtest/gtest.h>

#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Log.h"
#include "engine/prefs/PlayerPrefs.h"
#include "engine/scene/GameObject.h"
#include "game/flow/LevelManager.h"
#include "game/services/AppMetrica.h"
#include "game/services/JsonLinesAnalytics.h"
#include "support/LogCapture.h"
#include "support/SceneTestContext.h"
#include "support/TempDir.h"

using namespace com::quivo::game;
using cirrus::test::SceneTestContext;

namespace {

// Scene with a level manager and an active AppMetrica that reports into `sink`. The sink is
// declared before the scene, so it outlives the components that may still report while the scene
// is torn down.
struct Metrica {
    std::shared_ptr<JsonLinesAnalytics> sink = std::make_shared<JsonLinesAnalytics>();
    SceneTestContext ctx;
    LevelManager* levels = nullptr;
    AppMetrica* metrica = nullptr;

    // The sink is installed before the component exists, so the component finds it when it starts
    // up.
    Metrica() {
        AppMetrica::SetService(sink);
        levels = ctx.Create("Levels")->AddComponent<LevelManager>();
        levels->levelIdLists = {{{1, 2}}};
        metrica = ctx.Create("Metrica")->AddComponent<AppMetrica>();
    }
    // Takes the sink out of the static slot; the body runs before the members are destroyed, so
    // the scene is still alive here.
    ~Metrica() { AppMetrica::SetService(nullptr); }
    std::vector<std::string> Names() const {
        std::vector<std::string> out;
        for (const auto& e : sink->events()) out.push_back(e.name);
        return out;
    }
};

}  // namespace

// One availability answer is reported once per level; a different one always.
TEST(AppMetrica, AvailabilityRepeatsAreDroppedWithinALevel) {
    struct Step {
        const char* placement;
        const char* result;
        int level;
        bool reported;
    };
    // The running event count after the seven steps is 1, 1, 2, 3, 4, 5, 5. The fifth step shows
    // that only the latest answer is remembered: "skip" was reported at level 4 before, but
    // "coins" came in between, so it counts as new.
    const Step steps[] = {
        {"skip", "success", 3, true},       {"skip", "success", 3, false},  // A, A
        {"skip", "success", 4, true},                                       // the index changed
        {"coins", "success", 4, true},      {"skip", "success", 4, true},   // A, B, A
        {"skip", "not_available", 4, true}, {"skip", "not_available", 4, false},
    };
    Metrica m;
    size_t expected = 0;
    for (const Step& s : steps) {
        SCOPED_TRACE(std::string(s.placement) + " " + s.result + " at " + std::to_string(s.level));
        // Passing an index to levelId moves the level manager to that level, which is where the
        // component sees the level change; the Log call itself carries no level.
        m.levels->levelId(s.level);
        m.metrica->LogVideoAvailableAds("rewarded", s.placement, s.result, true);
        if (s.reported) ++expected;
        EXPECT_EQ(m.sink->events().size(), expected);
    }
    const auto& last = m.sink->events().back();
    EXPECT_EQ(last.name, "video_ads_available");
    ASSERT_EQ(last.parameters.size(), 4u);
    EXPECT_EQ(last.parameters[3].first, "connection");
    EXPECT_EQ(std::get<bool>(last.parameters[3].second), true);
}

TEST(AppMetrica, TheWatchEventCarriesTheLevelAndItsLogLine) {
    cirrus::test::LogCapture log;
    Metrica m;
    // The two checks below cover different things: the event carries nine named parameters in a
    // fixed order, while the log line joins the values with underscores, writes booleans as True
    // and False and leaves out the 40.
    m.metrica->LogVideoWatchAds("rewarded", "skip_level", "watched", false, 7, 40, 1, true, "normal");
    ASSERT_EQ(m.sink->events().size(), 1u);
    std::vector<std::string> keys;
    for (const auto& [key, value] : m.sink->events()[0].parameters) keys.push_back(key);
    EXPECT_EQ(keys, (std::vector<std::string>{"ad_type", "placement", "result", "connection", "level_number",
                                              "level_loop", "level_count", "level_random", "level_type"}));
    EXPECT_TRUE(log.Contains("video_ads_watch_rewarded_skip_level_watched_False_7_1_True_normal"));
}

TEST(AppMetrica, EventsBeforeActivationAreHeldBackAndSentInOrder) {
    auto sink = std::make_shared<JsonLinesAnalytics>();
    AppMetrica::SetService(sink);
    // Activation is class-wide, so an earlier test may have left it set; without the reset the
    // events below would go straight to the sink.
    AppMetrica::ResetActivation();
    {
        // The inner scope destroys the scene, and the component with it, before the sink is taken
        // out.
        SceneTestContext ctx;
        engine::GameObject* holder = ctx.Create("Metrica");
        // An inactive holder keeps the component from starting, which opens the gap before
        // activation that this test needs.
        holder->SetActive(false);
        auto* metrica = holder->AddComponent<AppMetrica>();
        metrica->TryAchivement("Sky_2", "world", "World_try_ads");
        metrica->LogRateUs(4, "11");
        EXPECT_TRUE(sink->events().empty()) << "held back";
        // One held-back entry per call; they wait in `delegates` until activation sends them and
        // empties the list.
        EXPECT_EQ(metrica->delegates.size(), 2u);
        holder->SetActive(true);  // the service activates
        ctx.StepFrames(2);
        ASSERT_EQ(sink->events().size(), 2u);
        EXPECT_EQ(sink->events()[0].name, "skin_try");
        EXPECT_EQ(std::get<std::string>(sink->events()[0].parameters[2].second), "World_try_ads");
        EXPECT_EQ(sink->events()[1].name, "rate_Us");
        EXPECT_TRUE(metrica->delegates.empty());
    }
    AppMetrica::SetService(nullptr);
}

TEST(AppMetrica, SwitchedOffItNeitherReportsNorHoldsBack) {
    Metrica m;
    // Switched off after start-up, so the test shows that the flag is read at each call. Both
    // lists must stay empty: an event parked in `delegates` would still go out later.
    m.metrica->enable = false;
    m.metrica->LogVideoStartedAds("interstitial", "restart", "start", true);
    m.metrica->LogInAppUpdateAndroid("1.2");
    EXPECT_TRUE(m.sink->events().empty());
    EXPECT_TRUE(m.metrica->delegates.empty());
}

TEST(AppMetrica, EngineExceptionsAreReportedAsErrors) {
    Metrica m;
    // Keeps the two deliberate errors out of the test output; the component still receives them.
    engine::Log::SetStderr(false);
    engine::Log::Error("Exception in Coin.Update on 'Coin_3': bad index");
    engine::Log::Error("An ordinary error");
    // Two errors were logged but only the one reporting an exception arrives, with its text
    // unchanged.
    ASSERT_EQ(m.sink->errors().size(), 1u);
    EXPECT_EQ(m.sink->errors()[0], "Exception in Coin.Update on 'Coin_3': bad index");
}

// The desktop file: one JSON line per event, nothing kept in memory; a file that cannot be
// written is reported once, with its path.
TEST(JsonLinesAnalytics, WritesLinesAndReportsAnUnwritableFileOnce) {
    cirrus::test::TempDir dir;
    JsonLinesAnalytics file(dir.File("analytics.jsonl"));
    // One integer and one string parameter, so the expected lines show a bare number beside the
    // quoted "11".
    for (int i = 0; i < 3; ++i) file.ReportEvent({"rate_Us", {{"rate_result", i}, {"level_number", "11"}}});
    EXPECT_TRUE(file.events().empty()) << "no history in memory";
    EXPECT_EQ(dir.Read("analytics.jsonl"),
              "{\"event\":\"rate_Us\",\"parameters\":{\"rate_result\":0,\"level_number\":\"11\"}}\n"
              "{\"event\":\"rate_Us\",\"parameters\":{\"rate_result\":1,\"level_number\":\"11\"}}\n"
              "{\"event\":\"rate_Us\",\"parameters\":{\"rate_result\":2,\"level_number\":\"11\"}}\n");

    cirrus::test::LogCapture log;
    // The parent folders do not exist, so opening the file fails; five events must still give a
    // single logged error.
    JsonLinesAnalytics broken(dir.File("no/such/folder/analytics.jsonl"));
    for (int i = 0; i < 5; ++i) broken.ReportEvent({"rate_Us", {{"rate_result", i}}});
    ASSERT_EQ(log.errors().size(), 1u);
    EXPECT_NE(log.errors()[0].find(dir.File("no/such/folder/analytics.jsonl")), std::string::npos);
}
