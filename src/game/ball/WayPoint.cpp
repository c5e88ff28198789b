/*
 * Exposes id and distance to reflection and reads the marker's position from its transform anew on
 * each call.
 */
#include "game/ball/WayPoint.h"

#include "engine/reflect/TypeRegistry.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Transform.h"

namespace com::quivo::game {

CIRRUS_REFLECT(WayPoint) { t.Field("id", &WayPoint::id).Field("distance", &WayPoint::distance); }

engine::Vector3 WayPoint::position() const { return transform()->position(); }

}  // namespace com::quivo::game
