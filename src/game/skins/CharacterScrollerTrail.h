#pragma once
// CharacterScrollerTrail: the trail preview of the shop. A dummy ball wearing the current
// trail (its child 1 is the ball model) rolls left and right at the player's ball, which is
// hidden meanwhile, so the trail can be seen streaming; the camera takes its trail preview
// pose blended by `selectionCharacter`.
#include "engine/anim/AnimationCurve.h"
#include "engine/core/Ref.h"
#include "engine/scene/Behaviour.h"

namespace engine {
class GameObject;
}

namespace com::quivo::game {

class MovingBall;

class CharacterScrollerTrail : public engine::Behaviour {
public:
    float selectionCharacter = 0.0f;
    engine::Ref<engine::GameObject> movingBallDummy;
    engine::AnimationCurve animCurve;  // sideways offset over time, units
    float animSpeed = 1.0f;
    float height = 0.0f;  // the dummy rolls this far above the player's ball (clear of fences)
    bool quitting = false;
    float timer = 0.0f;
    float ex = 0.0f;  // offset of the previous frame

    void OnEnable() override;
    void OnDisable() override;
    void Update() override;
    void OnApplicationQuit() override { quitting = true; }

private:
    MovingBall* player() const;
    void Camera(float t);
    void ShowPlayerBall(bool on);
};

}  // namespace com::quivo::game
