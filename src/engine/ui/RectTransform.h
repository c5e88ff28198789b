#pragma once
// The rectangle of an interface object, laid out inside its parent's rectangle by anchors,
// pivot, anchored position and size delta (units: canvas units, i.e. pixels of the
// 1080×1920 reference screen). Sits beside the object's Transform: the Transform's local
// position is the pivot's place in the parent's space (so animations that move the
// Transform move the rectangle), and the layout keeps the anchored position when the
// parent's rectangle changes size (a button anchored to the top right stays there on
// every screen). An object without a RectTransform parent is a layout root: its local
// position is left alone and its rectangle is sizeDelta around the pivot.
#include <array>
#include <cstdint>

#include "engine/core/Rect.h"
#include "engine/core/Vector.h"
#include "engine/scene/Component.h"

namespace engine {

class Canvas;

class RectTransform : public Component {
public:
    Vector2 anchorMin() const { return _anchorMin; }
    void anchorMin(Vector2 v);
    Vector2 anchorMax() const { return _anchorMax; }
    void anchorMax(Vector2 v);
    Vector2 pivot() const { return _pivot; }
    void pivot(Vector2 v);
    // Pivot offset from the anchor reference point. Default (0, 0).
    Vector2 anchoredPosition() const;
    void anchoredPosition(Vector2 v);
    // Size minus the span of the anchors. Default (100, 100).
    Vector2 sizeDelta() const { return _sizeDelta; }
    void sizeDelta(Vector2 v) {
        if (v != _sizeDelta) MarkLayoutDirty();
        _sizeDelta = v;
    }
    // Corner offsets from the anchors (lower-left and upper-right).
    Vector2 offsetMin() const;
    void offsetMin(Vector2 v);
    Vector2 offsetMax() const;
    void offsetMax(Vector2 v);
    // Sets the size along one axis (0 = x, 1 = y) keeping the anchors.
    void SetSizeWithCurrentAnchors(int axis, float size);

    // The rectangle relative to the pivot, in local units.
    Rect rect() const;
    // Corners in world space: lower-left, upper-left, upper-right, lower-right. On a screen
    // canvas world space is screen pixels.
    std::array<Vector3, 4> GetWorldCorners() const;
    // Screen pixel point to this rectangle's local space (z ignored; screen canvases only).
    Vector2 ScreenToLocal(Vector2 screenPoint) const;
    bool ContainsScreenPoint(Vector2 screenPoint) const;

    RectTransform* parentRect() const;
    Canvas* canvas() const;

    // Applies the layout to this object's Transform (and only this one). The canvas runs it
    // top-down before input and drawing in every frame where something marked the layout
    // dirty; call it after moving a parent when you need exact positions within the same frame.
    void UpdateLayout();
    // Runs UpdateLayout on this object and every descendant with a RectTransform.
    void UpdateLayoutRecursive();
    // Lays out only what was marked since the last pass under this rectangle: a marked
    // rectangle with everything under it, a rectangle that only moved on its own.
    void UpdateMarkedLayout();
    bool hasLayoutMarks() const { return _marks != 0; }

    // Anything that can move an interface rectangle marks it: the setters here, a
    // RectTransform appearing, going or changing parent, a change of its children, an
    // animation writing its fields. The next pass lays out this rectangle and everything
    // under it (and re-arranges the layout group of its parent, which sizes and places it).
    // Code that writes the fields below directly (outside a layout pass) must call it too.
    void MarkLayoutDirty();
    // Only this rectangle's place changed (its anchored position): its children, placed
    // relative to its rectangle, stay where they are.
    void MarkPlacementDirty();
    // Something a layout group on the parent reads changed (a text's width).
    void MarkParentGroupDirty();
    // Every canvas lays out everything on the next pass (what cannot say which rectangle
    // it moved).
    static void MarkAllLayoutsDirty() { ++_layoutEpoch; }
    // Bumped by each MarkAllLayoutsDirty; canvases lay out everything again when it moved.
    static std::uint64_t layoutEpoch() { return _layoutEpoch; }

    void OnEnable() override { MarkLayoutDirty(); }
    void OnDisable() override { MarkLayoutDirty(); }
    void OnValidate() override { MarkLayoutDirty(); }
    void OnTransformParentChanged() override { MarkLayoutDirty(); }
    void OnTransformChildrenChanged() override { MarkLayoutDirty(); }

    // Serialised fields (registered by name for prefabs).
    Vector2 _anchorMin{0.5f, 0.5f};
    Vector2 _anchorMax{0.5f, 0.5f};
    Vector2 _pivot{0.5f, 0.5f};
    Vector2 _anchoredPosition;
    Vector2 _sizeDelta{100.0f, 100.0f};

private:
    Rect ParentRectOrZero() const;
    Vector2 CurrentReference() const;
    Rect RectIn(const Rect& parentRect, bool hasParent) const;
    void ApplyLayout(bool hasParent, const Rect& parentRect);
    void LayoutTree(bool hasParent, const Rect& parentRect);
    void LayoutMarked(bool hasParent, const Rect& parentRect);
    void Reanchor(Vector2 keepAnchoredPosition);
    // Sets this rectangle's marks and tells its ancestors something under them is marked.
    void Mark(std::uint8_t what);

    // What the next pass must do here (bits below); a pass clears what it laid out.
    enum : std::uint8_t { kTree = 1, kPlacement = 2, kBelow = 4 };
    std::uint8_t _marks = 0;

    Vector2 lastReference;
    Vector2 syncedAnchoredPosition;  // _anchoredPosition as the last pass left it
    bool hasReference = false;
    static inline std::uint64_t _layoutEpoch = 0;
    // Set while a pass runs: what the pass moves itself is laid out already.
    static inline bool _laying = false;
};

}  // namespace engine
