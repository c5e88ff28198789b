/*
 * Covers the lookup of scene-wide components and the play-time counter. SceneSingleton searches
 * the scene, keeps a single match for later calls and gives null when it finds none or several,
 * logging an error unless a bare world has none. TimeManager counts whole minutes of scaled time,
 * stores the total in PlayerPrefs and raises a static event with it.
 */
#include <gtest/gtest.h>

#include "engine/prefs/PlayerPrefs.h"
#include "engine/time/Time.h"
#include "game/foundation/BareWorld.h"
#include "game/foundation/TimeManager.h"
#include "support/LogCapture.h"
#include "support/SceneTestContext.h"

using cirrus::test::LogCapture;
using cirrus::test::SceneTestContext;
using com::quivo::game::TimeManager;

namespace {

// Adds nothing of its own, so what the tests see comes from the base class; its name appears in
// the logged lines.
class Jukebox : public SceneSingleton<Jukebox> {};

TEST(SceneSingleton, FindsTheOneComponentAndCachesIt) {
    SceneTestContext ctx;
    auto* a = ctx.Create("Music")->AddComponent<Jukebox>();
    EXPECT_EQ(Jukebox::Instance(), a);
    LogCapture log;
    EXPECT_EQ(Jukebox::Instance(), a);
    EXPECT_TRUE(log.errors().empty());
}

TEST(SceneSingleton, SeveralComponentsLogEveryAccessAndGiveNothing) {
    SceneTestContext ctx;
    ctx.Create("First")->AddComponent<Jukebox>();
    ctx.Create("Second")->AddComponent<Jukebox>();
    LogCapture log;
    EXPECT_EQ(Jukebox::Instance(), nullptr);
    EXPECT_EQ(Jukebox::Instance(), nullptr);
    const std::vector<std::string> once = {
        "Object of type Jukebox is a Singleton but several (2) were found in scene!",
        "Object Name - Jukebox --- First",
        "Object Name - Jukebox --- Second",
    };
    std::vector<std::string> twice = once;
    // A failed lookup is not remembered: the second access searches and logs the same three lines
    // again.
    twice.insert(twice.end(), once.begin(), once.end());
    EXPECT_EQ(log.errors(), twice);
}

TEST(SceneSingleton, NoneLogsTheTypeName) {
    SceneTestContext ctx;
    LogCapture log;
    EXPECT_EQ(Jukebox::Instance(), nullptr);
    EXPECT_EQ(log.errors(), std::vector<std::string>{"Jukebox"});
}

// The ball sandbox leaves the managers out on purpose: none found there is quiet, while
// several are still an authoring error.
TEST(SceneSingleton, ABareWorldHasNoneWithoutAnErrorButSeveralStillAreOne) {
    SceneTestContext ctx;
    ctx.Create("Sandbox")->AddComponent<com::quivo::game::BareWorld>();
    LogCapture log;
    EXPECT_EQ(Jukebox::Instance(), nullptr);
    // The message is built only when the check fails, so front() is not called on an empty list.
    EXPECT_TRUE(log.errors().empty()) << log.errors().front();
    ctx.Create("First")->AddComponent<Jukebox>();
    ctx.Create("Second")->AddComponent<Jukebox>();
    EXPECT_EQ(Jukebox::Instance(), nullptr);
    // One line for the error itself and one for each of the two objects.
    EXPECT_EQ(log.errors().size(), 3u);
}

TEST(SceneSingleton, ADestroyedInstanceIsFoundAgainInItsReplacement) {
    SceneTestContext ctx;
    auto* first = ctx.Create("Old")->AddComponent<Jukebox>();
    ASSERT_EQ(Jukebox::Instance(), first);
    // The kept pointer is now stale. Returning it would be wrong, and counting the old object
    // would make two, so the lookup has to search again.
    engine::DestroyImmediate(first->gameObject());
    auto* second = ctx.Create("New")->AddComponent<Jukebox>();
    EXPECT_EQ(Jukebox::Instance(), second);
}

TEST(TimeManager, FreshInstallCountsTheFirstMinuteAndStoresIt) {
    SceneTestContext ctx;
    auto* tm = ctx.Create("Time")->AddComponent<TimeManager>();
    std::vector<int> raised;
    auto id = TimeManager::playTimeTotalUpdated.Add([&](int v) { raised.push_back(v); });
    EXPECT_EQ(tm->playTimeTotal(), 0);
    // Stops half a second short of the minute; the next second carries the count over it.
    ctx.Simulate(59.5);
    EXPECT_EQ(tm->playTimeTotal(), 0);
    ctx.Simulate(1.0);
    EXPECT_EQ(tm->playTimeTotal(), 1);
    EXPECT_EQ(engine::PlayerPrefs::GetInt("PLAY_TIME_TOTAL", -1), 1);
    EXPECT_EQ(raised, std::vector<int>{1});
    // The event is static and the handler writes to a local list, so it must be removed before the
    // test ends.
    TimeManager::playTimeTotalUpdated.Remove(id);
}

TEST(TimeManager, FrozenTimeDoesNotCountAndRestartStoresZero) {
    // Stored before the manager exists, so that it starts from 41 rather than 0.
    engine::PlayerPrefs::SetInt("PLAY_TIME_TOTAL", 41);
    SceneTestContext ctx;
    auto* tm = ctx.Create("Time")->AddComponent<TimeManager>();
    engine::Time::timeScale(0.0f);
    ctx.Simulate(180.0);
    EXPECT_EQ(tm->playTimeTotal(), 41) << "three minutes paused are no play";
    // Also puts the global time scale back to normal for whatever runs next.
    engine::Time::timeScale(1.0f);
    ctx.Simulate(61.0);
    EXPECT_EQ(tm->playTimeTotal(), 42);
    std::vector<int> raised;
    // Added after the count reached 42, so the list holds only what Restart raises.
    auto id = TimeManager::playTimeTotalUpdated.Add([&](int v) { raised.push_back(v); });
    tm->Restart();
    EXPECT_EQ(engine::PlayerPrefs::GetInt("PLAY_TIME_TOTAL", -1), 0);
    EXPECT_EQ(raised, std::vector<int>{0});
    TimeManager::playTimeTotalUpdated.Remove(id);
}

}  // namespace
