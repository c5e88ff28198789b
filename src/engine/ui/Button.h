#pragma once
// A pressable control: a press and release over it, without a drag in between, clicks it
// when it is interactable. The click raises `onClick`: the bindings authored in the screen
// file and the listeners code adds with AddListener.
#include "engine/runtime/AuthoredEvent.h"
#include "engine/ui/Selectable.h"

namespace engine {

class Button : public Selectable {
public:
    AuthoredEvent<> onClick;

    void OnPointerClick(const PointerEventData&) override;
    // Clicks as a tap would (ignored when not interactable or not active).
    void Press();
};

}  // namespace engine
