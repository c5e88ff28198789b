/*
 * Gives a prop two states, kept in _isActive: dormant, where the fixed step stops it and puts it
 * to sleep, and woken, where the step adds CustomGravity and checks whether it has come to rest.
 * Contacts, or callers such as Bullet and CustomGravityBomb, wake it through isActive, which fires
 * the effects once per waking. A woken prop that falls asleep keeps the flag, so a later touch
 * resumes its fall without those effects.
 */
#include "game/ball/CustomGravityRigidbody.h"

#include "engine/core/Mathf.h"
#include "engine/physics/Collision.h"
#include "engine/reflect/TypeRegistry.h"
#include "engine/scene/Transform.h"
#include "engine/time/Time.h"
#include "game/ball/CustomGravity.h"
#include "game/ball/MovingBall.h"
#include "game/presentation/SoundManager.h"
#include "game/track/CurvePlatform.h"
#include "game/track/PlatformShape.h"

namespace com::quivo::game {

using engine::ForceMode;
using engine::Vector3;

CIRRUS_REFLECT(CustomGravityRigidbody) {
    t.Field("explosionSoundType", &CustomGravityRigidbody::explosionSoundType)
        .Field("isBomb", &CustomGravityRigidbody::_isBomb)
        .Field("bombPower", &CustomGravityRigidbody::bombPower)
        .Field("bombRadius", &CustomGravityRigidbody::bombRadius)
        .Field("bombUpwardsModifier", &CustomGravityRigidbody::bombUpwardsModifier)
        .Field("explosionPos", &CustomGravityRigidbody::explosionPos)
        .Field("isActive", &CustomGravityRigidbody::_isActive)
        .Field("activeEvent", &CustomGravityRigidbody::activeEvent)
        .Method("isActive",
                static_cast<void (CustomGravityRigidbody::*)(bool)>(&CustomGravityRigidbody::isActive));
}

void CustomGravityRigidbody::Awake() {
    body = GetComponent<engine::Rigidbody>();
    if (body) body->useGravity(false);
    // Starts the prop dormant, whatever the flag held before; clearing it raises no event.
    isActive(false);
}

void CustomGravityRigidbody::isActive(bool v) {
    if (!_isActive && v) {
        if (body) body->WakeUp();
        PlayExplosionSound(explosionSoundType, gameObject());
        activeEvent.Invoke();
        if (body && _isBomb)
            body->AddExplosionForce(bombPower, transform()->position() + explosionPos, bombRadius,
                                    bombUpwardsModifier);
    }
    // Set after the event, so a handler that asks isActive during a waking still gets false.
    _isActive = v;
}

void CustomGravityRigidbody::FixedUpdate() {
    engine::Rigidbody* rb = body.get();
    if (!rb || rb->isKinematic()) return;
    if (!_isActive) {
        // Stays where it was placed, whatever hits it, and asleep: a resting prop costs the
        // step nothing until something awake touches it (Bullet wakes it for that step).
        if (rb->IsSleeping()) return;  // and stands still
        rb->velocity(Vector3::zero());
        rb->angularVelocity(Vector3::zero());
        rb->Sleep();
        return;
    }
    // Asleep after lying still: it rests where it lies until something awake touches it.
    if (rb->IsSleeping()) return;
    // The gravity force below wakes the body every step, so the prop judges its own rest.
    const Vector3 at = rb->position();
    const engine::Quaternion turn = rb->rotation();
    // Zero in _stillFor means that no pose is being timed. The comparison is with the recorded
    // pose, not with the last step, so slow creep adds up: at 0.004 units a step, 0.004 and 0.008
    // pass and 0.012 starts a new count.
    if (_stillFor > 0.0f && (at - _restAt).sqrMagnitude() <= kRestDistance * kRestDistance &&
        engine::Quaternion::Angle(turn, _restTurn) <= kRestAngle) {
        _stillFor += engine::Time::fixedDeltaTime();
        if (_stillFor >= kRestSeconds) {
            // Reset so that after the next touch a new pose is recorded and a full second must
            // pass again.
            _stillFor = 0.0f;
            rb->Sleep();
            return;
        }
    } else {
        _restAt = at;
        _restTurn = turn;
        _stillFor = engine::Time::fixedDeltaTime();
    }
    rb->AddForce(CustomGravity::GetGravity(at), ForceMode::Acceleration);
    rb->velocity(Vector3::ClampMagnitude(rb->velocity(), kMaxSpeed));
}

void CustomGravityRigidbody::OnCollisionEnter(const engine::Collision& collision) {
    engine::Rigidbody* rb = body.get();
    if (!rb) return;
    engine::GameObject* other = collision.gameObject();
    if (MovingBall* ball = other ? other->GetComponent<MovingBall>() : nullptr) {
        // Wakes before the push, since a dormant prop has its velocity cleared in the next fixed
        // step.
        if (!_isActive) isActive(true);
        const Vector3 away = (transform()->position() - ball->transform()->position()).normalized();
        // The push is a speed change regardless of mass: a ball at 8 units/s adds 8 units/s along
        // the line from the ball to the prop.
        rb->AddForce(away * ball->velocity.magnitude(), ForceMode::VelocityChange);
        return;
    }
    if (!_isActive && collision.relativeVelocity().magnitude() > 0.1f) isActive(true);
}

void CustomGravityRigidbody::OnCollisionStay(const engine::Collision& collision) {
    if (!_isActive) return;
    SoundManager* sounds = SoundManager::Instance();
    if (!sounds || sounds->isSoundOff()) return;
    const float impulse = collision.impulse().magnitude();
    engine::GameObject* other = collision.gameObject();
    if (impulse <= 0.1f || (other && other->GetComponent<MovingBall>())) return;
    Sound* sound = &sounds->collide_Box;
    float cap = 0.5f;
    const BezierCurve::CurvePlatform* platform =
        other ? other->GetComponent<BezierCurve::CurvePlatform>() : nullptr;
    // Only the first shape decides whether the platform counts as a fence.
    if (platform && !platform->platformShapes.empty() && platform->platformShapes.front() &&
        platform->platformShapes.front()->isFence()) {
        sound = &sounds->collide_Metal;
        cap = 0.05f;
    }
    // Before the distance factor, an impulse of 3 gives 0.3 on an ordinary surface and 0.05 on a
    // fence; from 5 upwards the ordinary volume stays at 0.5.
    const float volume =
        engine::Mathf::Clamp(impulse / 10.0f, 0.0f, cap) * sounds->distanceFactor(gameObject());
    sounds->PlaySound(*sound, false, true, volume);
}

}  // namespace com::quivo::game
