/*
 * Drives the loading screen frame by frame in a headless scene and checks what the player would
 * see: the bar's fill, the hand-over of the level, the fade and the screen's removal. The
 * LoadingScreen fixture copies the real prefab into a temporary asset folder, so a test decides
 * which level or scene files exist: it writes them, calls Spawn, then steps frames. The Ref
 * members turn false once the screen is destroyed, and the frame loops end on that.
 * GameSceneLoading boots the whole game scene instead, to check when taps get past the screen.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <thread>
#include <vector>

#include "engine/assets/AssetDatabase.h"
#include "engine/assets/Prefab.h"
#include "engine/platform/Application.h"
#include "engine/platform/Input.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Transform.h"
#include "engine/time/Time.h"
#include "engine/ui/RawImage.h"
#include "engine/ui/UiSystem.h"
#include "game/flow/GameManager.h"
#include "game/flow/LevelManager.h"
#include "game/flow/LoadingScreenBarSystem.h"
#include "support/GameSceneBoot.h"
#include "support/LogCapture.h"
#include "support/SceneTestContext.h"
#include "support/TempDir.h"
#include "support/TestPaths.h"

using namespace com::quivo::game;
using cirrus::test::LogCapture;
using cirrus::test::SceneTestContext;
using cirrus::test::TempDir;

namespace {

std::string ReadFile(const std::string& file) {
    std::ifstream in(file);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

// The shipped loading screen over a folder of level files, with a LevelManager whose first
// level is normal level 2.
struct LoadingScreen : ::testing::Test {
    // Declared first and so destroyed last: the folder outlives the scene and the UI whose assets
    // come from it.
    TempDir assets;
    LogCapture log;
    SceneTestContext ctx;
    engine::UiSystem ui;
    LevelManager* levels = nullptr;
    engine::Ref<LoadingScreenBarSystem> loading;
    engine::Ref<engine::GameObject> root;
    int completes = 0;

    void SetUp() override {
        assets.Write("prefabs/ui/screens/Loading.json",
                     ReadFile(std::string(CIRRUS_TEST_ASSETS) + "/prefabs/ui/screens/Loading.json"));
        // The root is switched before the database is reset, so what the tests load comes from the
        // temporary folder and not from an earlier test's cache.
        engine::Application::SetAssetRootOverride(assets.path());
        engine::AssetDatabase::ResetMain();
        ui.Install(ctx.runtime());
        levels = ctx.Create("LevelManager")->AddComponent<LevelManager>();
        // The first list starts with 2, which is why the tests write or look for Level_2.json and
        // expect levelId 2.
        levels->levelIdLists = {{{2, 1}}, {{1}}};
    }
    void TearDown() override {
        // The asset root and the main database are static and outlive the fixture. Without this
        // the next test in the process would still look in this test's folder.
        engine::Application::SetAssetRootOverride("");
        engine::AssetDatabase::ResetMain();
    }
    // Writes the smallest level prefab that loads: one object with a Level component.
    // WriteLevel(2) gives Levels/Normal/Level_2.json with levelId 2. Call it before the first
    // frame, when the load begins.
    void WriteLevel(int number) {
        assets.Write(
            "Levels/Normal/Level_" + std::to_string(number) + ".json",
            R"({"name":"Level","components":[{"type":"Level","levelId":)" + std::to_string(number) + "}]}");
    }
    // Places the loading screen; Start runs on the next frame.
    void Spawn() {
        auto prefab = engine::AssetDatabase::Main().Load<engine::Prefab>("prefabs/ui/screens/Loading");
        ASSERT_TRUE(prefab);
        root = prefab->Instantiate(ctx.scene());
        ASSERT_TRUE(root);
        loading = root->GetComponent<LoadingScreenBarSystem>();
        ASSERT_TRUE(loading);
        // Added before any frame has run, so no raising of the event goes uncounted.
        loading->complateEvents.AddListener([this] { ++completes; });
    }
    // Headless frames take microseconds; the background reader needs a little real time.
    void StepFrame() {
        ctx.StepFrame();
        // Sleeps only while a read is pending, so frames without one run at full speed.
        if (engine::AssetDatabase::Main().pendingCount() > 0)
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    // Reads through loading, so it is valid only while the screen exists; loops that run past its
    // end test loading first.
    float fill() const { return loading->bar->fillAmount(); }
    engine::GameObject* screenPart(int i) const {
        return root->transform()->GetChild(0)->GetChild(i)->gameObject();
    }
    // Steps frames while the loading screen exists, recording the bar after each frame.
    std::vector<float> RunToEnd(int maxFrames = 600) {
        std::vector<float> fills;
        // The cap ends the loop when the screen never goes away; the caller's check on root then
        // fails instead of the test hanging.
        for (int frame = 0; frame < maxFrames && root; ++frame) {
            StepFrame();
            if (loading) fills.push_back(fill());
        }
        return fills;
    }
};

// Drops repeats that follow each other, so the result does not depend on how many frames a value
// was held: 0, 0, 0.65, 0.8, 0.8, 1 becomes 0, 0.65, 0.8, 1. A value that comes back later is
// kept.
std::vector<float> Distinct(const std::vector<float>& values) {
    std::vector<float> out;
    for (float v : values)
        if (out.empty() || out.back() != v) out.push_back(v);
    return out;
}

TEST_F(LoadingScreen, LoadsTheCurrentLevelFillsTheBarAndHandsTheLevelOver) {
    WriteLevel(2);
    Spawn();
    bool fading = false;
    std::vector<float> fills;
    for (int frame = 0; frame < 2000 && completes == 0; ++frame) {
        StepFrame();
        fills.push_back(fill());
    }
    ASSERT_EQ(completes, 1);
    const std::vector<float> steps = Distinct(fills);
    // Only 0, 0.65 and 1 are certain. A quick read may finish before any frame shows 0.8.
    ASSERT_GE(steps.size(), 3u);
    EXPECT_FLOAT_EQ(steps[0], 0.0f) << "nothing moves on the first frame";
    EXPECT_FLOAT_EQ(steps[1], 0.65f) << "the load has started";
    EXPECT_FLOAT_EQ(steps.back(), 1.0f) << "the level is ready";
    // Checks what lies between the second and the last value: index 2 for 0, 0.65, 0.8, 1, and
    // nothing when there are just three values.
    for (size_t i = 2; i + 1 < steps.size(); ++i) EXPECT_FLOAT_EQ(steps[i], 0.8f) << "while it loads";

    // The first level build must not read the file again: it is gone from disk now.
    std::filesystem::remove(assets.File("Levels/Normal/Level_2.json"));
    // Drops assets nobody holds, so the level built next has to come from the template
    // LevelManager was given.
    engine::AssetDatabase::Main().UnloadUnusedAssets();
    Level* level = levels->currentLevel();
    ASSERT_NE(level, nullptr) << "the loaded level was handed to LevelManager";
    EXPECT_EQ(level->levelId, 2);

    // Then the fade: the picture of the game replaces the splash and fades away.
    ctx.StepFrames(2);
    auto* shot = loading->screenShot.get();
    ASSERT_NE(shot, nullptr);
    EXPECT_TRUE(shot->activeSelf());
    EXPECT_FALSE(screenPart(0)->activeSelf());
    EXPECT_FALSE(screenPart(1)->activeSelf());
    auto* image = shot->GetComponent<engine::RawImage>();
    ASSERT_TRUE(image->texture()) << "it shows the captured screen";
    float alpha = image->color.a;
    int frames = 0;
    // root is tested first because the picture is reached through loading, which goes away with
    // the screen.
    while (root && loading->screenShot->activeSelf() && frames < 120) {
        fading = true;
        ctx.StepFrame();
        ++frames;
        EXPECT_LE(image->color.a, alpha);
        alpha = image->color.a;
    }
    EXPECT_TRUE(fading);
    // At 60 frames a second a fade of 0.75 s takes 45 frames. Three frames of tolerance cover the
    // two stepped before counting began.
    EXPECT_NEAR(frames / 60.0, LoadingScreenBarSystem::FADE_DURATION, 3.0 / 60.0);
    EXPECT_FLOAT_EQ(alpha, 0.0f);
    ctx.StepFrames(2);
    EXPECT_FALSE(root) << "the loading screen is gone";
    EXPECT_EQ(completes, 1);
    // The streamed text is evaluated only when the expectation fails, so front() is never called
    // on an empty list.
    EXPECT_TRUE(log.errors().empty()) << log.errors().front();
}

TEST_F(LoadingScreen, AMissingLevelGivesNoTemplateButTheScreenStillGoes) {
    // No level file was written, so the load of level 2 must fail.
    Spawn();
    RunToEnd();
    EXPECT_FALSE(root) << "the player is not left on the loading screen";
    EXPECT_EQ(completes, 1);
    ASSERT_FALSE(log.errors().empty());
    EXPECT_NE(log.errors().front().find("Levels/Normal/Level_2"), std::string::npos) << log.errors().front();
    EXPECT_EQ(levels->currentLevel(), nullptr);
}

TEST_F(LoadingScreen, FakeLoadingRaisesCompleteOnceAndFadesOut) {
    Spawn();
    loading->enabled(false);  // no real load: only the pretend one runs
    // Runs although the component is disabled; disabling it before the first frame only keeps
    // Start from beginning the real load.
    loading->loadingFake(2.0f);
    std::vector<float> fills;
    std::vector<double> times;
    int completesAtFull = -1;
    for (int frame = 0; frame < 600 && root; ++frame) {
        ctx.StepFrame();
        // The step may have destroyed the screen, and fill() would then read through an empty
        // reference.
        if (!loading) break;
        fills.push_back(fill());
        // This is absolute game time, so the limits below count on the clock being near zero at
        // Spawn.
        times.push_back(engine::Time::time());
        // Keeps the index of the first frame on which the event had been raised; -1 means not yet.
        if (completes == 1 && completesAtFull < 0) completesAtFull = static_cast<int>(fills.size()) - 1;
    }
    EXPECT_FALSE(root);
    EXPECT_EQ(completes, 1);
    ASSERT_GE(completesAtFull, 0);
    EXPECT_FLOAT_EQ(fills[static_cast<size_t>(completesAtFull)], 1.0f) << "complete shows a full bar";
    for (size_t i = 0; i < fills.size(); ++i) {
        // The frame that crosses 0.5 s is left unchecked: the second branch wants the previous
        // frame to be past the wait already, so the bar has had a full frame to move.
        if (times[i] < 0.5 - 1e-3) {
            EXPECT_FLOAT_EQ(fills[i], 0.0f) << "the bar waits half a second";
        } else if (i > 0 && times[i - 1] >= 0.5) {
            EXPECT_GE(fills[i], 0.1f);
            EXPECT_GE(fills[i], fills[i - 1]);
        }
    }
    // 0.5 s wait, 2 s at one to two times speed, 0.75 s fade.
    EXPECT_GT(times.back(), 0.5 + 1.0 + 0.75 - 0.05);
    // Together the limits are 2.20 s and 3.35 s: the 2 s load takes 1 s at double speed and 2 s at
    // normal speed.
    EXPECT_LT(times.back(), 0.5 + 2.0 + 0.75 + 0.1);
}

TEST_F(LoadingScreen, InitializeWaitSetsItsFlagAfterTheWait) {
    Spawn();
    loading->enabled(false);
    loading->InitializeWait(1.0f);
    // 0.9 s is short of the 1 s wait; the next 0.2 s brings it to 1.1 s and past it.
    ctx.Simulate(0.9);
    EXPECT_FALSE(loading->initWaitExit);
    ctx.Simulate(0.2);
    EXPECT_TRUE(loading->initWaitExit);
}

TEST_F(LoadingScreen, SceneLoadFillsHalfTheBarThenTheSceneTakesOver) {
    // This file is what scene index 0 loads here. Its object name differs from the file name, so
    // Find below can only match the loaded content.
    assets.Write("scenes/Game.json", R"({"name":"NextScene","components":[]})");
    Spawn();
    // Set between Spawn and the first frame, because Start chooses between level and scene
    // loading.
    loading->useLoadScene = true;
    loading->sceneId = 0;
    std::vector<float> fills;
    for (int frame = 0; frame < 2000 && root; ++frame) {
        StepFrame();
        if (loading) fills.push_back(fill());
    }
    EXPECT_FALSE(root) << "the old scene is gone";
    EXPECT_NE(ctx.scene().Find("NextScene(Clone)"), nullptr) << "the loaded scene plays";
    // The content is replaced inside the same Scene object; the active scene does not change.
    EXPECT_EQ(engine::Scene::active(), &ctx.scene());
    ASSERT_FALSE(fills.empty());
    EXPECT_GE(fills.back(), 0.45f) << "held at 90 % of half the bar before it switched";
    for (size_t i = 1; i < fills.size(); ++i) {
        EXPECT_GE(fills[i], fills[i - 1]);
        EXPECT_LE(fills[i], 0.5f);
    }
    EXPECT_EQ(completes, 0) << "a scene load does not raise the level's event";
    EXPECT_TRUE(log.errors().empty()) << log.errors().front();
}

TEST_F(LoadingScreen, AnUnknownSceneIsReportedAndTheGameCarriesOn) {
    Spawn();
    loading->useLoadScene = true;
    // No scene has this index, so the load is refused with an error and the screen stays.
    loading->sceneId = 7;
    ctx.StepFrames(5);
    EXPECT_TRUE(root);
    EXPECT_TRUE(log.Has(engine::LogLevel::Error, {"build index 7"}));
}

// The shipped game scene with its loading screen on top, booted as the program boots it.
struct GameSceneLoading : ::testing::Test {
    LogCapture log;
    SceneTestContext ctx;
    engine::UiSystem ui;

    void SetUp() override { ASSERT_TRUE(cirrus::test::PlaceGameScene(ctx, ui)); }
    // Searches anew on each call, so it gives null once the screen has removed itself; do not keep
    // the pointer across frames.
    LoadingScreenBarSystem* loading() { return ctx.scene().FindObjectOfType<LoadingScreenBarSystem>(); }
    // Queues press and release at one point before any frame runs, then steps two frames so the
    // tap takes effect.
    void Tap() {
        engine::Input::Push({engine::PointerEvent::Kind::Down, {270, 480}, 0});
        engine::Input::Push({engine::PointerEvent::Kind::Up, {270, 480}, 0});
        ctx.StepFrames(2);
    }
};

TEST_F(GameSceneLoading, TheSplashHoldsTapsBackButTheFadeLetsThemThrough) {
    ctx.StepFrame();
    ASSERT_NE(loading(), nullptr);
    Tap();
    GameManager* game = GameManager::Instance();
    ASSERT_NE(game, nullptr);
    EXPECT_EQ(game->gameState(), GameState::Create) << "a tap on the splash does not start the level";

    // Waits at most half a second, less than the fade lasts, and stops as soon as the picture is
    // up, so the next tap lands during the fade.
    for (int frame = 0; frame < 30 && !loading()->screenShot->activeSelf(); ++frame) ctx.StepFrame();
    ASSERT_TRUE(loading()->screenShot->activeSelf()) << "the fade has begun";
    Tap();
    EXPECT_EQ(game->gameState(), GameState::Play) << "the fading picture lets the tap reach the game";

    // Twice the fade time, so the screen must be gone.
    ctx.Simulate(1.5);
    EXPECT_EQ(loading(), nullptr) << "the loading screen is gone";
    ASSERT_TRUE(game->level);
    EXPECT_EQ(game->level->levelId, 1);
    EXPECT_TRUE(log.errors().empty()) << log.errors().front();
}

}  // namespace
