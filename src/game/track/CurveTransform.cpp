/*
 * Registers a marker component that has no fields to list.
 */
#include "game/track/CurveTransform.h"

#include "engine/reflect/TypeRegistry.h"
#include "engine/scene/GameObject.h"

namespace com::quivo::BezierCurve {

CIRRUS_REFLECT(CurveTransform) {}

}  // namespace com::quivo::BezierCurve
