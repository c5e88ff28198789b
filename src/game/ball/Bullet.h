#pragma once
// A pooled projectile. The root object carries this component; the flying body is a child
// with a CustomGravityRigidbody, which grows in as it leaves the muzzle, falls under the
// game's gravity or flies straight at a fixed velocity, and goes back to the pool as soon as
// something (a catching zone, the fall zone) switches it off.
#include "engine/core/Ref.h"
#include "engine/core/Vector.h"
#include "engine/scene/Behaviour.h"
#include "game/foundation/PoolManager.h"

namespace com::quivo::game {

class CustomGravityRigidbody;

class Bullet : public engine::Behaviour, public PoolReleasable {
public:
    engine::Ref<PoolManager> poolManager;                        // set on firing
    engine::Ref<CustomGravityRigidbody> customGravityRigidbody;  // the flying child
    bool useFixedVelocity = false;
    engine::Vector3 fixedVelocity;
    bool anim = false;                  // growing in
    engine::Vector3 scaleFirst;         // size at the muzzle
    engine::Vector3 scaleOrj{1, 1, 1};  // full size (the authored one)

    void Fire(PoolManager* pool, bool fixed, engine::Vector3 velocity);
    void ReleaseObject();
    void ReleaseToPool() override { ReleaseObject(); }
    // The player ball blows up (on a race level; nothing happens elsewhere).
    void ExplodeBall();

    void Awake() override;
    void FixedUpdate() override;
};

}  // namespace com::quivo::game
