#include "game/track/CurveTransform.h"

#include "engine/reflect/TypeRegistry.h"

namespace com::quivo::BezierCurve {

CIRRUS_REFLECT(CurveTransform) {}

}  // namespace com::quivo::BezierCurve
