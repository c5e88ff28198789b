/*
 * Runs just before the main camera renders, through a global hook that ignores other cameras. It
 * copies the main camera's field of view to the culling camera, builds the culling matrix from
 * that camera's projection and the main camera's view, and then computes the render size.
 * Disabling removes the hook and gives the main camera its own culling back.
 */
#include "game/presentation/ResoScaler.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Mathf.h"
#include "engine/reflect/TypeRegistry.h"
#include "engine/render/Camera.h"
#include "engine/scene/GameObject.h"
#include "game/presentation/ScreenResolutionManager.h"

namespace com::quivo::game {

CIRRUS_REFLECT(ResoScaler) {
    t.Field("cameraMain", &ResoScaler::cameraMain)
        .Field("cameraCulling", &ResoScaler::cameraCulling)
        .Field("timer", &ResoScaler::timer);
}

void ResoScaler::RenderSize(float a, int screenW, int screenH, int targetWidth, float blend, int& w, int& h) {
    w = std::min(screenW, targetWidth);
    int full;
    if (a * 9.0f > 16.0f) {
        full = static_cast<int>(std::lround(w * 16.0f / 9.0f));
    } else if (a > 1.0f) {
        full = static_cast<int>(std::lround(a * w));
    } else {
        w = screenW;
        full = screenH;
    }
    h = static_cast<int>(
        std::lround(engine::Mathf::Lerp(a * static_cast<float>(w), static_cast<float>(full), blend)));
}

void ResoScaler::OnEnable() {
    _hook = engine::Camera::AddGlobalPreRenderHook([this](engine::Camera& camera) {
        if (&camera == cameraMain.get()) BeforeRender();
    });
}

void ResoScaler::OnDisable() {
    // The hook captures this object, so it must not outlive the enabled state.
    engine::Camera::RemoveGlobalPreRenderHook(_hook);
    _hook = 0;
    if (cameraMain && cameraCulling) cameraCulling->fieldOfView(cameraMain->fieldOfView());
    if (cameraMain) cameraMain->ResetCullingMatrix();
    timer = 0.0f;
}

void ResoScaler::BeforeRender() {
    if (cameraCulling) {
        cameraCulling->fieldOfView(cameraMain->fieldOfView());
        cameraMain->cullingMatrix(cameraCulling->projectionMatrix() * cameraMain->worldToCameraMatrix());
    }
    const ScreenResolutionManager& screen = ScreenResolutionManager::Instance();
    RenderSize(screen.currentAspect, screen.currentWidth, screen.currentHeight, screen.targetWidth(), timer,
               renderWidth, renderHeight);
}

}  // namespace com::quivo::game
