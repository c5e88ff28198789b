/*
 * Takes the screen size once, at construction, and works out a new resolution from it whenever the
 * width cap changes, so a callback installed after construction first runs at the next refresh.
 */
#include "game/presentation/ScreenResolutionManager.h"

#include <algorithm>
#include <cmath>

#include "engine/platform/Input.h"

namespace com::quivo::game {

ScreenResolutionManager::ScreenResolutionManager()
    : ScreenResolutionManager(engine::Input::screenWidth(), engine::Input::screenHeight()) {}

ScreenResolutionManager::ScreenResolutionManager(int screenWidth, int screenHeight) {
    _targetWidth = 1080;
    // A width of 0 would make the aspect division fail, so nothing is computed then and the
    // resolution stays 0 × 0.
    if (currentWidth == 0 && screenWidth > 0) {
        currentWidth = screenWidth;
        currentHeight = screenHeight;
        currentAspect = static_cast<float>(screenHeight) / static_cast<float>(screenWidth);
        RefreshResolution();
    }
}

void ScreenResolutionManager::targetWidth(int value) {
    if (value == _targetWidth) return;
    _targetWidth = value;
    RefreshResolution();
}

void ScreenResolutionManager::RefreshResolution() {
    // A square screen has aspect 1 and counts as landscape, so its width is not capped.
    if (currentAspect * 9.0f > 16.0f || currentAspect > 1.0f) {
        const int w = std::min(currentWidth, _targetWidth);
        resolutionWidth = w;
        resolutionHeight = static_cast<int>(std::lround(currentAspect * static_cast<float>(w)));
    } else {
        resolutionWidth = currentWidth;
        resolutionHeight = currentHeight;
    }
    fullScreen = true;
    if (applyResolution) applyResolution(resolutionWidth, resolutionHeight, fullScreen);
}

}  // namespace com::quivo::game
