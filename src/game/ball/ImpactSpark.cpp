/*
 * Emits its particles as soon as the object is enabled and schedules the whole object's
 * destruction, so each copy serves for one burst.
 */
#include "game/ball/ImpactSpark.h"

#include "engine/reflect/TypeRegistry.h"
#include "engine/render/ParticleSystem.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Scene.h"

namespace com::quivo::game {

CIRRUS_REFLECT(ImpactSpark) {
    t.Field("lifetime", &ImpactSpark::lifetime).Field("burst", &ImpactSpark::burst);
}

void ImpactSpark::OnEnable() {
    if (auto* fx = GetComponent<engine::ParticleSystem>()) fx->Emit(burst);
    // Scheduled even when there is no particle system, so no copy is left behind.
    engine::Destroy(gameObject(), lifetime);
}

}  // namespace com::quivo::game
