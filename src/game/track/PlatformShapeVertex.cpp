/*
 * Blends two profile vertices into one, carrying over the flags they share.
 */
#include "game/track/PlatformShapeVertex.h"

namespace com::quivo::BezierCurve {

PlatformShapeVertex PlatformShapeVertex::Lerp(const PlatformShapeVertex& a, const PlatformShapeVertex& b,
                                              float t) {
    // With uCoord 0 and 1 and t = 1.5, the point stays at b while uCoord becomes 1.5.
    PlatformShapeVertex v(engine::Vector2::Lerp(a.point, b.point, t),
                          engine::Vector2::Lerp(a.normal, b.normal, t), a.uCoord + (b.uCoord - a.uCoord) * t,
                          a.border && b.border);
    v.uVZero = a.uVZero && b.uVZero;
    return v;
}

}  // namespace com::quivo::BezierCurve
