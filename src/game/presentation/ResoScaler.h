#pragma once
// ResoScaler (on the main camera): culls with a second camera's frustum and works out the
// size the main camera renders at: the screen's width capped by ScreenResolutionManager,
// and a height between the screen's aspect and 16:9 (`timer` blends, 0 = the screen's).
// The program's drawable is already sized by ScreenResolutionManager, so the camera draws
// straight into it; renderWidth/renderHeight report the size for the frame.
#include "engine/core/Ref.h"
#include "engine/render/RenderTexture.h"
#include "engine/scene/Behaviour.h"

namespace engine {
class Camera;
}

namespace com::quivo::game {

class ResoScaler : public engine::Behaviour {
public:
    engine::Ref<engine::Camera> cameraMain;     // the camera being scaled
    engine::Ref<engine::Camera> cameraCulling;  // its frustum is used for culling
    float timer = 0.0f;                         // 0 … 1; 0 after the component is disabled
    int renderWidth = 0, renderHeight = 0;      // of the last frame, pixels

    // Render size for a screen of aspect a (height ÷ width) and size screenW × screenH
    // with the width capped at targetWidth, blended by timer.
    static void RenderSize(float aspect, int screenW, int screenH, int targetWidth, float timer, int& w,
                           int& h);

    void OnEnable() override;
    void OnDisable() override;

private:
    void BeforeRender();
    int _hook = 0;
};

}  // namespace com::quivo::game
