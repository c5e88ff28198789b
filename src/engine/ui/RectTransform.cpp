/*
 * Keeps three things in step: the serialised layout fields, the Transform's local position and the
 * anchor reference point of the last pass. Setters write the fields and leave marks, and marks
 * travel up through the parent rectangles so that a pass from the root can find them.
 * UpdateMarkedLayout then walks down only into marked branches, while LayoutTree does a whole
 * subtree; both place a rectangle before its children, since these need its size. Changes made
 * while a pass runs leave no marks, as the pass itself reaches what it moves.
 */
#include "engine/ui/RectTransform.h"

#include "engine/reflect/TypeRegistry.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Transform.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/LayoutGroup.h"
#include "engine/ui/RectLayout.h"

namespace engine {

CIRRUS_REFLECT(RectTransform) {
    t.Field("anchorMin", &RectTransform::_anchorMin)
        .Field("anchorMax", &RectTransform::_anchorMax)
        .Field("pivot", &RectTransform::_pivot)
        .Field("anchoredPosition", &RectTransform::_anchoredPosition)
        .Field("sizeDelta", &RectTransform::_sizeDelta);
}

RectTransform* RectTransform::parentRect() const {
    Transform* p = transform()->parent();
    return p ? p->gameObject()->GetComponent<RectTransform>() : nullptr;
}

Canvas* RectTransform::canvas() const { return gameObject()->GetComponentInParent<Canvas>(true); }

Rect RectTransform::ParentRectOrZero() const {
    RectTransform* p = parentRect();
    return p ? p->rect() : Rect();
}

// The anchored position is left empty because the resulting rectangle is relative to its own pivot
// and does not depend on it. Without a parent the anchors collapse to one point, so the size is
// sizeDelta alone.
Rect RectTransform::RectIn(const Rect& parent, bool hasParent) const {
    RectLayoutInput in{_anchorMin, _anchorMax, _pivot, {}, _sizeDelta};
    if (!hasParent) in.anchorMin = in.anchorMax = Vector2{0.5f, 0.5f};
    return ComputeRectLayout(parent, in).rect;
}

// Worked out afresh from the fields, climbing to the layout root on each call, so it is right even
// before a pending pass. The passes hand the parent's rectangle down instead of paying for that
// climb at each level.
Rect RectTransform::rect() const {
    RectTransform* p = parentRect();
    return RectIn(p ? p->rect() : Rect(), p != nullptr);
}

Vector2 RectTransform::CurrentReference() const {
    return AnchorReference(ParentRectOrZero(), _anchorMin, _anchorMax, _pivot);
}

void RectTransform::UpdateLayout() {
    RectTransform* p = parentRect();
    ApplyLayout(p != nullptr, p ? p->rect() : Rect());
}

void RectTransform::ApplyLayout(bool hasParent, const Rect& parentRect) {
    if (!hasParent) {  // layout root: its Transform is placed by its owner
        // Forgetting the reference makes the first pass under a later parent place the object from
        // its anchored position field.
        hasReference = false;
        return;
    }
    const Vector2 ref = AnchorReference(parentRect, _anchorMin, _anchorMax, _pivot);
    Vector3 p = transform()->localPosition();
    // Per axis: a field written since the last pass (an animation clip keys
    // "RectTransform.anchoredPosition.x") wins over the Transform; otherwise the Transform
    // keeps its place relative to the anchors.
    auto place = [&](float& at, float reference, float last, float field, float synced) {
        // Say the reference moves from 100 to 150 and the Transform is at 120. With the field
        // untouched it goes to 170, keeping its offset of 20; with 30 newly written to the field
        // it goes to 180.
        if (!hasReference || field != synced)
            at = reference + field;
        else if (reference != last)
            at += reference - last;
    };
    place(p.x, ref.x, lastReference.x, _anchoredPosition.x, syncedAnchoredPosition.x);
    place(p.y, ref.y, lastReference.y, _anchoredPosition.y, syncedAnchoredPosition.y);
    transform()->localPosition(p);
    lastReference = ref;
    hasReference = true;
    // Takes any movement of the Transform into the field and makes both copies equal, so a
    // difference at the next pass means that the field was written in between.
    _anchoredPosition = syncedAnchoredPosition = {p.x - ref.x, p.y - ref.y};
}

void RectTransform::UpdateLayoutRecursive() {
    RectTransform* p = parentRect();
    const bool outer = !_laying;
    _laying = true;
    LayoutTree(p != nullptr, p ? p->rect() : Rect());
    // Only the outermost pass clears the flag; a nested one leaves it set for the pass around it.
    _laying = !outer;
}

void RectTransform::UpdateMarkedLayout() {
    if (!_marks) return;
    RectTransform* p = parentRect();
    const bool outer = !_laying;
    _laying = true;
    LayoutMarked(p != nullptr, p ? p->rect() : Rect());
    _laying = !outer;
}

void RectTransform::LayoutTree(bool hasParent, const Rect& parentRect) {
    // Top-down with each rectangle worked out once: children get their parent's as it is.
    _marks = 0;
    ApplyLayout(hasParent, parentRect);
    if (auto* group = gameObject()->GetComponent<LayoutGroup>(); group && group->isActiveAndEnabled())
        group->Arrange();
    const Rect own = RectIn(parentRect, hasParent);
    for (Transform* child : transform()->children())
        if (auto* rt = child->gameObject()->GetComponent<RectTransform>()) rt->LayoutTree(true, own);
}

// A tree mark covers the other two, as LayoutTree places this rectangle and visits its descendants
// anyway. Otherwise the marks are read before they are cleared, and children without marks are
// skipped along with what lies under them.
void RectTransform::LayoutMarked(bool hasParent, const Rect& parentRect) {
    if (_marks & kTree) {
        LayoutTree(hasParent, parentRect);
        return;
    }
    if (_marks & kPlacement) ApplyLayout(hasParent, parentRect);
    const bool below = _marks & kBelow;
    _marks = 0;
    if (!below) return;
    const Rect own = RectIn(parentRect, hasParent);
    for (Transform* child : transform()->children())
        if (auto* rt = child->gameObject()->GetComponent<RectTransform>(); rt && rt->_marks)
            rt->LayoutMarked(true, own);
}

void RectTransform::Mark(std::uint8_t what) {
    if (_laying || !gameObject()) return;
    _marks |= what;
    // Ancestors learn that something under them is marked; the walk stops at the first that
    // knew already (its own ancestors were told then).
    for (RectTransform* p = parentRect(); p && !(p->_marks & kBelow); p = p->parentRect())
        p->_marks |= kBelow;
}

void RectTransform::MarkLayoutDirty() {
    Mark(kTree);
    MarkParentGroupDirty();
}

void RectTransform::MarkPlacementDirty() {
    Mark(kPlacement);
    MarkParentGroupDirty();
}

// A layout group decides its children's places, so a change in one child can shift its siblings
// and the group has to arrange them again.
void RectTransform::MarkParentGroupDirty() {
    if (_laying || !gameObject()) return;
    if (RectTransform* p = parentRect(); p && p->gameObject()->GetComponent<LayoutGroup>()) p->Mark(kTree);
}

Vector2 RectTransform::anchoredPosition() const {
    if (!hasReference) return _anchoredPosition;
    // An axis the field was written on since the last pass reads the field; the others
    // read where the Transform is now (animations move it between passes).
    const Vector3 p = transform()->localPosition();
    return {_anchoredPosition.x != syncedAnchoredPosition.x ? _anchoredPosition.x : p.x - lastReference.x,
            _anchoredPosition.y != syncedAnchoredPosition.y ? _anchoredPosition.y : p.y - lastReference.y};
}

void RectTransform::anchoredPosition(Vector2 v) {
    MarkPlacementDirty();
    _anchoredPosition = syncedAnchoredPosition = v;
    if (!hasReference) {
        // Without a parent rectangle there is no reference point, so the value is only stored and
        // the Transform stays put.
        if (!parentRect()) return;
        lastReference = CurrentReference();
        hasReference = true;
    }
    Vector3 p = transform()->localPosition();
    transform()->localPosition({lastReference.x + v.x, lastReference.y + v.y, p.z});
}

// Keeps the anchored position as a number and moves the object instead. In a parent 400 wide,
// taking both anchors from 0.5 to 1 shifts the reference by 200 units and the pivot with it.
// Dropping the old reference makes UpdateLayout place from the field; it covers this object only,
// and the mark leaves the descendants to the next pass.
void RectTransform::Reanchor(Vector2 keep) {
    MarkLayoutDirty();
    hasReference = false;
    _anchoredPosition = keep;
    UpdateLayout();
}

void RectTransform::anchorMin(Vector2 v) {
    // Read through the getter, since an animation may have moved the Transform since the field was
    // last synchronised.
    const Vector2 keep = anchoredPosition();
    _anchorMin = v;
    Reanchor(keep);
}

void RectTransform::anchorMax(Vector2 v) {
    const Vector2 keep = anchoredPosition();
    _anchorMax = v;
    Reanchor(keep);
}

void RectTransform::pivot(Vector2 v) {
    const Vector2 keep = anchoredPosition();
    _pivot = v;
    Reanchor(keep);
}

Vector2 RectTransform::offsetMin() const { return anchoredPosition() - Vector2::Scale(_sizeDelta, _pivot); }

Vector2 RectTransform::offsetMax() const {
    return anchoredPosition() + Vector2::Scale(_sizeDelta, Vector2::one() - _pivot);
}

void RectTransform::offsetMin(Vector2 v) {
    // Moves the lower-left corner and leaves the upper-right one in place. With size 100, pivot
    // 0.5 and position 0, going from -50 to -70 gives size 120 and position -10, so the other
    // corner stays at 50.
    const Vector2 offset = v - offsetMin();
    _sizeDelta -= offset;
    anchoredPosition(anchoredPosition() + Vector2::Scale(offset, Vector2::one() - _pivot));
}

void RectTransform::offsetMax(Vector2 v) {
    const Vector2 offset = v - offsetMax();
    _sizeDelta += offset;
    anchoredPosition(anchoredPosition() + Vector2::Scale(offset, _pivot));
}

void RectTransform::SetSizeWithCurrentAnchors(int axis, float size) {
    // The anchors already contribute their span: across a parent 400 wide, a full stretch needs a
    // sizeDelta of -100 to come out at 300.
    const Rect parent = ParentRectOrZero();
    const float span = axis == 0 ? (_anchorMax.x - _anchorMin.x) * parent.width
                                 : (_anchorMax.y - _anchorMin.y) * parent.height;
    MarkLayoutDirty();
    if (axis == 0)
        _sizeDelta.x = size - span;
    else
        _sizeDelta.y = size - span;
}

std::array<Vector3, 4> RectTransform::GetWorldCorners() const {
    const Rect r = rect();
    const Matrix4x4 m = transform()->localToWorldMatrix();
    return {m.MultiplyPoint3x4({r.x, r.y, 0}), m.MultiplyPoint3x4({r.x, r.y + r.height, 0}),
            m.MultiplyPoint3x4({r.x + r.width, r.y + r.height, 0}),
            m.MultiplyPoint3x4({r.x + r.width, r.y, 0})};
}

Vector2 RectTransform::ScreenToLocal(Vector2 screenPoint) const {
    return transform()->InverseTransformPoint({screenPoint.x, screenPoint.y, 0}).xy();
}

bool RectTransform::ContainsScreenPoint(Vector2 screenPoint) const {
    const Vector2 p = ScreenToLocal(screenPoint);
    const Rect r = rect();
    // Edges count as inside, so a point on a border shared by two rectangles is in both.
    return p.x >= r.x && p.y >= r.y && p.x <= r.x + r.width && p.y <= r.y + r.height;
}

}  // namespace engine
