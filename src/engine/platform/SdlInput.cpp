/*
 * Translates raw SDL events into Input's pointer and back events. Mouse and finger events are
 * first brought to one form, pixels with the origin at the lower left, then pushed at a single
 * point; back keys skip that and go to Input directly. No state is kept between calls.
 */
#include "engine/platform/SdlInput.h"

#include <SDL.h>

#include "engine/platform/Input.h"

namespace engine {

bool SdlInput::HandleEvent(const SDL_Event& e, int w, int h) {
    PointerEvent p;
    switch (e.type) {
        case SDL_KEYDOWN:
            // Key repeats are dropped so a held key gives one back press.
            if (e.key.repeat != 0 || (e.key.keysym.sym != SDLK_ESCAPE && e.key.keysym.sym != SDLK_AC_BACK))
                return false;
            Input::PushBack();
            return true;
        case SDL_MOUSEBUTTONDOWN:
        case SDL_MOUSEBUTTONUP:
            // SDL also synthesises mouse events from touches; the finger events carry them.
            if (e.button.which == SDL_TOUCH_MOUSEID || e.button.button != SDL_BUTTON_LEFT) return false;
            p.kind = e.type == SDL_MOUSEBUTTONDOWN ? PointerEvent::Kind::Down : PointerEvent::Kind::Up;
            // SDL counts y downwards: with h = 960, a click at y = 100 becomes 860.
            p.position = {static_cast<float>(e.button.x), static_cast<float>(h - e.button.y)};
            p.pointerId = PointerEvent::kMouse;
            break;
        case SDL_MOUSEMOTION:
            if (e.motion.which == SDL_TOUCH_MOUSEID) return false;
            p.kind = PointerEvent::Kind::Move;
            p.position = {static_cast<float>(e.motion.x), static_cast<float>(h - e.motion.y)};
            p.pointerId = PointerEvent::kMouse;
            break;
        case SDL_FINGERDOWN:
        case SDL_FINGERUP:
        case SDL_FINGERMOTION:
            p.kind = e.type == SDL_FINGERDOWN ? PointerEvent::Kind::Down
                     : e.type == SDL_FINGERUP ? PointerEvent::Kind::Up
                                              : PointerEvent::Kind::Move;
            // Finger coordinates are fractions of the window: on 540x960, (0.25, 0.25) becomes
            // (135, 720).
            p.position = {e.tfinger.x * static_cast<float>(w), (1.0f - e.tfinger.y) * static_cast<float>(h)};
            p.pointerId = static_cast<long long>(e.tfinger.fingerId);
            break;
        default:
            return false;
    }
    Input::Push(p);
    return true;
}

}  // namespace engine
