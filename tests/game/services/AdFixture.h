#pragma once
// A scene with the ad controller on the scripted advertising double, the level catalogue and
// the play-time counter, started and past its delayed set-up, so adverts are loaded.
#include <gtest/gtest.h>

#include "engine/prefs/PlayerPrefs.h"
#include "game/flow/LevelManager.h"
#include "game/foundation/TimeManager.h"
#include "game/services/ApplovinController.h"
#include "game/services/ScriptedAdService.h"
#include "support/SceneTestContext.h"

namespace cirrus::test {

struct AdFixture {
    SceneTestContext ctx;
    com::quivo::game::LevelManager* levels = nullptr;
    com::quivo::game::TimeManager* clock = nullptr;
    ApplovinController* ads = nullptr;
    com::quivo::game::ScriptedAdService* service = nullptr;

    // Progress index and total minutes of play stored before the scene starts.
    explicit AdFixture(int progressIndex = 5, int minutesPlayed = 3, bool start = true) {
        engine::PlayerPrefs::SetInt("LEVEL", progressIndex);
        engine::PlayerPrefs::SetInt("PLAY_TIME_TOTAL", minutesPlayed);
        levels = ctx.Create("Levels")->AddComponent<com::quivo::game::LevelManager>();
        levels->levelIdLists = {{{1, 2}}};
        clock = ctx.Create("Time")->AddComponent<com::quivo::game::TimeManager>();
        ads = ctx.Create("Ads")->AddComponent<ApplovinController>();
        service = dynamic_cast<com::quivo::game::ScriptedAdService*>(ads->service());
        if (start) StartAndLoad();
    }
    // Start-up, the service's start, the delayed set-up and the first loads.
    void StartAndLoad() {
        ctx.StepFrames(3);
        ASSERT_TRUE(ads->isInitialize);
        ctx.Simulate(ads->setUpDelay + 0.1);
        ctx.StepFrames(2);
    }
};

}  // namespace cirrus::test
