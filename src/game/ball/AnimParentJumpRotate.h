#pragma once
// A floating pickup or decoration that spins in place and, when activated (usually by a
// zone's ball-enter event), jumps: it rises and falls back, homes in on its target (the
// ball), shrinks and spins faster, then disappears. This object's parent is the item's
// anchor; `rotateParent` spins and travels, `positionParent` rises and shrinks.
#include "engine/core/Ref.h"
#include "engine/scene/Behaviour.h"
#include "engine/time/Routine.h"

namespace engine {
class GameObject;
}

namespace com::quivo::game {

class AnimParentJumpRotate : public engine::Behaviour {
public:
    bool _playCurrentPosition = false;  // follow the ball every frame and keep jumping
    bool _active = true;                // shown and animated
    bool turnBack = true;               // the jump goes up and comes back down
    bool animRotate = true;             // spin the item
    float animRotateSpeed = 1.0f;       // idle spin, degrees/s
    bool animJump = false;              // a jump is in progress
    float animJumpHeight = 4.0f;        // jump height; the jump lasts until the climb reaches 2×
    float animJumpHeightFirst = 0.0f;   // jump progress, height units
    float animJumpSpeed = 1.0f;         // jump progress per second
    engine::Ref<engine::GameObject> rotateParent;
    engine::Ref<engine::GameObject> positionParent;
    engine::Ref<engine::GameObject> parent;  // target of the jump; the ball when first enabled
    float random = 5.0f;                     // spin factor during a jump (3..6 once enabled)
    bool billboard = false;                  // face the camera and drift sideways while jumping
    float rand = 0.05f;                      // delay of the parameterless activations, s
    float randBilboardPositionX = 0.0f;

    bool active() const { return _active; }
    void active(bool v);
    bool playCurrentPosition() const { return _playCurrentPosition; }
    void playCurrentPosition(bool v) { _playCurrentPosition = v; }

    void SetActive();
    void SetActive(engine::GameObject* target);
    void SetActive(engine::GameObject* target, float time);
    void SetJump(float time);

    void Start() override;
    void LateUpdate() override;

private:
    engine::GameObject* BallObject() const;
    void StartJump(float time);
    engine::Routine SetJumpWait(float time);
    engine::Coroutine jumpWait;
};

}  // namespace com::quivo::game
