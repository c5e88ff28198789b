/*
 * Runs the bonus level loader as a coroutine against a temporary asset folder and checks its
 * callback reports. A host behaviour carries the coroutine, each stepped frame may add a report,
 * and the loop ends once a report says done. The reports are then checked for order and content,
 * and the asset database for whether the file is still in memory, which depends on the callback
 * having kept its reference.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <thread>
#include <vector>

#include "engine/assets/AssetDatabase.h"
#include "engine/assets/Prefab.h"
#include "engine/platform/Application.h"
#include "game/flow/AssetsLoader.h"
#include "support/LogCapture.h"
#include "support/SceneTestContext.h"
#include "support/TempDir.h"

using namespace com::quivo::game;
using cirrus::test::LogCapture;
using cirrus::test::SceneTestContext;
using cirrus::test::TempDir;

namespace {

// A folder of level files serving as the asset root while it lives.
struct LevelRoot {
    TempDir dir;
    // Level_3 has a Level component and Level_4 is valid but has none. The database is reset after
    // the root changes, so nothing loaded from the former root carries over.
    LevelRoot() {
        dir.Write("Levels/Bonus/Level_3.json",
                  R"({"name":"Level_3","components":[{"type":"Level","levelId":3}]})");
        dir.Write("Levels/Bonus/Level_4.json", R"({"name":"Level_4","components":[]})");
        engine::Application::SetAssetRootOverride(dir.path());
        engine::AssetDatabase::ResetMain();
    }
    // The root is restored before the member dir is destroyed, so the database never points at a
    // deleted folder.
    ~LevelRoot() {
        engine::Application::SetAssetRootOverride("");
        engine::AssetDatabase::ResetMain();
    }
};

struct Host : engine::Behaviour {};

// Headless frames take microseconds; the background reader needs a little real time.
void StepFrameLettingLoadsRun(SceneTestContext& ctx) {
    ctx.StepFrame();
    // Sleeps only while loads are pending, so frames with nothing to wait for cost no real time.
    if (engine::AssetDatabase::Main().pendingCount() > 0)
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
}

struct Report {
    float progress;
    bool done;
    int levelId;  // -1: no level passed
};

TEST(AssetsLoaderAsync, ReportsEachFrameThenTheLevelOnceAndReleasesWhatIsNotKept) {
    struct Case {
        const char* what;
        int levelNumber;
        bool keep;         // the callback keeps the reference
        int levelId;       // expected in the final report, -1 for none
        bool stillLoaded;  // the file stays in memory after the routine
        int errors;
    };
    const Case cases[] = {
        {"a level kept by the caller stays", 3, true, 3, true, 0},
        {"a level nobody keeps is released", 3, false, 3, false, 0},
        {"a file without a Level gives none", 4, false, -1, false, 1},
        {"a missing file gives none, no crash", 9, false, -1, false, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Locals are destroyed in reverse order: the kept reference goes first, then the scene,
        // and the asset root last.
        LevelRoot root;
        SceneTestContext ctx;
        LogCapture log;
        Host* host = ctx.Create("Host")->AddComponent<Host>();
        std::vector<Report> reports;
        LevelReferance kept;
        host->StartCoroutine(AssetsLoader::GetLevelBonusAsync(
            c.levelNumber, [&](float p, bool done, const LevelReferance& level) {
                reports.push_back({p, done, level ? level.level()->levelId : -1});
                // Copying the reference keeps the level loaded after the coroutine ends. Without
                // it the final report still carries levelId 3, but the file is released.
                if (done && c.keep) kept = level;
            }));
        // The frame limit turns a load that never finishes into a failed assertion instead of a
        // hang.
        for (int frame = 0; frame < 2000 && (reports.empty() || !reports.back().done); ++frame)
            StepFrameLettingLoadsRun(ctx);

        // Must come first, as calling back() on an empty vector is undefined.
        ASSERT_FALSE(reports.empty());
        ASSERT_TRUE(reports.back().done) << "the load finished";
        EXPECT_EQ(reports.back().levelId, c.levelId);
        // Progress ends at 1 for failed loads too, so only the level reference tells success from
        // failure.
        EXPECT_FLOAT_EQ(reports.back().progress, 1.0f);
        // Compares each report with its successor, so the last one is left out and progress may
        // stand still but not drop.
        for (size_t i = 0; i + 1 < reports.size(); ++i) {
            EXPECT_FALSE(reports[i].done) << "done is reported once, last";
            EXPECT_EQ(reports[i].levelId, -1) << "no level before it is done";
            EXPECT_LE(reports[i].progress, reports[i + 1].progress);
        }
        EXPECT_EQ(engine::AssetDatabase::Main().IsLoaded<engine::Prefab>("Levels/Bonus/Level_" +
                                                                         std::to_string(c.levelNumber)),
                  c.stillLoaded);
        EXPECT_EQ(static_cast<int>(log.errors().size()), c.errors);
    }
}

}  // namespace
