/*
 * Checks how AppVersionManager recognises a new version of the game and how it looks for, starts
 * and completes a store update. The version tests work through the stored preferences, running the
 * component more than once on the same save data. The update tests use a scripted store that hands
 * out prepared answers and counts the calls made to it, while simulated time drives the delayed
 * checks. The store and the network state are process-wide overrides, which UpdateFixture sets
 * before the component starts and removes at the end.
 */
#include <gtest/gtest.h>

#include "engine/platform/Application.h"
#include "engine/prefs/PlayerPrefs.h"
#include "game/services/AppUpdateService.h"
#include "game/services/AppVersionManager.h"
#include "support/LogCapture.h"
#include "support/SceneTestContext.h"
#include "support/TempDir.h"

using cirrus::test::SceneTestContext;
using com::quivo::game::AppVersionManager;

TEST(AppVersionManager, FlagsOnlyTheFirstRunOfANewVersion) {
    // Two runs of the game on one save folder.
    cirrus::test::TempDir data;
    {
        // The preferences must point at the folder before the component is created, because it
        // compares and stores the version as it starts.
        engine::PlayerPrefs::Open(data.path());
        SceneTestContext ctx;
        auto* first = ctx.Create("Version")->AddComponent<AppVersionManager>();
        EXPECT_TRUE(first->appVersionNew) << "nothing stored reads \"0\"";
        EXPECT_EQ(engine::PlayerPrefs::GetString("APP_VERSION"), engine::Application::version());
    }
    // Opening the same folder again stands for a restart: the second component finds the version
    // the first one stored.
    engine::PlayerPrefs::Open(data.path());
    SceneTestContext ctx;
    auto* second = ctx.Create("Version")->AddComponent<AppVersionManager>();
    EXPECT_FALSE(second->appVersionNew);
    // Pretends that the last run was of 0.0.1; the third component sees a stored version unlike
    // the running one and raises the flag.
    engine::PlayerPrefs::SetString("APP_VERSION", "0.0.1");
    auto* upgraded = ctx.Create("Version2")->AddComponent<AppVersionManager>();
    EXPECT_TRUE(upgraded->appVersionNew);
}

namespace {

using com::quivo::game::AppUpdateInfo;
using com::quivo::game::AppUpdateService;
using com::quivo::game::AppUpdateStatus;
using com::quivo::game::ScriptedAppUpdateService;

// A version manager on a scripted store, with the network up or down.
struct UpdateFixture {
    std::shared_ptr<ScriptedAppUpdateService> store = std::make_shared<ScriptedAppUpdateService>();
    SceneTestContext ctx;
    AppVersionManager* version = nullptr;

    // The store and the network state go in before the component is added, so its first check
    // already meets them.
    explicit UpdateFixture(bool online) {
        AppUpdateService::Install(store);
        engine::Application::SetReachabilityOverride(
            online ? engine::NetworkReachability::ReachableViaLocalAreaNetwork
                   : engine::NetworkReachability::NotReachable);
        version = ctx.Create("Version")->AddComponent<AppVersionManager>();
    }
    // Both overrides outlive the scene unless removed, and would change the outcome of later
    // tests.
    ~UpdateFixture() {
        AppUpdateService::Install(nullptr);
        engine::Application::SetReachabilityOverride(std::nullopt);
    }
};

}  // namespace

TEST(AppVersionManager, WithoutNetworkItChecksTenMoreTimesFiveSecondsApartThenGivesUp) {
    UpdateFixture f(false);
    // The checks fall at 1 s and then at 6, 11 and so on up to 51 s. The simulated 1.1 s plus 50 s
    // ends at 51.1 s, just past the last one, so the count is 1 + 10 = 11.
    f.ctx.Simulate(1.1);
    EXPECT_EQ(f.version->tryInternetCount, 1) << "the first check, after 1 s";
    f.ctx.Simulate(5.0 * 10);
    EXPECT_EQ(f.version->tryInternetCount, 11) << "ten retries";
    f.ctx.Simulate(60.0);
    EXPECT_EQ(f.version->tryInternetCount, 11) << "then none";
    // A check without a network ends before the store is asked, so it only raises the try count.
    EXPECT_EQ(f.store->queries, 0);
    EXPECT_FALSE(f.version->updateAvaibleAndroid);
}

TEST(AppVersionManager, AnOfferedUpdateIsFlaggedAndAFailedQueryIsAskedAgain) {
    UpdateFixture f(true);
    // One answer per query, in order: the first fails, the second succeeds and offers an update.
    f.store->answers = {{false, {}}, {true, {true, AppUpdateStatus::Unknown}}};
    f.ctx.Simulate(1.2);
    EXPECT_EQ(f.store->queries, 1);
    EXPECT_FALSE(f.version->updateAvaibleAndroid);
    f.ctx.Simulate(5.1);
    EXPECT_EQ(f.store->queries, 2) << "a failed query checks again after 5 s";
    EXPECT_TRUE(f.version->updateAvaibleAndroid);
}

TEST(AppVersionManager, UpdatesStartFromTheMenuAndReportWhatTheyDid) {
    struct Case {
        int option;
        AppUpdateStatus request, kept;
        bool started, immediate, allowDeletion, complete;
        const char* line;  // "" = none of the update lines
    };
    // Options 0 and 1 start a flexible update, 2 and 3 an immediate one, and the odd ones also
    // allow deletion; 7 is no known option and starts nothing. In the third row the request itself
    // fails, but the status kept in the update info says Downloaded, so the update still counts as
    // complete and logs "Downloaded_2" instead of "Downloaded_1".
    const Case cases[] = {
        {0, AppUpdateStatus::Downloaded, AppUpdateStatus::Unknown, true, false, false, true, "Downloaded_1"},
        {1, AppUpdateStatus::Canceled, AppUpdateStatus::Unknown, true, false, true, false, "Canceled_1"},
        {0, AppUpdateStatus::Failed, AppUpdateStatus::Downloaded, true, false, false, true, "Downloaded_2"},
        {2, AppUpdateStatus::Downloaded, AppUpdateStatus::Unknown, true, true, false, false, ""},
        {3, AppUpdateStatus::Canceled, AppUpdateStatus::Unknown, true, true, true, false, ""},
        {7, AppUpdateStatus::Downloaded, AppUpdateStatus::Unknown, false, false, false, false, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE("option " + std::to_string(c.option) + " " + c.line);
        cirrus::test::LogCapture log;
        UpdateFixture f(true);
        f.store->answers = {{true, {true, c.kept}}};
        f.store->requestResults = {c.request};
        // The first check comes after 1 s; the rest leaves time for the store's answer to arrive.
        f.ctx.Simulate(1.2);
        ASSERT_TRUE(f.version->updateAvaibleAndroid);
        // Set beforehand so that a false result proves the menu call cleared it, rather than that
        // it was never set.
        f.version->updateCompleteFlexible = true;
        f.version->UpdateShowMenu(c.option);
        EXPECT_FALSE(f.version->updateAvaibleAndroid) << "cleared for every option";
        f.ctx.StepFrames(3);
        EXPECT_EQ(f.store->updatesStarted, c.started ? 1 : 0);
        // With no update started, the store's record of the last request has nothing to say about
        // this case.
        if (c.started) {
            EXPECT_EQ(f.store->lastImmediate, c.immediate);
            EXPECT_EQ(f.store->lastAllowDeletion, c.allowDeletion);
        }
        EXPECT_EQ(f.version->updateCompleteFlexible, c.complete);
        if (*c.line) {
            EXPECT_TRUE(log.Contains(c.line));
        }
    }
}

TEST(AppVersionManager, ADownloadedUpdateIsInstalledAndEraseAllForgetsEverything) {
    cirrus::test::LogCapture log;
    UpdateFixture f(true);
    // Called directly, without a query or a menu choice: completing needs no earlier step in this
    // component.
    f.version->UpdateFlexibleComplete();
    f.ctx.StepFrames(2);
    EXPECT_TRUE(log.Contains("Completed_2"));
    EXPECT_EQ(f.store->completions, 1);
    engine::PlayerPrefs::SetInt("LEVEL", 12);
    f.version->DeleteAllPreferences();
    EXPECT_FALSE(engine::PlayerPrefs::HasKey("LEVEL"));
    // With the stored version erased it reads "0" again, so the next start would count as a new
    // version.
    EXPECT_EQ(f.version->appVersion(), "0");
}
