// The frozen frame over a level build, drawn for real (offscreen GL): the first build, before
// anything was drawn, copies nothing; a later rebuild holds the frame the player last saw.
#include <gtest/gtest.h>

#include "app/RunHost.h"
#include "engine/assets/AssetDatabase.h"
#include "engine/assets/Prefab.h"
#include "engine/render/Graphics.h"
#include "engine/render/RenderTexture.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Transform.h"
#include "engine/ui/RawImage.h"
#include "game/flow/GameManager.h"
#include "game/flow/LoadingScreenBarSystem.h"

using namespace com::quivo::game;

TEST(FreezeFrame, TheFirstBuildCopiesNoFrameAndALaterRebuildHoldsTheLastOne) {
    cirrus::RunSettings run;
    run.surface = cirrus::RunSurface::Offscreen;
    run.width = 108;
    run.height = 192;
    std::string error;
    auto host = cirrus::RunHost::Open(run, error);
    if (!host) GTEST_SKIP() << "no offscreen GL context on this machine: " << error;
    auto scene = engine::AssetDatabase::Main().Load<engine::Prefab>("scenes/Game");
    ASSERT_TRUE(scene && scene->Instantiate(host->scene()));
    GameManager* game = GameManager::Instance();
    ASSERT_TRUE(game && game->Restart_UI);
    auto* image = game->Restart_UI->transform()->GetChild(0)->gameObject()->GetComponent<engine::RawImage>();
    ASSERT_TRUE(image);

    // The boot's build: the overlay is up (time stands still) but has nothing to show.
    EXPECT_TRUE(game->Restart_UI->activeSelf());
    EXPECT_FALSE(image->enabled());
    for (int i = 0; i < 600 && host->scene().FindObjectOfType<LoadingScreenBarSystem>(true); ++i)
        host->Frame();
    ASSERT_FALSE(game->Restart_UI->activeSelf()) << "the freeze ends after the first build";

    game->NextLevel();
    EXPECT_TRUE(game->Restart_UI->activeSelf());
    ASSERT_TRUE(image->enabled()) << "a rebuild after a drawn frame shows that frame";
    host->Frame();  // the capture is taken at the end of this frame's scene
    auto held = std::dynamic_pointer_cast<engine::RenderTexture>(image->texture());
    ASSERT_TRUE(held);
    EXPECT_EQ(held->width(), run.width);
    std::vector<uint8_t> pixel;
    ASSERT_TRUE(
        engine::Graphics::backend().ReadPixels(held.get(), run.width / 2, run.height / 2, 1, 1, pixel));
    EXPECT_GT(pixel[0] + pixel[1] + pixel[2], 0) << "the held frame is the scene, not an empty texture";
}
