#pragma once
// The frame-rate cap the quality presets and ApplicationTargetFPS choose. The program's
// frame loop reads it (the vertical-sync count lives in engine::QualitySettings).
namespace com::quivo::game {

struct FrameRateSettings {
    // Frames per second the loop waits for; −1 renders as fast as it can. Default −1.
    static inline int targetFrameRate = -1;
};

}  // namespace com::quivo::game
