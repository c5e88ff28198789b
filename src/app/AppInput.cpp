#include "app/AppInput.h"

#include <SDL.h>

#include "engine/platform/Application.h"
#include "engine/platform/Input.h"
#include "engine/platform/SdlInput.h"
#include "engine/render/GraphicsContext.h"
#include "engine/time/Time.h"

namespace cirrus {

void AppInput::PumpSdlEvents() {
    engine::Window& window = _graphics->window();
    SDL_Event e;
    while (SDL_PollEvent(&e)) {
        if (window.HandleEvent(e)) {
            _graphics->SyncScreenSize();
            continue;
        }
        if (engine::Application::HandleEvent(e)) continue;
        engine::SdlInput::HandleEvent(e, window.width(), window.height());
    }
}

void AppInput::Poll() {
    if (_graphics) {
        PumpSdlEvents();
        // The drawable's size every frame: a full-screen switch may land without a resize
        // event (no window manager), and the interface must be laid out for it all the same.
        _graphics->SyncScreenSize();
    }
    if (_script) _script->Feed(engine::Time::realtimeSinceStartup());
    engine::Input::BeginFrame();
}

}  // namespace cirrus
