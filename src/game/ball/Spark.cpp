/*
 * Warms the projectile pool before the first shot, then leaves later shots to one coroutine;
 * without pool or prefab nothing fires.
 */
#include "game/ball/Spark.h"

#include "engine/reflect/TypeRegistry.h"
#include "game/foundation/PoolManager.h"

namespace com::quivo::game {

CIRRUS_REFLECT(Spark) { t.Base<Gun>(); }

void Spark::Start() {
    if (!poolManager || !bulletPrefab) return;
    poolManager->warmPool(bulletPrefab.get(), 1, transform(), true);
    FireBullet();
    StopCoroutine(fire);
    fire = StartCoroutine(Fire(bulletFireTime));
}

}  // namespace com::quivo::game
