#pragma once
// A turret that fires pooled projectiles from its muzzles in turn, the first shot as soon as
// it is switched on and one every `bulletFireTime` seconds after that; switching it off
// calls every projectile back to the pool.
#include <vector>

#include "engine/core/Ref.h"
#include "engine/scene/Behaviour.h"
#include "engine/time/Routine.h"

namespace engine {
class GameObject;
class Transform;
}  // namespace engine

namespace com::quivo::game {

class PoolManager;

class Gun : public engine::Behaviour {
public:
    engine::Ref<PoolManager> poolManager;                     // where projectiles come from
    engine::Ref<engine::GameObject> bulletPrefab;             // carries a Bullet
    std::vector<engine::Ref<engine::Transform>> bulletRoots;  // muzzles, used in turn
    float bulletFireTime = 1.0f;                              // seconds between shots
    bool useFixedVelocity = false;                            // projectiles fly straight at constant speed
    float fixedVelocity = 0.0f;                               // along the muzzle's up axis, units/s
    int fireId = 0;                                           // next muzzle
    bool isActive = false;                                    // firing
    bool isInit = false;                                      // the pool is warm

    void OnEnable() override { Activate(); }
    void Start() override { Activate(); }
    void OnDisable() override;

    void FireBullet();
    void FireBullet(engine::Transform* muzzle);

protected:
    engine::Routine Fire(float time);
    engine::Coroutine fire;  // the pending shot routine

private:
    void Activate();
};

}  // namespace com::quivo::game
