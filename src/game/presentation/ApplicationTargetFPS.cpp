/*
 * Copies a frame-rate cap and a vertical-sync count into the global settings, at Awake and again
 * on each change. The step methods go through the setters, so wrapping is done in one place.
 */
#include "game/presentation/ApplicationTargetFPS.h"

#include "engine/reflect/TypeRegistry.h"
#include "engine/render/QualitySettings.h"
#include "engine/scene/GameObject.h"
#include "game/presentation/FrameRateSettings.h"

namespace com::quivo::game {

CIRRUS_REFLECT(ApplicationTargetFPS) {
    t.Field("targetFps", &ApplicationTargetFPS::targetFps)
        .Field("vSyncCount", &ApplicationTargetFPS::vSyncCount)
        .Method("SetFPS", &ApplicationTargetFPS::SetFPS)
        .Method("SetvSyncCount", &ApplicationTargetFPS::SetvSyncCount)
        .Method("SetUpFPS", &ApplicationTargetFPS::SetUpFPS)
        .Method("SetUpvSyncCount", &ApplicationTargetFPS::SetUpvSyncCount);
}

// Authored values are applied as they are, without the wrapping of the setters.
void ApplicationTargetFPS::Awake() {
    engine::QualitySettings::vSyncCount = vSyncCount;
    FrameRateSettings::targetFrameRate = targetFps;
}

// Passing −1 gives 150; the uncapped state is reached from above, as 155 becomes −1.
void ApplicationTargetFPS::SetFPS(int fps) {
    if (fps < 0)
        fps = 150;
    else if (fps > 150)
        fps = -1;
    targetFps = fps;
    FrameRateSettings::targetFrameRate = fps;
}

void ApplicationTargetFPS::SetvSyncCount(int value) {
    if (value < 0)
        value = 4;
    else if (value > 4)
        value = 0;
    vSyncCount = value;
    engine::QualitySettings::vSyncCount = value;
}

void ApplicationTargetFPS::SetUpFPS() {
    // Adding 5 straight to −1 would give 4 and leave the multiples of 5.
    if (targetFps < 0) SetFPS(0);
    SetFPS(targetFps + 5);
}

void ApplicationTargetFPS::SetUpvSyncCount() { SetvSyncCount(vSyncCount + 1); }

}  // namespace com::quivo::game
