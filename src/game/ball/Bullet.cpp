/*
 * Takes a child body through a cycle of firing and release. Fire wakes the child, FixedUpdate
 * grows it and watches for it being switched off, and ReleaseObject puts it back at the root,
 * shrunk and still, ready for the next Fire.
 */
#include "game/ball/Bullet.h"

#include "engine/physics/Rigidbody.h"
#include "engine/reflect/TypeRegistry.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Transform.h"
#include "game/ball/CustomGravityRigidbody.h"

namespace com::quivo::game {

using engine::Vector3;

CIRRUS_REFLECT(Bullet) {
    t.Field("customGravityRigidbody", &Bullet::customGravityRigidbody)
        .Field("scaleFirst", &Bullet::scaleFirst)
        .Method("ReleaseObject", &Bullet::ReleaseObject)
        .Method("ExplodeBall", &Bullet::ExplodeBall);
}

void Bullet::Awake() {
    if (!customGravityRigidbody) return;
    engine::Transform* shot = customGravityRigidbody->transform();
    scaleOrj = shot->localScale();
    shot->localScale(scaleFirst);
    anim = true;
}

void Bullet::Fire(PoolManager* pool, bool fixed, Vector3 velocity) {
    poolManager = pool;
    useFixedVelocity = fixed;
    fixedVelocity = velocity;
    CustomGravityRigidbody* shot = customGravityRigidbody.get();
    if (!shot) return;
    // Activation comes first: if it triggers the child's Awake, that fills body and clears the
    // active flag, which the lines below use and set.
    shot->gameObject()->SetActive(true);
    if (shot->body) shot->body->velocity(Vector3::zero());
    shot->isActive(true);
    anim = true;
}

void Bullet::FixedUpdate() {
    CustomGravityRigidbody* shot = customGravityRigidbody.get();
    if (!shot) return;
    engine::Transform* t = shot->transform();
    if (anim) {
        // Size follows the distance from the root, not time: at 0.25 units the shot is a quarter
        // of the way from scaleFirst to scaleOrj.
        const float d = Vector3::Distance(transform()->position(), t->position());
        if (d < 1) {
            t->localScale(Vector3::Lerp(scaleFirst, scaleOrj, d));
        } else {
            t->localScale(scaleOrj);
            anim = false;
        }
    }
    if (!shot->isActive() || !shot->enabled() || !shot->gameObject()->activeInHierarchy()) {
        ReleaseObject();
        return;
    }
    // Rewritten each step so that gravity cannot build up over the flight.
    if (useFixedVelocity && shot->body) shot->body->velocity(fixedVelocity);
}

void Bullet::ReleaseObject() {
    if (CustomGravityRigidbody* shot = customGravityRigidbody.get()) {
        // Clearing the flag lets the next Fire count as a waking again, with its sound and event.
        shot->isActive(false);
        if (shot->body) shot->body->velocity(Vector3::zero());
        engine::Transform* t = shot->transform();
        t->localPosition(Vector3::zero());
        t->localRotation(engine::Quaternion::identity());
        t->localScale(scaleFirst);
    }
    anim = false;
    if (poolManager) poolManager->releaseObject(gameObject());
}

void Bullet::ExplodeBall() {
    if (poolManager) poolManager->ExplodeBall();
}

}  // namespace com::quivo::game
