/*
 * Plain functions of their arguments, without state, that turn anchors into positions and sizes
 * and screen sizes into a scale.
 */
#include "engine/ui/RectLayout.h"

#include <cmath>

namespace engine {

Vector2 AnchorReference(const Rect& parent, Vector2 anchorMin, Vector2 anchorMax, Vector2 pivot) {
    const Vector2 lo{parent.x + parent.width * anchorMin.x, parent.y + parent.height * anchorMin.y};
    const Vector2 hi{parent.x + parent.width * anchorMax.x, parent.y + parent.height * anchorMax.y};
    return {lo.x + (hi.x - lo.x) * pivot.x, lo.y + (hi.y - lo.y) * pivot.y};
}

RectLayoutResult ComputeRectLayout(const Rect& parent, const RectLayoutInput& in) {
    RectLayoutResult out;
    const Vector2 span{(in.anchorMax.x - in.anchorMin.x) * parent.width,
                       (in.anchorMax.y - in.anchorMin.y) * parent.height};
    // Anchors at 0 and 1 in a parent 400 wide span 400, so a sizeDelta of -40 gives a width of
    // 360.
    const Vector2 size = span + in.sizeDelta;
    out.anchorReference = AnchorReference(parent, in.anchorMin, in.anchorMax, in.pivot);
    out.pivotPosition = out.anchorReference + in.anchoredPosition;
    out.rect = Rect(-in.pivot.x * size.x, -in.pivot.y * size.y, size.x, size.y);
    return out;
}

float CanvasScaleFactor(Vector2 screen, Vector2 reference, float match) {
    // Sizes of zero or less have no usable ratio or logarithm, so the canvas stays unscaled.
    if (screen.x <= 0 || screen.y <= 0 || reference.x <= 0 || reference.y <= 0) return 1.0f;
    const float t = match < 0 ? 0.0f : (match > 1 ? 1.0f : match);
    const float logW = std::log2(screen.x / reference.x);
    const float logH = std::log2(screen.y / reference.y);
    // Twice the reference width at equal height gives logs 1 and 0; a match of 0.5 yields about
    // 1.41.
    return std::exp2(logW + (logH - logW) * t);
}

}  // namespace engine
