/*
 * Fires pooled projectiles on a timer. Activate warms the pool, shoots once and starts the Fire
 * routine, which waits and then calls FireBullet over and over. FireBullet picks the muzzle by
 * fireId, and its overload spawns the projectile and launches its Bullet.
 */
#include "game/ball/Gun.h"

#include "engine/reflect/TypeRegistry.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Transform.h"
#include "game/ball/Bullet.h"
#include "game/ball/FarFromBall.h"
#include "game/foundation/PoolManager.h"

namespace com::quivo::game {

CIRRUS_REFLECT(Gun) {
    t.Field("poolManager", &Gun::poolManager)
        .Field("bulletPrefab", &Gun::bulletPrefab)
        .Field("bulletRoots", &Gun::bulletRoots)
        .Field("bulletFireTime", &Gun::bulletFireTime)
        .Field("useFixedVelocity", &Gun::useFixedVelocity)
        .Field("fixedVelocity", &Gun::fixedVelocity)
        .Method("FireBullet", static_cast<void (Gun::*)()>(&Gun::FireBullet));
}

void Gun::Activate() {
    // OnEnable and Start both come here, and isActive lets only one of them start the gun. If a
    // reference is missing, isActive stays false and a later call can try again.
    if (isActive || !poolManager || !bulletPrefab) return;
    if (!isInit) {
        poolManager->warmPool(bulletPrefab.get(), 1, transform(), true);
        isInit = true;
    }
    FireBullet();
    StopCoroutine(fire);
    fire = StartCoroutine(Fire(bulletFireTime));
    isActive = true;
}

void Gun::OnDisable() {
    isActive = false;
    if (poolManager) poolManager->releaseObjects();
}

engine::Routine Gun::Fire(float time) {
    while (true) {
        co_await engine::WaitForSeconds(time);
        FireBullet();
    }
}

void Gun::FireBullet() {
    if (bulletRoots.empty()) return;
    // Returning before fireId moves on means the same muzzle is next when the ball comes near.
    if (FarFromBall::Is(transform()->position())) return;  // out of sight: holds its fire
    // Keeps the index valid if the muzzle list has shrunk: 3 with two muzzles becomes 1.
    fireId %= static_cast<int>(bulletRoots.size());
    FireBullet(bulletRoots[static_cast<size_t>(fireId)].get());
    fireId = (fireId + 1) % static_cast<int>(bulletRoots.size());
}

void Gun::FireBullet(engine::Transform* muzzle) {
    if (!muzzle || !poolManager || !bulletPrefab) return;
    engine::GameObject* shot =
        poolManager->spawnObject(bulletPrefab.get(), muzzle->position(), muzzle->rotation());
    shot->SetActive(true);
    if (auto* bullet = shot->GetComponent<Bullet>())
        bullet->Fire(poolManager.get(), useFixedVelocity, muzzle->up() * fixedVelocity);
}

}  // namespace com::quivo::game
