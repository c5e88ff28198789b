// The real ball on a small swept level: a finger drag rolls it from the start checkpoint
// over a coin to the finish, and the game completes and pays; a drag off the side drops it
// into the fall zone and it comes back at the checkpoint.
#include <gtest/gtest.h>

#include <filesystem>

#include "engine/assets/AssetDatabase.h"
#include "engine/assets/Prefab.h"
#include "engine/physics/MeshCollider.h"
#include "engine/physics/PhysicMaterial.h"
#include "engine/platform/Application.h"
#include "engine/platform/Input.h"
#include "engine/prefs/PlayerPrefs.h"
#include "engine/runtime/FrameSystems.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Transform.h"
#include "engine/time/Time.h"
#include "game/ball/GravitySource.h"
#include "game/ball/MovingBall.h"
#include "game/economy/CoinManager.h"
#include "game/economy/KeyManager.h"
#include "game/flow/GameManager.h"
#include "game/flow/LevelManager.h"
#include "game/foundation/InputManager.h"
#include "game/track/CurvePlatform.h"
#include "support/SceneTestContext.h"
#include "support/TempDir.h"
#include "support/TestPaths.h"

using namespace com::quivo::game;
namespace fs = std::filesystem;

namespace {

// The shipped assets, with the fixture level as normal level 1.
struct FixtureAssets {
    // Asset root for one test. The destructor body runs before this member is destroyed, so the
    // override is cleared while the directory still exists.
    cirrus::test::TempDir dir;
    FixtureAssets() {
        // Entries are linked, not copied. Levels is left out so that a real directory can be made
        // under that name below; through a link, the fixture level would be written into the
        // shared assets.
        for (const auto& entry : fs::directory_iterator(CIRRUS_TEST_ASSETS))
            if (entry.path().filename() != "Levels")
                fs::create_directory_symlink(entry.path(), fs::path(dir.path()) / entry.path().filename());
        fs::create_directories(fs::path(dir.path()) / "Levels/Normal");
        fs::copy_file(fs::path(CIRRUS_SOURCE_DIR) / "tests/fixtures/levels/RollToFinish.json",
                      fs::path(dir.path()) / "Levels/Normal/Level_1.json");
        // The override comes first and the reset second, so that the database in use afterwards
        // works from the new root. The destructor keeps the same order.
        engine::Application::SetAssetRootOverride(dir.path());
        engine::AssetDatabase::ResetMain();
    }
    ~FixtureAssets() {
        engine::Application::SetAssetRootOverride("");
        engine::AssetDatabase::ResetMain();
    }
};

// Starts each input frame from the events pushed by the test alone, with no device read.
struct InputPoll : engine::InputSystem {
    void Poll() override { engine::Input::BeginFrame(); }
};

// Member order matters. The asset root must be in place before the scene context is built, and
// since members are destroyed in reverse, the context goes before the poll object and the assets.
struct PlayThrough : ::testing::Test {
    FixtureAssets assets;
    InputPoll poll;
    cirrus::test::SceneTestContext ctx;
    GameManager* game = nullptr;
    MovingBall* ball = nullptr;
    // Two separate material objects, so that comparing pointers tells which one a collider was
    // given.
    std::shared_ptr<engine::PhysicMaterial> fenceMaterial = std::make_shared<engine::PhysicMaterial>();
    std::shared_ptr<engine::PhysicMaterial> deckMaterial = std::make_shared<engine::PhysicMaterial>();

    void SetUp() override {
        engine::Time::fixedDeltaTime(1.0f / 60.0f);  // one physics step per frame
        // The same size that Finger multiplies by; if the two differed, viewport fractions would
        // land on the wrong pixels.
        engine::Input::SetScreenSize(540, 960);
        ctx.runtime().SetInputSystem(&poll);
        ctx.Create("InputManager")->AddComponent<InputManager>();
        ctx.Create("Gravity")->AddComponent<GravitySource>();
        auto* levels = ctx.Create("LevelManager")->AddComponent<LevelManager>();
        // Level 1 is the one id on offer, and its file is the fixture level copied by
        // FixtureAssets.
        levels->levelIdLists = {{{1}}};
        ctx.Create("Coins")->AddComponent<CoinManager>();
        ctx.Create("Keys")->AddComponent<KeyManager>();
        auto prefab = engine::AssetDatabase::Main().Load<engine::Prefab>("prefabs/Ball");
        ASSERT_TRUE(prefab);
        ball = prefab->Instantiate(ctx.scene())->GetComponent<MovingBall>();
        ASSERT_TRUE(ball);

        engine::GameObject* holder = ctx.Create("Game");
        // The holder stays inactive while the manager is added and wired, so that its start-up
        // runs with the ball, the level parent and the materials already set.
        holder->SetActive(false);
        game = holder->AddComponent<GameManager>();
        game->movingBall = ball;
        game->levelsParent = ctx.Create("Levels");
        // Order counts: index 0 goes to fences and index 1 to decks, as the first test checks.
        game->physicMaterials = {fenceMaterial, deckMaterial};
        holder->SetActive(true);
        ctx.StepFrames(10);  // start-up and the freeze frame
    }
    // The poll object belongs to the fixture, so the runtime lets go of it before the members are
    // destroyed.
    void TearDown() override { ctx.runtime().SetInputSystem(nullptr); }

    // Takes viewport fractions from 0 to 1 and queues the event in pixels: x 0.5 becomes 270.
    // Nothing reacts until the next stepped frame polls the input.
    void Finger(engine::PointerEvent::Kind kind, float x, float y) {
        engine::PointerEvent e;
        e.kind = kind;
        e.pointerId = 0;
        e.position = {x * 540.0f, y * 960.0f};
        engine::Input::Push(e);
    }
    // Drags the finger by (dx, dy) viewport units per frame for `frames` frames, lifting it
    // and putting it down again at the screen's edge. Stops early when `done` holds.
    template <typename Done>
    void Drag(float dx, float dy, int frames, Done done) {
        // Starts on the side the drag moves away from, for the longest stroke. With dx 0.03 the
        // finger goes from 0.1 to 0.94 in 28 moves, and the 29th would pass 0.95, so it is lifted
        // and set down at 0.1 again.
        float x = dx >= 0 ? 0.1f : 0.9f, y = 0.5f;
        Finger(engine::PointerEvent::Kind::Down, x, y);
        ctx.StepFrame();
        // The condition is tested before each move, so a goal already reached costs only the press
        // and the release.
        for (int i = 0; i < frames && !done(); ++i) {
            x += dx;
            y += dy;
            if (x < 0.05f || x > 0.95f) {
                Finger(engine::PointerEvent::Kind::Up, x, y);
                // The lift gets a frame of its own, so that the jump back across the screen
                // arrives as a new touch and not as a huge move the other way. Such a pass takes
                // two frames.
                ctx.StepFrame();
                x = dx >= 0 ? 0.1f : 0.9f;
                Finger(engine::PointerEvent::Kind::Down, x, y);
            } else {
                Finger(engine::PointerEvent::Kind::Move, x, y);
            }
            ctx.StepFrame();
        }
        // Runs however the loop ended, so that no finger stays down for the steps that follow.
        Finger(engine::PointerEvent::Kind::Up, x, y);
        ctx.StepFrame();
    }
};

TEST_F(PlayThrough, BuiltLevelSweepsItsPlatformsAndGivesFencesTheirMaterial) {
    ASSERT_TRUE(game->level);
    int fences = 0, decks = 0;
    for (auto* platform :
         game->level->gameObject()->GetComponentsInChildren<com::quivo::BezierCurve::CurvePlatform>()) {
        auto* collider = platform->GetComponent<engine::MeshCollider>();
        ASSERT_TRUE(collider);
        if (platform->IsFence()) {
            ++fences;
            EXPECT_EQ(collider->sharedMaterial(), fenceMaterial) << platform->gameObject()->name();
        } else {
            ++decks;
            EXPECT_EQ(collider->sharedMaterial(), deckMaterial) << platform->gameObject()->name();
        }
    }
    // The counts also keep the loop honest: with no platforms found, the checks inside it would
    // pass without testing anything.
    EXPECT_EQ(fences, 2);
    EXPECT_EQ(decks, 3);
    const engine::Vector3 start = game->level->transform()->Find("CheckPoint_0")->position();
    // The ball's centre must be one radius from the checkpoint, so its surface touches the point.
    EXPECT_NEAR((ball->transform()->position() - start).magnitude(), ball->ballRadius, 1e-3f)
        << "the ball rests on the start checkpoint";
}

TEST_F(PlayThrough, ADragRollsTheBallFromTheStartOverTheFinishAndTheLevelCompletes) {
    game->TapToPlay();
    ASSERT_EQ(game->gameState(), GameState::Play);
    // At most 480 moves, about eight seconds of play; the drag ends as soon as the game is
    // complete.
    Drag(0.03f, 0.0f, 60 * 8, [&] { return game->isGameComplete(); });
    ASSERT_EQ(game->gameState(), GameState::Complete) << "ball at " << ball->transform()->position().x;
    EXPECT_GT(ball->transform()->position().x, 26.0f);
    EXPECT_EQ(game->coinsCollected, 5) << "the coin on the way";
    EXPECT_EQ(game->health(), 5) << "no fall on the way";
    // Gives the completion time to reach its screen and pay out before the coins and the stored
    // level are read.
    ctx.Simulate(4.0);
    EXPECT_EQ(game->uiID, 5);
    EXPECT_EQ(CoinManager::Instance()->coins(), 10) << "5 collected, raised to the minimum of 10";
    // The default of -1 tells a value that was never stored from a stored one.
    EXPECT_EQ(engine::PlayerPrefs::GetInt("LEVEL", -1), 1);
}

TEST_F(PlayThrough, ABallSteeredOffTheTrackFallsAndWaitsAtTheCheckpoint) {
    game->TapToPlay();
    // Forward (up the screen) is across this track: the ball leaves it over a fence-free end.
    Drag(-0.03f, 0.0f, 60 * 6, [&] { return game->gameState() == GameState::Create; });
    EXPECT_EQ(game->gameState(), GameState::Create);
    // One below the 5 that the finishing run keeps, so exactly one fall was counted.
    EXPECT_EQ(game->health(), 4);
    EXPECT_EQ(game->uiID, 1);
    const engine::Vector3 start = game->level->transform()->Find("CheckPoint_0")->position();
    EXPECT_NEAR((ball->transform()->position() - start).magnitude(), ball->ballRadius, 1e-3f);
    ctx.StepFrames(30);
    // The tolerance is ten times wider than just after the return, as half a second of physics may
    // let the ball settle a little.
    EXPECT_NEAR((ball->transform()->position() - start).magnitude(), ball->ballRadius, 1e-2f)
        << "the ball rests while the prompt shows";
}

}  // namespace
