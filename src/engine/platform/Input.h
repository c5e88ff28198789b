#pragma once
// The primary pointer as the game sees it each frame: the first finger on a touch screen,
// the left mouse button on desktop. Positions are pixels with the origin at the lower left.
//
// Events arrive between frames (from SDL or a scripted source) and are folded into the
// per-frame answers by BeginFrame(), which the frame loop calls once at the start of a frame.
#include <vector>

#include "engine/core/Vector.h"

namespace engine {

struct PointerEvent {
    enum class Kind { Down, Move, Up };
    Kind kind = Kind::Move;
    Vector2 position;  // pixels, origin lower left
    // Finger id for touches; kMouse for the mouse.
    long long pointerId = kMouse;
    static constexpr long long kMouse = -1;
};

class Input {
public:
    // Queues an event for the next BeginFrame.
    static void Push(const PointerEvent& e);
    // Folds the queued events into this frame's answers.
    static void BeginFrame();
    // Forgets every event and state (tests start from a clean slate).
    static void Reset();

    // Pressed during this frame.
    static bool GetPointerDown() { return State().down; }
    // Held at any moment of this frame: from the press frame to the release frame.
    static bool GetPointer() { return State().held; }
    // Released during this frame.
    static bool GetPointerUp() { return State().up; }
    // Last known position of the primary pointer.
    static Vector2 pointerPosition() { return State().position; }
    static bool touchActive() { return State().primaryId != kNone; }

    // With multi-touch off only the first finger exists; with it on, others are tracked
    // but the primary pointer stays the first finger.
    static void multiTouchEnabled(bool on) { State().multiTouch = on; }
    static bool multiTouchEnabled() { return State().multiTouch; }
    // Fingers currently down and reported (1 at most with multi-touch off).
    static int touchCount() { return static_cast<int>(State().fingers.size()); }

    // Size of the screen in pixels (the window's drawable, or the headless frame size).
    // The platform's back key (Escape on a desktop, the back button on a phone): pressed
    // during the frame BeginFrame folds it into.
    static void PushBack() { State().backQueued = true; }
    static bool GetBackDown() { return State().back; }

    static void SetScreenSize(int width, int height);
    static int screenWidth() { return State().width; }
    static int screenHeight() { return State().height; }

private:
    static constexpr long long kNone = -2;
    struct Data {
        std::vector<PointerEvent> queue;
        std::vector<long long> fingers;
        bool down = false, held = false, up = false;
        bool pressed = false;  // state carried between frames
        Vector2 position;
        long long primaryId = kNone;
        bool multiTouch = false;
        bool backQueued = false, back = false;
        int width = 1080, height = 1920;
    };
    static Data& State();
};

}  // namespace engine
