#include <gtest/gtest.h>

#include "engine/platform/Application.h"
#include "engine/prefs/PlayerPrefs.h"
#include "game/services/AppVersionManager.h"
#include "support/SceneTestContext.h"

using cirrus::test::SceneTestContext;
using com::quivo::game::AppVersionManager;

TEST(AppVersionManager, FlagsOnlyTheFirstRunOfANewVersion) {
    {
        SceneTestContext ctx;
        auto* first = ctx.Create("Version")->AddComponent<AppVersionManager>();
        EXPECT_TRUE(first->appVersionNew) << "nothing stored reads \"0\"";
        EXPECT_EQ(engine::PlayerPrefs::GetString("APP_VERSION"), engine::Application::version());
    }
    SceneTestContext ctx;
    auto* second = ctx.Create("Version")->AddComponent<AppVersionManager>();
    EXPECT_FALSE(second->appVersionNew);
    engine::PlayerPrefs::SetString("APP_VERSION", "0.0.1");
    auto* upgraded = ctx.Create("Version2")->AddComponent<AppVersionManager>();
    EXPECT_TRUE(upgraded->appVersionNew);
}
