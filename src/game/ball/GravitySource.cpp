/*
 * Multiplies the engine's gravity by a factor and hands itself to CustomGravity only between
 * OnEnable and OnDisable.
 */
#include "game/ball/GravitySource.h"

#include "engine/physics/Physics.h"
#include "engine/reflect/TypeRegistry.h"
#include "engine/scene/GameObject.h"
#include "game/ball/CustomGravity.h"

namespace com::quivo::game {

CIRRUS_REFLECT(GravitySource) { t.Field("gravityMultiplayer", &GravitySource::gravityMultiplayer); }

engine::Vector3 GravitySource::GetGravity(engine::Vector3) {
    // Read afresh on each call, so a changed multiplier takes effect at once.
    return engine::Physics::gravity() * gravityMultiplayer;
}

void GravitySource::OnEnable() { CustomGravity::Register(this); }

void GravitySource::OnDisable() { CustomGravity::Unregister(this); }

}  // namespace com::quivo::game
