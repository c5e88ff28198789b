#pragma once
// A pressable control: a press and release over it, without a drag in between, clicks it
// when it is interactable. The click raises the code listeners (`onClick`) and the
// listeners authored in the screen file (`onClickAuthored`, bound by name).
#include "engine/ui/Selectable.h"
#include "engine/runtime/Event.h"

namespace engine {

class Button : public Selectable {
public:
    Event<> onClick;

    void OnPointerClick(const PointerEventData&) override;
    // Clicks as a tap would (ignored when not interactable or not active).
    void Press();
};

}  // namespace engine
