/*
 * Turns a preset index into engine settings. The methods that choose a preset store QUALITY_INDEX
 * and end in UpdateSettings, which copies one row of kPresets into the global render, frame-rate
 * and time settings, then derives maxAcceleration from the resulting step and raises it to
 * listeners. Awake overwrites the index with 3, so a value set earlier has no effect. Stepping up
 * can reach preset 8, while both SetQuality forms stop at 7.
 */
#include "game/presentation/QualityManager.h"

#include <algorithm>
#include <charconv>
#include <string>

#include "engine/core/Log.h"
#include "engine/reflect/TypeRegistry.h"
#include "engine/render/QualitySettings.h"
#include "engine/time/Time.h"
#include "engine/ui/Text.h"
#include "game/presentation/FrameRateSettings.h"
#include "game/presentation/ScreenResolutionManager.h"

namespace com::quivo::game {

using engine::ShadowProjection;
using engine::ShadowQuality;

engine::RunEvent<float> QualityManager::maxAccelerationUpdate{[](float) {}};

CIRRUS_REFLECT(QualityManager) {
    t.Field("engineLogger", &QualityManager::engineLogger)
        .Method("UpdateSettings", &QualityManager::UpdateSettings)
        .Method("ClosefitRefresh", &QualityManager::ClosefitRefresh)
        .Method("QualityUp", &QualityManager::QualityUp)
        .Method("QualityDown", &QualityManager::QualityDown)
        .Method("SetQuality", static_cast<void (QualityManager::*)(int)>(&QualityManager::SetQuality))
        .Method("SetQualityText",
                static_cast<void (QualityManager::*)(engine::Text*)>(&QualityManager::SetQuality))
        .Method("EngineLogger", &QualityManager::EngineLogger);
}

namespace {

// One row of settings; with setShadowDistance false the distance keeps the value it had before,
// and fixedStep is in seconds.
struct Preset {
    ShadowQuality shadows;
    bool setShadowDistance;
    ShadowProjection projection;
    int frameRate;
    int vSync;
    float fixedStep;
};

// Shadow distance is 30 wherever it is set.
constexpr float kThirtieth = 1.0f / 30.0f;
constexpr float kSixtieth = 1.0f / 60.0f;
// The row position is the preset number, so the order matters, and the bounds 0 and 8 in FixedStep
// and UpdateSettings must follow the number of rows.
constexpr Preset kPresets[] = {
    {ShadowQuality::Disable, false, ShadowProjection::StableFit, -1, 0, kThirtieth},
    {ShadowQuality::HardOnly, true, ShadowProjection::StableFit, -1, 0, kThirtieth},
    {ShadowQuality::HardOnly, true, ShadowProjection::StableFit, -1, 0, 0.02f},
    {ShadowQuality::HardOnly, true, ShadowProjection::CloseFit, 60, -1, kSixtieth},
    {ShadowQuality::HardOnly, true, ShadowProjection::CloseFit, 60, 1, kSixtieth},
    {ShadowQuality::HardOnly, true, ShadowProjection::CloseFit, 60, -1, kSixtieth},  // as 3
    {ShadowQuality::All, true, ShadowProjection::StableFit, 60, 1, kThirtieth},
    {ShadowQuality::All, true, ShadowProjection::StableFit, 60, 1, 0.025f},
    {ShadowQuality::All, true, ShadowProjection::StableFit, 60, 1, 0.02f},
};

void ShowIndex(engine::Text* text, int index) {
    if (text) text->text(std::to_string(index));
}

}  // namespace

float QualityManager::FixedStep(int preset) {
    return preset >= 0 && preset <= 8 ? kPresets[preset].fixedStep : 0.0f;
}

void QualityManager::Awake() {
    EngineLogger(engineLogger);
    QUALITY_INDEX = 3;
    UpdateSettings();
}

// The step has to be set before the factor is computed, because the factor reads it back from
// Time. A step of 1/30 s gives 1 / (1/30 × 60) = 0.5, and 0.02 s gives 1 / 1.2, about 0.83.
void QualityManager::UpdateSettings() {
    if (QUALITY_INDEX >= 0 && QUALITY_INDEX <= 8) {
        const Preset& p = kPresets[QUALITY_INDEX];
        // The setter ignores an unchanged width, so switching presets does not resize the drawable
        // each time.
        ScreenResolutionManager::Instance().targetWidth(1080);
        engine::QualitySettings::antiAliasing = 0;
        engine::QualitySettings::shadowResolution = engine::ShadowResolution::Low;
        engine::QualitySettings::shadows = p.shadows;
        if (p.setShadowDistance) engine::QualitySettings::shadowDistance = 30.0f;
        engine::QualitySettings::shadowProjection = p.projection;
        FrameRateSettings::targetFrameRate = p.frameRate;
        engine::QualitySettings::vSyncCount = p.vSync;
        engine::Time::fixedDeltaTime(p.fixedStep);
        engine::Time::maximumDeltaTime(0.1f);
    }
    // Outside the presets the step is whatever it was.
    maxAcceleration = 1.0f / (engine::Time::fixedDeltaTime() * 60.0f);
    maxAccelerationUpdate.Raise(maxAcceleration);
}

void QualityManager::ClosefitRefresh() { UpdateSettings(); }

void QualityManager::QualityUp(engine::Text* text) {
    // At preset 8 the index stays put, but the settings are still applied and the event is raised
    // again.
    QUALITY_INDEX = std::min(QUALITY_INDEX + 1, 8);
    ShowIndex(text, QUALITY_INDEX);
    UpdateSettings();
}

void QualityManager::QualityDown(engine::Text* text) {
    QUALITY_INDEX = std::max(QUALITY_INDEX - 1, 0);
    ShowIndex(text, QUALITY_INDEX);
    UpdateSettings();
}

void QualityManager::SetQuality(int qualityId) {
    QUALITY_INDEX = std::clamp(qualityId, 0, 7);
    UpdateSettings();
}

void QualityManager::SetQuality(engine::Text* text) {
    // The zero matters: from_chars leaves the value untouched when the label has no number or one
    // too large for an int. It also stops at the first non-digit, so " 4x" gives 4, while "12"
    // gives 12 and is clamped to 7.
    int value = 0;
    if (text) {
        const std::string& s = text->text();
        const char* begin = s.data();
        while (begin != s.data() + s.size() && *begin == ' ') ++begin;
        std::from_chars(begin, s.data() + s.size(), value);
    }
    value = std::clamp(value, 0, 7);
    ShowIndex(text, value);
    SetQuality(value);
}

// The remembered level is shared by the whole process, so a later manager can undo an off made by
// an earlier one. If other code has raised the level in the meantime, switching on leaves that
// level alone.
void QualityManager::EngineLogger(bool enable) {
    // Switching on only undoes this switch's own "off": a log the command line turned off
    // (--log-level off) stays off.
    static engine::LogLevel levelBeforeOff = engine::LogLevel::Info;
    static bool switchedOff = false;
    engineLogger = enable;
    if (!enable) {
        // A second off in a row must not store Off as the level to return to.
        if (engine::Log::GetLevel() != engine::LogLevel::Off) {
            levelBeforeOff = engine::Log::GetLevel();
            switchedOff = true;
        }
        engine::Log::SetLevel(engine::LogLevel::Off);
    } else if (switchedOff && engine::Log::GetLevel() == engine::LogLevel::Off) {
        engine::Log::SetLevel(levelBeforeOff);
        switchedOff = false;
    }
}

}  // namespace com::quivo::game
