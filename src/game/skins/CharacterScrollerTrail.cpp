/*
 * Plays the trail preview by moving a dummy ball sideways along a curve around the player's ball.
 * OnEnable places the dummy, hides the player's model and resets the motion; Update then drives
 * position and roll, and OnDisable undoes the swap. selectionCharacter scales both the camera
 * blend and the sideways offset, so the dummy stays centred while it is 0.
 */
#include "game/skins/CharacterScrollerTrail.h"

#include <algorithm>

#include "engine/reflect/TypeRegistry.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Transform.h"
#include "engine/time/Time.h"
#include "game/ball/MovingBall.h"
#include "game/camera/SmoothFollowCamera.h"
#include "game/flow/GameManager.h"

namespace com::quivo::game {

using engine::Vector3;

CIRRUS_REFLECT(CharacterScrollerTrail) {
    t.Field("selectionCharacter", &CharacterScrollerTrail::selectionCharacter)
        .Field("movingBallDummy", &CharacterScrollerTrail::movingBallDummy)
        .Field("animCurve", &CharacterScrollerTrail::animCurve)
        .Field("animSpeed", &CharacterScrollerTrail::animSpeed)
        .Field("height", &CharacterScrollerTrail::height);
}

MovingBall* CharacterScrollerTrail::player() const {
    GameManager* game = GameManager::Instance();
    return game ? game->movingBall.get() : nullptr;
}

void CharacterScrollerTrail::Camera(float t) {
    if (MovingBall* ball = player(); ball && ball->smoothFollowCamera)
        ball->smoothFollowCamera->SelectionCharacter(t, false, true);
}

// Switches up to two children instead of the ball object, which stays active and keeps giving
// Update its position.
void CharacterScrollerTrail::ShowPlayerBall(bool on) {
    MovingBall* ball = player();
    if (!ball) return;
    engine::Transform* t = ball->transform();
    for (int i = 0; i < std::min(2, t->childCount()); ++i) t->GetChild(i)->gameObject()->SetActive(on);
}

void CharacterScrollerTrail::OnEnable() {
    Camera(0.0f);
    if (MovingBall* ball = player(); ball && movingBallDummy)
        movingBallDummy->transform()->position(ball->transform()->position() + Vector3::up() * height);
    ShowPlayerBall(false);
    if (movingBallDummy) movingBallDummy->SetActive(true);
    timer = 0.0f;
    ex = 0.0f;
}

void CharacterScrollerTrail::OnDisable() {
    // On quit nothing is restored, so no other object is touched during shutdown.
    if (quitting) return;
    Camera(0.0f);
    ShowPlayerBall(true);
    if (movingBallDummy) movingBallDummy->SetActive(false);
    timer = 0.0f;
}

void CharacterScrollerTrail::Update() {
    Camera(selectionCharacter);
    MovingBall* ball = player();
    if (!ball || !movingBallDummy) return;
    timer += engine::Time::deltaTime() * animSpeed;
    const float x = animCurve.Evaluate(timer) * selectionCharacter;
    const Vector3 home = ball->transform()->position();
    engine::Transform* dummy = movingBallDummy->transform();
    // Recomputed from the ball's position each frame, so offsets don't accumulate and the dummy
    // follows if the ball moves.
    dummy->position({home.x + x, home.y + height, home.z});
    // The model rolls without slipping: one radian per radius travelled.
    if (dummy->childCount() > 1) {
        // The floor avoids dividing by zero. With radius 0.5, a move of 0.1 turns the model 0.2
        // radians, about 11.5 degrees; a move to the left gives a negative angle and rolls it
        // back.
        const float radius = std::max(ball->ballRadius, 0.01f);
        dummy->GetChild(1)->Rotate(Vector3::back(), (x - ex) * 57.295776f / radius, engine::Space::World);
    }
    // Must follow the rotation, which needs the previous frame's offset to find the distance
    // moved.
    ex = x;
}

}  // namespace com::quivo::game
