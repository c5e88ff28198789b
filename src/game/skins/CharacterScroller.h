#pragma once
// CharacterScroller: the ball carousel of the shop. Display copies of every ball stand in a
// row at the player's ball, `characterSpace` apart along this object's local x; the centred
// one is 1.5 times as large, one radius nearer the camera and spins. Stepping left or right
// slides the row in a `snapTime` snap; balls that leave one end come back at the other, so
// stepping back from ball 0 centres the last ball. Browsing does not select: the grid and
// SetSelectCharacter do.
//
// Layout: child 0 is the display root (shown while the carousel is), `charactersPrefab` is
// the parent of the display balls, one per catalogue ball in catalogue order. The player's
// ball is hidden while the carousel is shown. Every frame the camera is asked for its ball
// preview pose blended by `selectionCharacter` (0 play pose .. 1 preview pose).
#include <vector>

#include "engine/core/Ref.h"
#include "engine/core/Vector.h"
#include "engine/scene/Behaviour.h"
#include "engine/time/Routine.h"

namespace engine {
class GameObject;
class Transform;
}  // namespace engine

namespace com::quivo::game {

class MovingBall;

class CharacterScroller : public engine::Behaviour {
public:
    float minScale = 1.0f;         // scale factor of balls away from the centre
    float maxScale = 1.5f;         // of the centred ball
    float characterSpace = 3.0f;   // spacing of the row, local units
    float rotateSpeed = 30.0f;     // spin of the centred ball, degrees per second
    float snapTime = 0.3f;         // a snap and the rotation reset, seconds
    float resetRotateSpeed = 180;  // kept for the layout files; unused
    engine::Ref<MovingBall> movingBall;
    engine::Vector3 originalRotation;  // rest rotation of the display balls, Euler degrees
    engine::Vector3 defaultPlayerPos;  // kept for the layout files; unused
    std::vector<engine::Ref<engine::GameObject>> listCharacter;
    engine::Ref<engine::GameObject> currentCharacter, lastCurrentCharacter;
    int currentCharacterIndex = 0;
    float characterAngleSpace = 1.0f, currentAngle = 0.0f;
    engine::Ref<engine::GameObject> charactersPrefab;
    float selectionCharacter = 0.0f;  // camera blend, driven by the shop screen
    // How far above the ball's resting point the row stands, units: a scene lifts it clear of
    // the start platform's fences.
    float rowHeight = 0.0f;
    bool quitting = false;

    float moveForwardAmount() const;  // the player's ball radius (0.5 without a ball)
    engine::Vector3 centerPoint() const;
    engine::Vector3 originalScale() const;

    void NextCharacter();
    void PrevCharacter();
    // Leaving the ball shop: back to the worn ball, the spin eases to rest.
    void Exit();
    void SetSelectCharacter(int id, bool fakeSelect) { SetSelectCharacterNow(id, fakeSelect); }
    // Centres ball id at once; unless fakeSelect it also becomes the worn ball.
    void SetSelectCharacterNow(int id, bool fakeSelect);
    void SetCharacter(bool reset, bool anim);
    void SetBallsScale();
    void MoveAndScale(engine::Transform* tf, engine::Vector3 moveVector);
    // Whether a snap is running (tests, screens).
    bool snapping() const { return _snapping; }

    void Start() override;
    void OnEnable() override;
    void OnDisable() override;
    void Update() override;
    void OnApplicationQuit() override { quitting = true; }

private:
    void ShowPlayerBall(bool on);
    void StartSpin();
    void StopRoutines();
    void Camera(float t);
    engine::Routine Spin();
    engine::Routine Snap(float offset);
    engine::Routine ResetRotation();

    bool _setUp = false;
    bool _snapping = false;
    engine::Vector3 _centerAtSetUp;
    engine::Coroutine _spin, _snap, _reset;
};

}  // namespace com::quivo::game
