/*
 * Raises the speed of bodies that touch the surface. Each collision report goes through
 * EvaluateCollision, which filters the body, derives one surface normal and passes both to
 * Accelerate, where the velocity is rewritten. No state is kept between steps, so the boost builds
 * up in the body's own velocity.
 */
#include "game/ball/AccelerationPlatform.h"

#include "engine/core/Mathf.h"
#include "engine/physics/Collision.h"
#include "engine/physics/Rigidbody.h"
#include "engine/reflect/TypeRegistry.h"
#include "engine/scene/GameObject.h"
#include "engine/time/Time.h"
#include "game/ball/MovingBall.h"

namespace com::quivo::game {

using engine::Vector3;

CIRRUS_REFLECT(AccelerationPlatform) {
    t.Field("ballOnly", &AccelerationPlatform::ballOnly)
        .Field("acceleration", &AccelerationPlatform::acceleration)
        .Field("speed", &AccelerationPlatform::speed)
        .Field("jumpZone", &AccelerationPlatform::jumpZone);
}

void AccelerationPlatform::EvaluateCollision(const engine::Collision& collision) {
    engine::Rigidbody* body = collision.rigidbody();
    if (!body) return;
    if (ballOnly && !body->gameObject()->GetComponent<MovingBall>()) return;
    Accelerate(body, GetContactNormal(collision));
}

Vector3 AccelerationPlatform::GetContactNormal(const engine::Collision& collision) {
    Vector3 sum = Vector3::zero();
    for (const auto& contact : collision.contacts()) sum += contact.normal;
    return sum.normalized();
}

void AccelerationPlatform::Accelerate(engine::Rigidbody* body, Vector3 normal) {
    const Vector3 velocity = body->velocity();
    const float v = velocity.magnitude();
    if (v >= speed) return;
    // With acceleration 10, speed 10 and a 0.02 s step, a body at 5 goes to 5.2; MoveTowards stops
    // at speed, so it can't overshoot.
    const float target =
        acceleration > 0 ? engine::Mathf::MoveTowards(v, speed, acceleration * engine::Time::fixedDeltaTime())
                         : speed;
    if (jumpZone)
        if (auto* ball = body->gameObject()->GetComponent<MovingBall>()) ball->JumpZone();
    // A body at rest has no direction to speed up along and stays at rest.
    body->velocity(ProjectDirectionOnPlane(velocity, normal) * target);
}

// For direction (3, -4, 0) and normal (0, 1, 0) the dot is -4, which leaves (3, 0, 0) and returns
// (1, 0, 0). The length is lost, so the caller multiplies by the speed it wants.
Vector3 AccelerationPlatform::ProjectDirectionOnPlane(Vector3 direction, Vector3 normal) {
    return (direction - normal * Vector3::Dot(direction, normal)).normalized();
}

}  // namespace com::quivo::game
