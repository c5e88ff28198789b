/*
 * Checks when a vibration request reaches the device and how long the tap lasts, by reading the
 * counters that Haptics keeps. A request has to pass the stored switch, the active flag and a
 * short cool-down before it counts. Since the cool-down runs on simulated time, tests step the
 * clock between taps they want counted separately.
 */
#include <gtest/gtest.h>

#include "engine/platform/Haptics.h"
#include "engine/prefs/PlayerPrefs.h"
#include "engine/scene/GameObject.h"
#include "game/presentation/VibrationManager.h"
#include "support/LogCapture.h"
#include "support/SceneTestContext.h"

using namespace engine;
using namespace com::quivo::game;

namespace {

class VibrationScene : public ::testing::Test {
protected:
    VibrationManager* Build() {
        auto* v = ctx.Create("VibrationManager")->AddComponent<VibrationManager>();
        ctx.StepFrame();  // Start
        // Clears the counters after the start, so a test counts only the taps it asks for.
        Haptics::Reset();
        return v;
    }
    cirrus::test::SceneTestContext ctx;
};

}  // namespace

TEST_F(VibrationScene, TapsCloserThanTheCoolDownMergeIntoOne) {
    struct Case {
        // The cool-down lies between 0.03 and 0.07 seconds. A gap of 0 means both calls fall in
        // the same frame.
        double gap;
        int taps;
    } cases[] = {{0.0, 1}, {0.03, 1}, {0.07, 2}, {0.5, 2}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.gap);
        VibrationManager* v = Build();
        v->Vibrate();
        if (c.gap > 0) ctx.Simulate(c.gap);
        v->Vibrate();
        EXPECT_EQ(Haptics::TapCount(), c.taps);
        // The next case needs a new manager with no cool-down left over from this one.
        ctx.scene().DestroyImmediate(v->gameObject());
    }
}

TEST_F(VibrationScene, TapLengthFollowsTheVibrateType) {
    VibrationManager* v = Build();
    v->Vibrate();
    EXPECT_EQ(Haptics::LastMilliseconds(), 40);  // the default type 9
    EXPECT_EQ(Haptics::LastAmplitude(), -1);     // the device's own strength

    struct Case {
        // Valid types run from -1 to 10. 11 wraps to 0, while -1 is kept and means no tap at all,
        // hence 0 milliseconds.
        int set, type, ms;
    } cases[] = {{0, 0, 1}, {5, 5, 6}, {6, 6, 10}, {8, 8, 30}, {10, 10, 50}, {11, 0, 1}, {-1, -1, 0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.set);
        ctx.Simulate(0.1);
        EXPECT_EQ(v->VibrateType(c.set), c.type);
        // Also clears the last length, so the -1 case reads 0 and not the 1 left by the case
        // before it.
        Haptics::Reset();
        v->Vibrate();
        EXPECT_EQ(Haptics::TapCount(), c.ms > 0 ? 1 : 0);
        EXPECT_EQ(Haptics::LastMilliseconds(), c.ms);
    }
}

TEST_F(VibrationScene, TheSwitchIsOnForAFreshInstallAndStopsTaps) {
    VibrationManager* v = Build();
    EXPECT_FALSE(v->isVibrationOff());
    EXPECT_EQ(PlayerPrefs::GetInt("VIBRATION", -1), 1);

    v->ToggleVibration();
    EXPECT_TRUE(v->isVibrationOff());
    EXPECT_EQ(PlayerPrefs::GetInt("VIBRATION", -1), 0);
    v->Vibrate();
    // A tap with its own length has to obey the switch too.
    v->TapVibrateCustom(25);
    EXPECT_EQ(Haptics::TapCount(), 0);

    v->SetVibrationOn(true);
    // The flag blocks taps separately from the stored switch, which has just been turned on again.
    v->isActive = false;
    v->Vibrate();
    EXPECT_EQ(Haptics::TapCount(), 0);
    v->isActive = true;
    v->TapVibrateCustom(25);
    EXPECT_EQ(Haptics::LastMilliseconds(), 25);
}

TEST_F(VibrationScene, AStoredOffSurvivesTheStart) {
    // Stored before Build, so the start has to read the value and not overwrite it with the
    // fresh-install default.
    PlayerPrefs::SetInt("VIBRATION", 0);
    VibrationManager* v = Build();
    EXPECT_TRUE(v->isVibrationOff());
    v->Vibrate();
    EXPECT_EQ(Haptics::TapCount(), 0);
}

TEST_F(VibrationScene, NextTypeWrapsAndIsLogged) {
    VibrationManager* v = Build();
    // Capturing begins after Build, so lines logged during the start don't enter the comparison.
    cirrus::test::LogCapture log;
    // The default type is 9, so the next ones are 10, then 0 after the wrap, then 1.
    EXPECT_EQ(v->VibrateTypeNext(), 10);
    EXPECT_EQ(v->VibrateTypeNext(), 0);
    v->VibrateNext();
    EXPECT_EQ(v->vibrateType, 1);
    auto lines = log.At(LogLevel::Info);
    EXPECT_EQ(lines, (std::vector<std::string>{"vibrate: 10", "vibrate: 0", "vibrate: 1"}));
}

TEST_F(VibrationScene, DeactivatingDuringTheCoolDownDoesNotSilenceItForGood) {
    VibrationManager* v = Build();
    v->Vibrate();
    v->gameObject()->SetActive(false);
    v->gameObject()->SetActive(true);
    // Longer than the cool-down, so the second tap must count even though the object was switched
    // off in the middle of it.
    ctx.Simulate(0.1);
    v->Vibrate();
    EXPECT_EQ(Haptics::TapCount(), 2);
}
