/*
 * Evaluates a jump arc and its inverse in closed form; the arc length is worked out once, in the
 * constructor.
 */
#include "game/track/CurveParabola.h"

#include <cmath>

namespace com::quivo::BezierCurve {

CurveParabola::CurveParabola(float PositionXMax, float ox, float oy)
    : positionXMax(PositionXMax), offsetX(ox), offsetY(oy) {
    const float p = positionXMax, h = p * 0.5f;
    if (p == 0.0f) return;  // a jump of no span has no arc
    const float c = std::sqrt(p * p + 16.0f * h * h);
    length = c * 0.5f + p * p / (8.0f * h) * std::log((4.0f * h + c) / p);
}

float CurveParabola::PositionY(float x) const {
    const float u = x - offsetX;
    if (positionXMax == 0.0f) return offsetY;
    // With span 2 and no offsets, x = 1 gives the peak 2 - 1 = 1 and x = 2 gives 0.
    return offsetY + 2.0f * u - (2.0f / positionXMax) * u * u;
}

float CurveParabola::PositionX(float y) const {
    const float p = positionXMax;
    const float w = p * (p - 2.0f * y + 2.0f * offsetY);
    // For a positive span, a height above the peak makes w negative; the sign keeps the root real
    // and puts x before the peak.
    const float sign = w >= 0.0f ? 1.0f : -1.0f;
    return (sign * std::sqrt(std::fabs(w)) + 2.0f * offsetX + p) * 0.5f;
}

}  // namespace com::quivo::BezierCurve
