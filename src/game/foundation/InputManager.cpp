/*
 * Forwards pointer queries to the engine's Input and converts positions through one shared camera.
 * Each conversion gets that camera from GetTouchCamera and has its own fallback for when there is
 * none, so callers need no camera check.
 */
#include "game/foundation/InputManager.h"

#include "engine/platform/Input.h"
#include "engine/reflect/TypeRegistry.h"

namespace com::quivo::game {

using engine::Input;

CIRRUS_REFLECT(InputManager) { t.Field("touchCamera", &InputManager::touchCamera); }

// Multi-touch is off from the start; MultiTouchEnabled(true) can switch it on later.
void InputManager::Awake() { Input::multiTouchEnabled(false); }

engine::Camera* InputManager::GetTouchCamera() {
    // While no main camera exists the reference stays empty, so the next call looks again.
    if (!touchCamera) touchCamera = engine::Camera::main();
    return touchCamera.get();
}

bool InputManager::GetInputDown() const { return Input::GetPointerDown(); }
bool InputManager::GetInputDrag() const { return Input::GetPointer(); }
bool InputManager::GetInputUp() const { return Input::GetPointerUp(); }
engine::Vector2 InputManager::GetInputPosition() const { return Input::pointerPosition(); }

engine::Vector3 InputManager::GetMousePos() {
    engine::Vector2 p = GetInputPosition();
    engine::Camera* camera = GetTouchCamera();
    // On a screen 1080 pixels wide, x 540 gives 0.5.
    if (!camera) {
        // Without any camera the whole screen is the viewport.
        return {p.x / static_cast<float>(Input::screenWidth()),
                p.y / static_cast<float>(Input::screenHeight()), 0.0f};
    }
    engine::Vector3 v = camera->ScreenToViewportPoint({p.x, p.y, 0.0f});
    // Depth is dropped so that both branches return a flat point.
    v.z = 0.0f;
    return v;
}

engine::Vector3 InputManager::GetObjectToViewPos(engine::Vector3 pos) {
    engine::Camera* camera = GetTouchCamera();
    // Unlike in GetMousePos, z is passed on as the camera returns it.
    return camera ? camera->WorldToViewportPoint(pos) : engine::Vector3::zero();
}

engine::Ray InputManager::GetCameraRay() {
    engine::Vector2 p = GetInputPosition();
    engine::Camera* camera = GetTouchCamera();
    return camera ? camera->ScreenPointToRay({p.x, p.y, 0.0f}) : engine::Ray();
}

bool InputManager::MultiTouchEnabled() const { return Input::multiTouchEnabled(); }
void InputManager::MultiTouchEnabled(bool on) { Input::multiTouchEnabled(on); }

}  // namespace com::quivo::game
