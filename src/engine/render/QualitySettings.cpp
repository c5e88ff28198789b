/*
 * Maps the shadow resolution setting to a texel count and registers the function that restores the
 * defaults with RunState.
 */
#include "engine/render/QualitySettings.h"

#include "engine/core/RunState.h"

namespace engine {

int QualitySettings::shadowMapSize() {
    switch (shadowResolution) {
        case ShadowResolution::Low:
            return 1024;
        case ShadowResolution::Medium:
        case ShadowResolution::High:
            return 2048;
        case ShadowResolution::VeryHigh:
            return 4096;
    }
    // Reached only when the setting holds a number outside the enum.
    return 1024;
}

// Keep these values equal to the initialisers in the header.
void QualitySettings::Reset() {
    shadows = ShadowQuality::HardOnly;
    shadowDistance = 30.0f;
    shadowResolution = ShadowResolution::Low;
    shadowProjection = ShadowProjection::StableFit;
    antiAliasing = 0;
    vSyncCount = 1;
}

namespace {
const int kRunReset = RunState::Register(RunOrder::Default, &QualitySettings::Reset);
}  // namespace

}  // namespace engine
