#pragma once
// The layout rules of the interface, as plain math: where a rectangle sits inside its
// parent's from its anchors, pivot, anchored position and size delta, and how a canvas
// scales its reference resolution to the screen. `RectTransform` and `Canvas` apply them.
#include "engine/core/Rect.h"
#include "engine/core/Vector.h"

namespace engine {

struct RectLayoutInput {
    Vector2 anchorMin{0.5f, 0.5f};  // fraction of the parent's rectangle
    Vector2 anchorMax{0.5f, 0.5f};
    Vector2 pivot{0.5f, 0.5f};          // fraction of the own rectangle
    Vector2 anchoredPosition;           // pivot offset from the anchor reference, units
    Vector2 sizeDelta{100.0f, 100.0f};  // size minus the anchors' span, units
};

struct RectLayoutResult {
    Vector2 anchorReference;  // the point anchoredPosition is measured from, parent space
    Vector2 pivotPosition;    // the pivot in the parent's space (the local position)
    Rect rect;                // own rectangle relative to the own pivot
};

// parentRect is in the parent's local space (relative to the parent's pivot).
RectLayoutResult ComputeRectLayout(const Rect& parentRect, const RectLayoutInput& in);

// The anchor reference alone (where anchoredPosition = 0 puts the pivot).
Vector2 AnchorReference(const Rect& parentRect, Vector2 anchorMin, Vector2 anchorMax, Vector2 pivot);

// Scale of a canvas drawn from `reference` on a screen of `screen` pixels: 0 matches the
// width, 1 the height, between them a blend in log space (so 0.5 treats a screen twice as
// wide and half as tall like the reference).
float CanvasScaleFactor(Vector2 screen, Vector2 reference, float matchWidthOrHeight);

}  // namespace engine
