#pragma once
// The one place the game asks for pointer input: whether the primary pointer (first finger,
// left mouse button) went down, is held or went up this frame, where it is on the screen,
// where that is in the touch camera's viewport, and the ray it casts into the world.
#include "engine/core/Ray.h"
#include "engine/core/Ref.h"
#include "engine/render/Camera.h"
#include "game/foundation/SceneSingleton.h"

namespace com::quivo::game {

// The input vocabulary: released this frame, pressed this frame, held.
enum class InputState { None = 0, Up = 1, Down = 2, Drag = 3 };

class InputManager : public SceneSingleton<InputManager> {
public:
    // Camera for the screen-to-viewport and screen-to-ray conversions; when empty, the
    // scene's main camera is taken on first use.
    engine::Ref<engine::Camera> touchCamera;

    engine::Camera* GetTouchCamera();
    void GetTouchCamera(engine::Camera* camera) { touchCamera = camera; }

    bool GetInputDown() const;
    // True in every frame from press to release, including both.
    bool GetInputDrag() const;
    bool GetInputUp() const;
    // Pixels, origin at the lower left.
    engine::Vector2 GetInputPosition() const;
    // The pointer in the touch camera's viewport: 0 at the lower left, 1 at the upper right, z 0.
    engine::Vector3 GetMousePos();
    engine::Vector3 GetObjectToViewPos(engine::Vector3 pos);
    engine::Ray GetCameraRay();

    bool MultiTouchEnabled() const;
    void MultiTouchEnabled(bool on);

    void Awake() override;
};

}  // namespace com::quivo::game
