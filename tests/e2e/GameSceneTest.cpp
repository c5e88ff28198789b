#include <gtest/gtest.h>

#include "engine/assets/AssetDatabase.h"
#include "engine/assets/Prefab.h"
#include "engine/platform/Input.h"
#include "engine/ui/UiSystem.h"
#include "game/flow/GameManager.h"
#include "game/flow/LevelManager.h"
#include "support/LogCapture.h"
#include "support/SceneTestContext.h"

using namespace com::quivo::game;

namespace {

// The shipped game scene: it builds the first normal level on start and waits for a tap.
TEST(GameScene, BootsIntoTheFirstLevelAndATapStartsPlay) {
    cirrus::test::LogCapture log;
    cirrus::test::SceneTestContext ctx;
    engine::UiSystem ui;
    ui.Install(ctx.runtime());
    engine::Input::Reset();
    engine::Input::SetScreenSize(540, 960);
    auto scene = engine::AssetDatabase::Main().Load<engine::Prefab>("scenes/Game");
    ASSERT_TRUE(scene);
    ASSERT_TRUE(scene->Instantiate(ctx.scene()));
    ctx.StepFrames(10);
    EXPECT_TRUE(log.errors().empty()) << log.errors().front();
    GameManager* game = GameManager::Instance();
    ASSERT_NE(game, nullptr);
    EXPECT_EQ(game->gameState(), GameState::Create);
    ASSERT_TRUE(game->level) << "the first level is built";
    EXPECT_EQ(LevelManager::Instance()->levelId(), 0);

    engine::Input::Push({engine::PointerEvent::Kind::Down, {270, 480}, 0});
    engine::Input::Push({engine::PointerEvent::Kind::Up, {270, 480}, 0});
    ctx.StepFrames(2);
    EXPECT_EQ(game->gameState(), GameState::Play);
}

}  // namespace
