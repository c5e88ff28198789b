// GCC 12 flags a std::string concatenation inside the reflection of Ref fields (a known
// false positive of -Wrestrict); nothing here copies overlapping memory.
#pragma GCC diagnostic ignored "-Wrestrict"
#include "engine/ui/Slider.h"

#include <cmath>

#include "engine/core/Mathf.h"
#include "engine/reflect/TypeRegistry.h"
#include "engine/scene/GameObject.h"
#include "engine/ui/RaiseDetached.h"
#include "engine/ui/RectTransform.h"

namespace engine {

CIRRUS_REFLECT(Slider) {
    t.Base<Selectable>()
        .Field("minValue", &Slider::_minValue)
        .Field("maxValue", &Slider::_maxValue)
        .Field("wholeNumbers", &Slider::_wholeNumbers)
        .Field("value", &Slider::_value)
        .Field("direction", &Slider::direction)
        .Field("fillRect", &Slider::fillRect)
        .Field("handleRect", &Slider::handleRect)
        .Field("onValueChanged", &Slider::onValueChanged)
        .Method("value", static_cast<void (Slider::*)(float)>(&Slider::value))
        .Method("SetValueWithoutNotify", &Slider::SetValueWithoutNotify);
}

// The bounds are sorted first, so a slider with minValue above maxValue still clamps to the span
// between them.
float Slider::Clamp(float v) const {
    const float lo = Mathf::Min(_minValue, _maxValue), hi = Mathf::Max(_minValue, _maxValue);
    v = Mathf::Clamp(v, lo, hi);
    if (_wholeNumbers) v = std::round(v);
    return v;
}

void Slider::Set(float v, bool notify) {
    if (!std::isfinite(v)) return;  // a NaN would poison every later comparison
    v = Clamp(v);
    // Compared after clamping, so dragging on past an end raises no event. The visuals are still
    // refreshed because a changed bound moves the fill even when the value stays: 5 sits at 0.5 in
    // 0..10 but at 0.25 in 0..20.
    if (v == _value) {
        UpdateVisuals();
        return;
    }
    _value = v;
    UpdateVisuals();
    // Raised last, so a listener that reads the slider finds the new value and anchors in place.
    if (notify) RaiseDetached(onValueChanged, _value);
}

void Slider::minValue(float v) {
    _minValue = v;
    // Running the old value through Set clamps it to the new bound: 2 becomes 3 when the minimum
    // rises to 3, and listeners are told.
    Set(_value, true);
}

void Slider::maxValue(float v) {
    _maxValue = v;
    Set(_value, true);
}

void Slider::wholeNumbers(bool v) {
    _wholeNumbers = v;
    Set(_value, true);
}

float Slider::normalizedValue() const {
    // Equal bounds leave no span to divide by; the slider then shows as empty.
    if (Mathf::Approximately(_minValue, _maxValue)) return 0.0f;
    return Mathf::InverseLerp(_minValue, _maxValue, _value);
}

void Slider::normalizedValue(float v) {
    value(Mathf::LerpUnclamped(_minValue, _maxValue, Mathf::Clamp01(v)));
}

void Slider::UpdateVisuals() {
    const float t = normalizedValue();
    const bool reverse =
        direction == SliderDirection::RightToLeft || direction == SliderDirection::TopToBottom;
    const int axis =
        direction == SliderDirection::BottomToTop || direction == SliderDirection::TopToBottom ? 1 : 0;
    if (RectTransform* fill = fillRect.get()) {
        Vector2 lo = fill->anchorMin(), hi = fill->anchorMax();
        // Only the sliding axis is written; the other keeps its authored anchors. At t = 0.25 the
        // fill spans 0 to 0.25, or 0.75 to 1 when reversed.
        lo[axis] = reverse ? 1.0f - t : 0.0f;
        hi[axis] = reverse ? 1.0f : t;
        fill->anchorMin(lo);
        fill->anchorMax(hi);
    }
    if (RectTransform* handle = handleRect.get()) {
        Vector2 lo = handle->anchorMin(), hi = handle->anchorMax();
        lo[axis] = hi[axis] = reverse ? 1.0f - t : t;
        handle->anchorMin(lo);
        handle->anchorMax(hi);
    }
}

void Slider::OnEnable() {
    Selectable::OnEnable();
    // An authored value may lie outside the range; it is corrected here without raising
    // onValueChanged.
    _value = Clamp(_value);
    UpdateVisuals();
}

void Slider::SetFromPointer(Vector2 screenPoint) {
    // Asked on every drag event too, so a slider disabled mid-drag stops following the pointer.
    if (!IsInteractable()) return;
    // The track is the parent of the fill (or of the handle), else the slider itself.
    RectTransform* track = nullptr;
    if (fillRect) track = fillRect->parentRect();
    if (!track && handleRect) track = handleRect->parentRect();
    if (!track) track = gameObject()->GetComponent<RectTransform>();
    if (!track) return;
    const Vector2 p = track->ScreenToLocal(screenPoint);
    const Rect r = track->rect();
    const int axis =
        direction == SliderDirection::BottomToTop || direction == SliderDirection::TopToBottom ? 1 : 0;
    // A track from -50 to 150 pressed at 0 gives 0.25, which the flip below turns into 0.75 for
    // the reversed directions.
    float t = axis == 0 ? Mathf::InverseLerp(r.x, r.x + r.width, p.x)
                        : Mathf::InverseLerp(r.y, r.y + r.height, p.y);
    if (direction == SliderDirection::RightToLeft || direction == SliderDirection::TopToBottom) t = 1.0f - t;
    normalizedValue(t);
}

void Slider::OnPointerDown(const PointerEventData& e) {
    Selectable::OnPointerDown(e);
    SetFromPointer(e.position);
}

void Slider::OnDrag(const PointerEventData& e) { SetFromPointer(e.position); }

}  // namespace engine
