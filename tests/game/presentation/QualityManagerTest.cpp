/*
 * Checks how the quality presets, screen sizing, frame-rate caps and log switch turn a number into
 * shared engine state. The quality tests set an index on a live manager, let it apply the preset,
 * then read the static values in Time, QualitySettings and FrameRateSettings, because that is
 * where the result lands. Those statics are shared by the whole process, so a test puts in its own
 * starting values before it trusts a reading. The resolution and render-size tests are plain
 * arithmetic on a width and a height and need no scene. The last test changes the global log level
 * and puts it back at the end.
 */
#include <gtest/gtest.h>

#include "engine/render/QualitySettings.h"
#include "engine/scene/GameObject.h"
#include "engine/time/Time.h"
#include "engine/ui/Text.h"
#include "game/presentation/ApplicationTargetFPS.h"
#include "game/presentation/FrameRateSettings.h"
#include "game/presentation/QualityManager.h"
#include "game/presentation/ResoScaler.h"
#include "game/presentation/ScreenResolutionManager.h"
#include "support/SceneTestContext.h"

using namespace engine;
using namespace com::quivo::game;

namespace {

// The scene context holds the manager's object, so the fixture keeps only a plain pointer to it.
// No frame is stepped here: the first test finds the preset already applied, so adding the
// component is enough to apply it.
class Quality : public ::testing::Test {
protected:
    void SetUp() override { manager = ctx.Create("QualityManager")->AddComponent<QualityManager>(); }
    cirrus::test::SceneTestContext ctx;
    QualityManager* manager = nullptr;
};

}  // namespace

TEST_F(Quality, StartsOnPresetThreeWithSixtiethStepsAndFactorOne) {
    EXPECT_EQ(manager->QUALITY_INDEX, 3);
    EXPECT_FLOAT_EQ(Time::fixedDeltaTime(), 1.0f / 60.0f);
    EXPECT_FLOAT_EQ(Time::maximumDeltaTime(), 0.1f);
    EXPECT_FLOAT_EQ(manager->maxAcceleration, 1.0f);
    EXPECT_EQ(FrameRateSettings::targetFrameRate, 60);
    // Preset 3 stores -1 here, unlike presets 0 to 2, which store 0, and preset 4, which stores 1.
    EXPECT_EQ(QualitySettings::vSyncCount, -1);
    EXPECT_EQ(QualitySettings::shadows, ShadowQuality::HardOnly);
    EXPECT_EQ(QualitySettings::shadowProjection, ShadowProjection::CloseFit);
}

TEST_F(Quality, EachPresetSetsItsStepShadowsAndAccelerationFactor) {
    struct Case {
        int preset;
        ShadowQuality shadows;
        ShadowProjection projection;
        int frameRate, vSync;
        // The factor is a sixtieth of a second divided by the step: 0.02 gives 0.01667 / 0.02 =
        // 0.8333, 0.025 gives 0.6667 and 1/30 gives 0.5. A new row has to keep the two in line.
        float step, factor;
    } cases[] = {
        {0, ShadowQuality::Disable, ShadowProjection::StableFit, -1, 0, 1.0f / 30.0f, 0.5f},
        {1, ShadowQuality::HardOnly, ShadowProjection::StableFit, -1, 0, 1.0f / 30.0f, 0.5f},
        {2, ShadowQuality::HardOnly, ShadowProjection::StableFit, -1, 0, 0.02f, 0.8333333f},
        {3, ShadowQuality::HardOnly, ShadowProjection::CloseFit, 60, -1, 1.0f / 60.0f, 1.0f},
        {4, ShadowQuality::HardOnly, ShadowProjection::CloseFit, 60, 1, 1.0f / 60.0f, 1.0f},
        {5, ShadowQuality::HardOnly, ShadowProjection::CloseFit, 60, -1, 1.0f / 60.0f, 1.0f},
        {6, ShadowQuality::All, ShadowProjection::StableFit, 60, 1, 1.0f / 30.0f, 0.5f},
        {7, ShadowQuality::All, ShadowProjection::StableFit, 60, 1, 0.025f, 0.6666667f},
        {8, ShadowQuality::All, ShadowProjection::StableFit, 60, 1, 0.02f, 0.8333333f},
    };
    // No preset yields a negative factor, so -1 stands for "nothing published yet".
    float published = -1.0f;
    auto id = QualityManager::maxAccelerationUpdate.Add([&](float v) { published = v; });
    for (const Case& c : cases) {
        SCOPED_TRACE(c.preset);
        // Both values are spoiled before each preset so that a leftover from the previous pass
        // can't satisfy the checks. Preset 0 leaves the distance at 5 while the others write 30,
        // and anti-aliasing must come back to 0 from 4.
        QualitySettings::shadowDistance = 5.0f;
        QualitySettings::antiAliasing = 4;
        manager->QUALITY_INDEX = c.preset;
        manager->UpdateSettings();
        EXPECT_EQ(QualitySettings::shadows, c.shadows);
        EXPECT_EQ(QualitySettings::shadowProjection, c.projection);
        EXPECT_FLOAT_EQ(QualitySettings::shadowDistance, c.preset == 0 ? 5.0f : 30.0f);
        EXPECT_EQ(QualitySettings::antiAliasing, 0);
        EXPECT_EQ(FrameRateSettings::targetFrameRate, c.frameRate);
        EXPECT_EQ(QualitySettings::vSyncCount, c.vSync);
        EXPECT_FLOAT_EQ(Time::fixedDeltaTime(), c.step);
        // The table holds rounded decimals such as 0.8333333, hence a tolerance instead of the
        // float comparison used for the step.
        EXPECT_NEAR(manager->maxAcceleration, c.factor, 1e-5f);
        EXPECT_FLOAT_EQ(published, manager->maxAcceleration);
    }
    // Outside the table nothing changes, but the factor is still published.
    manager->QUALITY_INDEX = 12;
    // Preset 8 has just published the same 0.8333 that is expected below, so without this reset
    // the check would pass even if index 12 published nothing.
    published = -1.0f;
    manager->UpdateSettings();
    // 0.02 is the step preset 8 left behind.
    EXPECT_FLOAT_EQ(Time::fixedDeltaTime(), 0.02f);
    EXPECT_NEAR(published, 0.8333333f, 1e-5f);
    // The event is static and the handler writes to a local by reference. Left registered, it
    // would write to a dead variable the next time a manager publishes.
    QualityManager::maxAccelerationUpdate.Remove(id);
}

TEST_F(Quality, StepsAndSetsStayInsideTheirRanges) {
    auto* label = ctx.Create("Label")->AddComponent<Text>();
    // Writing the index directly applies nothing by itself; it only places the manager at the top
    // end for the step that follows.
    manager->QUALITY_INDEX = 8;
    manager->QualityUp(label);
    EXPECT_EQ(manager->QUALITY_INDEX, 8);
    EXPECT_EQ(label->text(), "8");
    manager->QUALITY_INDEX = 0;
    // The label is optional: stepping down with none must work as well.
    manager->QualityDown(nullptr);
    EXPECT_EQ(manager->QUALITY_INDEX, 0);
    // SetQuality stops at 7 although stepping can hold the index at 8. The step of 0.025 belongs
    // to preset 7, which shows that the clamped preset is also applied at once.
    manager->SetQuality(9);
    EXPECT_EQ(manager->QUALITY_INDEX, 7);
    EXPECT_FLOAT_EQ(Time::fixedDeltaTime(), 0.025f);

    struct Case {
        const char* typed;
        const char* shown;
        int index;
    } cases[] = {{"12", "7", 7}, {"4", "4", 4}, {"-2", "0", 0}, {"fast", "0", 0}};
    // The label is both input and output: its text is parsed, clamped to 0 to 7 and written back.
    // "12" becomes "7", and text that is no number, such as "fast", counts as 0.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.typed);
        label->text(c.typed);
        manager->SetQuality(label);
        EXPECT_EQ(label->text(), c.shown);
        EXPECT_EQ(manager->QUALITY_INDEX, c.index);
    }
}

// A portrait screen wider than 1080 is scaled down with its shape kept: 1440 x 3120 becomes 1080
// wide and 3120 * 1080 / 1440 = 2340 high. Narrower, square and landscape screens pass through
// unchanged.
TEST(ScreenResolution, PortraitScreensAreCappedAtTheTargetWidth) {
    struct Case {
        int w, h, outW, outH;
    } cases[] = {
        {1440, 3120, 1080, 2340},                            // tall phone
        {1080, 1920, 1080, 1920}, {720, 1280, 720, 1280},    // below the cap: unchanged
        {2160, 3840, 1080, 1920}, {1920, 1080, 1920, 1080},  // landscape keeps its full size
        {1000, 1000, 1000, 1000},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.w << "x" << c.h);
        ScreenResolutionManager screen(c.w, c.h);
        EXPECT_EQ(screen.resolutionWidth, c.outW);
        EXPECT_EQ(screen.resolutionHeight, c.outH);
        EXPECT_TRUE(screen.fullScreen);
    }
    ScreenResolutionManager phone(1440, 3120);
    // Setting the target width recomputes the size straight away: 3120 * 720 / 1440 = 1560.
    phone.targetWidth(720);
    EXPECT_EQ(phone.resolutionWidth, 720);
    EXPECT_EQ(phone.resolutionHeight, 1560);
}

// The first argument is height over width and the fifth is the blend. At 0 the screen's own shape
// counts, 1080 * 2.1667 = 2340; at 1 it is 16:9, 1080 * 16 / 9 = 1920. A landscape screen keeps
// its full size even at a blend of 0.5.
TEST(ResoScalerSize, BlendsFromTheScreensAspectToSixteenByNine) {
    int w = 0, h = 0;
    ResoScaler::RenderSize(3120.0f / 1440.0f, 1440, 3120, 1080, 0.0f, w, h);
    EXPECT_EQ(w, 1080);
    EXPECT_EQ(h, 2340);
    ResoScaler::RenderSize(3120.0f / 1440.0f, 1440, 3120, 1080, 1.0f, w, h);
    EXPECT_EQ(h, 1920);
    ResoScaler::RenderSize(1080.0f / 1920.0f, 1920, 1080, 1080, 0.5f, w, h);
    EXPECT_EQ(w, 1920);
    EXPECT_EQ(h, 1080);
}

TEST(TargetFps, CapsAndVerticalSyncStepAndWrap) {
    cirrus::test::SceneTestContext ctx;
    auto* fps = ctx.Create("Fps")->AddComponent<ApplicationTargetFPS>();
    EXPECT_EQ(FrameRateSettings::targetFrameRate, 60);
    struct Case {
        // Steps are 5 apart and the value after 150 is -1. From -1 the next value is 5, not 4, the
        // same as from 0.
        int from, after;
    } steps[] = {{150, -1}, {-1, 5}, {145, 150}, {0, 5}};
    for (const Case& c : steps) {
        SCOPED_TRACE(c.from);
        fps->targetFps = c.from;
        fps->SetUpFPS();
        EXPECT_EQ(fps->targetFps, c.after);
        EXPECT_EQ(FrameRateSettings::targetFrameRate, c.after);
    }
    // Values outside the range wrap to the opposite end instead of being clamped: below -1 gives
    // 150, above 150 gives -1.
    fps->SetFPS(-7);
    EXPECT_EQ(fps->targetFps, 150);
    fps->SetFPS(151);
    EXPECT_EQ(fps->targetFps, -1);

    // The vertical sync count wraps in the same way over 0 to 4, so -1 becomes 4 and one step up
    // from there returns to 0.
    fps->SetvSyncCount(-1);
    EXPECT_EQ(QualitySettings::vSyncCount, 4);
    fps->SetUpvSyncCount();
    EXPECT_EQ(fps->vSyncCount, 0);
    fps->SetvSyncCount(2);
    EXPECT_EQ(QualitySettings::vSyncCount, 2);
}

// The log switched off on the command line stays off when the quality manager wakes with its
// engine logger on; its own switch still turns the log off and back on.
TEST(QualityManager, TheCommandLinesLogLevelWinsOverTheEngineLogger) {
    // The level is global to the process, so it is saved here and restored on the last line for
    // the tests that run afterwards.
    const engine::LogLevel before = engine::Log::GetLevel();
    engine::Log::SetLevel(engine::LogLevel::Off);
    {
        // Each half has its own scope, so the first manager is gone before the level changes and
        // the second one wakes.
        cirrus::test::SceneTestContext ctx;
        auto* quality = ctx.Create("Quality")->AddComponent<com::quivo::game::QualityManager>();
        EXPECT_TRUE(quality->engineLogger);
        EXPECT_EQ(engine::Log::GetLevel(), engine::LogLevel::Off);
    }
    engine::Log::SetLevel(engine::LogLevel::Warning);
    {
        cirrus::test::SceneTestContext ctx;
        auto* quality = ctx.Create("Quality")->AddComponent<com::quivo::game::QualityManager>();
        quality->EngineLogger(false);
        EXPECT_EQ(engine::Log::GetLevel(), engine::LogLevel::Off);
        // Switching back on returns to Warning, the level in force before the manager was created,
        // not to some fixed default.
        quality->EngineLogger(true);
        EXPECT_EQ(engine::Log::GetLevel(), engine::LogLevel::Warning);
    }
    engine::Log::SetLevel(before);
}
