#pragma once
// What interface components implement to receive the pointer. The event system sends a
// press to the nearest object (from the hit graphic up) whose handler takes presses, and
// drags to the nearest that takes drags; so a button inside a paged view gets taps while
// the view gets swipes. Positions are screen pixels, origin lower left.
#include "engine/core/Vector.h"

namespace engine {

struct PointerEventData {
    Vector2 position;       // now
    Vector2 pressPosition;  // where the press began
    Vector2 delta;          // since the last event of this press
    bool dragging = false;
};

class PointerHandler {
public:
    virtual ~PointerHandler() = default;
    virtual bool WantsPress() const { return false; }
    virtual bool WantsDrag() const { return false; }
    virtual void OnPointerDown(const PointerEventData&) {}
    virtual void OnPointerUp(const PointerEventData&) {}
    // Press and release over the same handler without a drag in between.
    virtual void OnPointerClick(const PointerEventData&) {}
    virtual void OnBeginDrag(const PointerEventData&) {}
    virtual void OnDrag(const PointerEventData&) {}
    virtual void OnEndDrag(const PointerEventData&) {}
};

}  // namespace engine
