#pragma once
// Turns SDL mouse and touch events into pointer events for Input.
union SDL_Event;

namespace engine {

class SdlInput {
public:
    // Returns true when the event was a pointer event. The window size in pixels converts
    // SDL's top-left mouse coordinates and normalised finger coordinates.
    static bool HandleEvent(const SDL_Event& e, int windowWidth, int windowHeight);
};

}  // namespace engine
