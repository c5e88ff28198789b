/*
 * Rewrites the velocity of bodies inside a trigger. Push finds the ball, applies the ballOnly
 * filter, lets Accelerate set the velocity along the push axis, then reports wind to the ball;
 * OnTriggerExit takes the wind back.
 */
#include "game/ball/AccelerationZone.h"

#include "engine/core/Mathf.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/reflect/TypeRegistry.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Transform.h"
#include "engine/time/Time.h"
#include "game/ball/MovingBall.h"

namespace com::quivo::game {

using engine::Vector3;

CIRRUS_REFLECT(AccelerationZone) {
    t.Field("ballOnly", &AccelerationZone::ballOnly)
        .Field("direction", &AccelerationZone::direction)
        .Field("acceleration", &AccelerationZone::acceleration)
        .Field("speed", &AccelerationZone::speed)
        .Field("jumpZone", &AccelerationZone::jumpZone)
        .Field("fixDirectionSpeed", &AccelerationZone::fixDirectionSpeed)
        .Field("onWind", &AccelerationZone::onWind);
}

namespace {
// The ball component may sit on the collider's own object or on the one holding its rigidbody, so
// a collider on a child object still counts as the ball.
MovingBall* BallOf(engine::Collider* collider) {
    if (auto* ball = collider->gameObject()->GetComponent<MovingBall>()) return ball;
    engine::Rigidbody* body = collider->attachedRigidbody();
    return body ? body->gameObject()->GetComponent<MovingBall>() : nullptr;
}
}  // namespace

void AccelerationZone::Push(engine::Collider* other) {
    MovingBall* ball = BallOf(other);
    if (ballOnly && !ball) return;
    if (engine::Rigidbody* body = other->attachedRigidbody()) Accelerate(body);
    if (onWind && ball) ball->OnWind(true);
}

void AccelerationZone::OnTriggerExit(engine::Collider* other) {
    if (!onWind) return;
    if (MovingBall* ball = BallOf(other)) ball->OnWind(false);
}

void AccelerationZone::Accelerate(engine::Rigidbody* body) {
    // The fallback is stored in the field, so later steps find it set.
    if (!direction) direction = transform();
    engine::Transform* frame = direction.get();
    if (fixDirectionSpeed) {
        body->velocity(frame->up() * speed);
    } else {
        // In the frame's axes y is the speed along the push, so x and z pass through unchanged. At
        // y = -4 with acceleration 10 and a 0.02 s step, y becomes -3.8.
        Vector3 local = frame->InverseTransformDirection(body->velocity());
        // Leaving here also skips JumpZone below, so a ball that is already fast enough isn't
        // marked by this step.
        if (local.y >= speed) return;
        local.y = acceleration > 0 ? engine::Mathf::MoveTowards(local.y, speed,
                                                                acceleration * engine::Time::fixedDeltaTime())
                                   : speed;
        body->velocity(frame->TransformDirection(local));
    }
    if (jumpZone)
        if (auto* ball = body->gameObject()->GetComponent<MovingBall>()) ball->JumpZone();
}

}  // namespace com::quivo::game
