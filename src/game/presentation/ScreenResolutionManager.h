#pragma once
// ScreenResolutionManager: caps the render width of portrait screens at targetWidth
// (1080) pixels, keeping the screen's aspect: a 1440 × 3120 phone renders at 1080 × 2340.
// Landscape screens keep their full size. One per process (Singleton).
#include <functional>

#include "game/foundation/Singleton.h"

namespace com::quivo::game {

class ScreenResolutionManager : public Singleton<ScreenResolutionManager> {
public:
    // The screen as it was at first use (engine::Input's screen size).
    ScreenResolutionManager();
    // A manager for a screen of this size (tests, tools).
    ScreenResolutionManager(int screenWidth, int screenHeight);

    int currentWidth = 0, currentHeight = 0;  // pixels
    float currentAspect = 0.0f;               // height ÷ width

    int targetWidth() const { return _targetWidth; }
    // A different value is stored and the resolution refreshed.
    void targetWidth(int value);

    // Chooses the resolution (resolutionWidth × resolutionHeight, full screen) and hands it
    // to applyResolution when one is installed.
    void RefreshResolution();

    int resolutionWidth = 0, resolutionHeight = 0;
    bool fullScreen = true;
    // Installed by the program to resize its drawable; empty in tests and headless runs.
    static inline std::function<void(int width, int height, bool fullScreen)> applyResolution;

private:
    int _targetWidth = 1080;
};

}  // namespace com::quivo::game
