#pragma once
// A value between minValue and maxValue shown by a fill rectangle and a handle, set by
// pressing or dragging along it. Changing the value (by code or by the pointer) raises
// onValueChanged with the new value; SetValueWithoutNotify changes it silently.
#include "engine/core/Ref.h"
#include "engine/runtime/AuthoredEvent.h"
#include "engine/ui/Selectable.h"

namespace engine {

class RectTransform;

enum class SliderDirection { LeftToRight = 0, RightToLeft = 1, BottomToTop = 2, TopToBottom = 3 };

class Slider : public Selectable {
public:
    float minValue() const { return _minValue; }
    void minValue(float v);
    float maxValue() const { return _maxValue; }
    void maxValue(float v);
    bool wholeNumbers() const { return _wholeNumbers; }
    void wholeNumbers(bool v);
    SliderDirection direction = SliderDirection::LeftToRight;
    // Its anchors are set to cover the part of its parent up to the value.
    Ref<RectTransform> fillRect;
    // Its anchors are set to the value's place along its parent.
    Ref<RectTransform> handleRect;

    float value() const { return _value; }
    void value(float v) { Set(v, true); }
    void SetValueWithoutNotify(float v) { Set(v, false); }
    // 0..1 between minValue and maxValue.
    float normalizedValue() const;
    void normalizedValue(float v);

    AuthoredEvent<float> onValueChanged;

    bool WantsDrag() const override { return true; }
    void OnPointerDown(const PointerEventData& e) override;
    void OnDrag(const PointerEventData& e) override;

    // Applies the value to the fill and handle anchors.
    void UpdateVisuals();
    void OnEnable() override;

    float _minValue = 0.0f;
    float _maxValue = 1.0f;
    bool _wholeNumbers = false;
    float _value = 0.0f;

private:
    void Set(float v, bool notify);
    float Clamp(float v) const;
    void SetFromPointer(Vector2 screenPoint);
};

}  // namespace engine
