// The engine's frame tasks in a real frame loop: a changed preference reaches the disk by
// itself once its flush is due, with no save called.
#include <gtest/gtest.h>

#include <filesystem>

#include "engine/host/FrameTasks.h"
#include "engine/prefs/PlayerPrefs.h"
#include "support/SceneTestContext.h"
#include "support/TempDir.h"

namespace {

TEST(FrameTasks, TheFrameLoopSavesAChangedPreferenceWhenItsFlushIsDue) {
    cirrus::test::TempDir data;
    engine::PlayerPrefs::Open(data.path());
    cirrus::test::SceneTestContext ctx;
    engine::InstallEngineFrameTasks(ctx.runtime());
    engine::PlayerPrefs::SetInt("COINS", 40);
    ctx.StepFrame();
    EXPECT_FALSE(std::filesystem::exists(data.File("prefs.json"))) << "written at once";
    ctx.Simulate(3.0);  // past the two quiet seconds
    ASSERT_TRUE(std::filesystem::exists(data.File("prefs.json")));
    engine::PlayerPrefs::Open(data.path());
    EXPECT_EQ(engine::PlayerPrefs::GetInt("COINS", 0), 40);
}

}  // namespace
