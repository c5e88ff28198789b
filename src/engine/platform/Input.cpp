/*
 * Collects pointer events in a queue and turns them into per-frame answers. Push only stores;
 * BeginFrame replays the queue in arrival order, so an event is invisible until the next
 * BeginFrame. One finger at a time is primary and drives position and the down, held and up flags.
 */
#include "engine/platform/Input.h"

#include <algorithm>

#include "engine/core/RunState.h"

namespace engine {

Input::Data& Input::State() {
    static Data d;
    return d;
}

void Input::Push(const PointerEvent& e) { State().queue.push_back(e); }

// Drops queued events too and turns multi-touch off, but keeps the screen size.
void Input::Reset() {
    Data& d = State();
    bool multi = false;
    int w = d.width, h = d.height;
    d = Data{};
    d.multiTouch = multi;
    d.width = w;
    d.height = h;
}

namespace {
// A new run starts with no finger down and no key held.
const int kRunReset = RunState::Register(RunOrder::Default, &Input::Reset);
}  // namespace

void Input::SetScreenSize(int width, int height) {
    State().width = width > 0 ? width : 1;
    State().height = height > 0 ? height : 1;
}

void Input::BeginFrame() {
    Data& d = State();
    d.down = false;
    d.up = false;
    // Starts from the carried state and is not cleared by a release below, so it stays true
    // through the release frame. A press and release queued together give down, held and up in one
    // frame.
    d.held = d.pressed;
    d.back = d.backQueued;
    d.backQueued = false;
    for (const PointerEvent& e : d.queue) {
        bool known = std::find(d.fingers.begin(), d.fingers.end(), e.pointerId) != d.fingers.end();
        switch (e.kind) {
            case PointerEvent::Kind::Down:
                if (known) break;
                // A second finger is not reported at all while multi-touch is off.
                if (!d.multiTouch && !d.fingers.empty()) break;
                d.fingers.push_back(e.pointerId);
                if (d.primaryId == kNone) {
                    d.primaryId = e.pointerId;
                    d.position = e.position;
                    d.down = true;
                    d.held = true;
                    d.pressed = true;
                }
                break;
            case PointerEvent::Kind::Move:
                if (e.pointerId == d.primaryId) d.position = e.position;
                // The mouse moves without a button too; its position is still the pointer's.
                if (e.pointerId == PointerEvent::kMouse && d.primaryId == kNone) d.position = e.position;
                break;
            case PointerEvent::Kind::Up:
                // Covers fingers whose Down was ignored: their Up must not end the primary press.
                if (!known) break;
                d.fingers.erase(std::remove(d.fingers.begin(), d.fingers.end(), e.pointerId),
                                d.fingers.end());
                if (e.pointerId == d.primaryId) {
                    d.position = e.position;
                    d.up = true;
                    d.pressed = false;
                    d.primaryId = kNone;
                }
                break;
        }
    }
    d.queue.clear();
}

}  // namespace engine
