// GCC 12 reports a false -Wrestrict inside std::string concatenation when the reflection
// templates for a Ref<> field are inlined here.
#pragma GCC diagnostic ignored "-Wrestrict"

#include "game/ball/CustomGravityBomb.h"

#include "engine/physics/Collider.h"
#include "engine/physics/Physics.h"
#include "engine/reflect/TypeRegistry.h"
#include "engine/scene/Transform.h"
#include "game/ball/CustomGravityRigidbody.h"

namespace com::quivo::game {

// The cast selects the delayed overload, so a call by name goes through the coroutine even with a
// time of 0.
CIRRUS_REFLECT(CustomGravityBomb) {
    t.Field("body", &CustomGravityBomb::body)
        .Field("explosionSoundType", &CustomGravityBomb::explosionSoundType)
        .Field("isBomb", &CustomGravityBomb::_isBomb)
        .Field("bombPower", &CustomGravityBomb::bombPower)
        .Field("bombRadius", &CustomGravityBomb::bombRadius)
        .Field("bombUpwardsModifier", &CustomGravityBomb::bombUpwardsModifier)
        .Field("explosionPos", &CustomGravityBomb::explosionPos)
        .Field("explodeEvent", &CustomGravityBomb::explodeEvent)
        .Method("Explode", static_cast<void (CustomGravityBomb::*)(float)>(&CustomGravityBomb::Explode));
}

void CustomGravityBomb::Explode(float time) {
    // Only the latest request counts: a bomb waiting 3 seconds that is told 0 by a neighbour goes
    // off after the zero-second wait.
    StopCoroutine(_pending);
    _pending = StartCoroutine(ExplodeAfter(time));
}

engine::Routine CustomGravityBomb::ExplodeAfter(float time) {
    co_await engine::WaitForSeconds(time);
    Explode();
}

void CustomGravityBomb::Explode() {
    if (!_isBomb) return;
    // Cleared before the search, so that two bombs in reach of each other, or this bomb finding
    // its own collider, do not set it off again.
    _isBomb = false;  // a bomb explodes once
    // The offset is added in world axes and does not turn with the object.
    const engine::Vector3 centre = transform()->position() + explosionPos;
    for (engine::Collider* c : engine::Physics::OverlapSphere(centre, bombRadius)) {
        const engine::Ref<engine::Collider> alive(c);  // earlier handlers may remove objects
        if (!alive) continue;
        // An object with both components counts as a bomb only and is not pushed here.
        if (auto* bomb = c->GetComponent<CustomGravityBomb>()) {
            bomb->Explode(0.0f);  // after a zero-second wait, not inside this explosion
        } else if (auto* prop = c->GetComponent<CustomGravityRigidbody>(); prop && prop->body) {
            prop->isActive(true);
            // Read again, because waking raises activeEvent, whose handlers may have removed the
            // body.
            if (engine::Rigidbody* rb = prop->body.get())
                rb->AddExplosionForce(bombPower, centre, bombRadius, bombUpwardsModifier);
        }
    }
    PlayExplosionSound(explosionSoundType, gameObject());
    explodeEvent.Invoke();
}

}  // namespace com::quivo::game
