#pragma once
// A trigger volume that pushes bodies along the up axis of `direction`: a jump pad, a speed
// gate (`fixDirectionSpeed`: the whole velocity replaced) or a wind tunnel (`onWind`: the ball
// keeps its forward steering in the air while inside). It acts on entry and in every step a
// body stays inside.
#include "engine/core/Ref.h"
#include "engine/scene/Behaviour.h"

namespace engine {
class Collider;
class Rigidbody;
class Transform;
}  // namespace engine

namespace com::quivo::game {

class AccelerationZone : public engine::Behaviour {
public:
    bool ballOnly = false;                     // act on the player ball only
    engine::Ref<engine::Transform> direction;  // its up axis is the push; the zone's own when unset
    float acceleration = 10.0f;                // units/s gained per second; 0 or less: at once
    float speed = 10.0f;                       // target speed along the push, units/s
    bool jumpZone = false;                     // the ball counts as in the air while pushed
    bool fixDirectionSpeed = false;            // velocity := push direction × speed
    bool onWind = false;                       // wind: forward steering stays on in the air

    void OnTriggerEnter(engine::Collider* other) override { Push(other); }
    void OnTriggerStay(engine::Collider* other) override { Push(other); }
    void OnTriggerExit(engine::Collider* other) override;

    void Accelerate(engine::Rigidbody* body);

private:
    void Push(engine::Collider* other);
};

}  // namespace com::quivo::game
