/*
 * Brings up SDL video, a window and a GL context in that order, and takes them down in reverse.
 * Creation tries OpenGL ES 3.0 first and desktop GL 3.3 core second; which one succeeded decides
 * the GLSL header later handed to shaders. An offscreen window forces SDL's offscreen driver and
 * ignores swap interval and full screen changes. Sizes are asked from SDL on each call, so a
 * resize needs no bookkeeping here.
 */
#include "engine/platform/Window.h"

// epoxy before SDL, and never SDL_opengl.h.
#include <SDL2/SDL.h>
#include <epoxy/gl.h>

#include <cstdlib>

#include "engine/core/Log.h"
#include "engine/core/StartupTimeline.h"

namespace engine {

namespace {

// The text is logged even when the caller passed no error string.
void SetError(std::string* error, const std::string& text) {
    if (error) *error = text;
    Log::Error(text);
}

struct ContextKind {
    int profile, major, minor;
    bool gles;
};

}  // namespace

// Each early return destroys the half-built window object, whose destructor releases whatever was
// acquired so far.
std::unique_ptr<Window> Window::Create(const WindowSettings& settings, std::string* error) {
    std::unique_ptr<Window> w(new Window());
    w->settings = settings;
    if (settings.offscreen) {
        // Pin the baseline so shaders that run here also run on a phone; keep a caller's choice.
        setenv("MESA_GLES_VERSION_OVERRIDE", "3.0", 0);
        if (SDL_WasInit(SDL_INIT_VIDEO)) {
            const char* driver = SDL_GetCurrentVideoDriver();
            // The driver hint is read when video starts, so video running on another driver has to
            // be shut down first.
            if (!driver || std::string(driver) != "offscreen") SDL_QuitSubSystem(SDL_INIT_VIDEO);
        }
        SDL_SetHint(SDL_HINT_VIDEODRIVER, "offscreen");
    }
    if (!SDL_WasInit(SDL_INIT_VIDEO)) {
        if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
            SetError(error, std::string("Window: cannot start SDL video: ") + SDL_GetError());
            return nullptr;
        }
        // Set only when this call started video, so the destructor leaves a subsystem started
        // elsewhere running.
        w->ownsVideo = true;
    }
    StartupTimeline::Mark("video");

    const ContextKind kinds[] = {{SDL_GL_CONTEXT_PROFILE_ES, 3, 0, true},
                                 {SDL_GL_CONTEXT_PROFILE_CORE, 3, 3, false}};
    Uint32 flags = SDL_WINDOW_OPENGL | (settings.offscreen ? SDL_WINDOW_HIDDEN : SDL_WINDOW_SHOWN);
    if (settings.resizable && !settings.offscreen) flags |= SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI;
    std::string lastError;
    for (const ContextKind& kind : kinds) {
        // SDL applies these attributes when the window and context are created, so they are set
        // before both; the reset keeps the first attempt's values out of the second.
        SDL_GL_ResetAttributes();
        SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, kind.profile);
        SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, kind.major);
        SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, kind.minor);
        SDL_GL_SetAttribute(SDL_GL_RED_SIZE, 8);
        SDL_GL_SetAttribute(SDL_GL_GREEN_SIZE, 8);
        SDL_GL_SetAttribute(SDL_GL_BLUE_SIZE, 8);
        SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 24);
        SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
        w->window = SDL_CreateWindow(settings.title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                                     settings.width, settings.height, flags);
        if (!w->window) {
            lastError = SDL_GetError();
            continue;
        }
        StartupTimeline::Mark("window");
        w->context = SDL_GL_CreateContext(w->window);
        if (w->context) {
            w->gles = kind.gles;
            break;
        }
        lastError = SDL_GetError();
        // The window was made for the failed context's attributes, so the next attempt needs a new
        // one. Clearing the pointer also keeps the destructor from destroying it twice.
        SDL_DestroyWindow(w->window);
        w->window = nullptr;
    }
    if (!w->context) {
        SetError(error, "Window: no OpenGL ES 3.0 or GL 3.3 context: " + lastError);
        return nullptr;
    }
    StartupTimeline::Mark("context");
    SDL_GL_MakeCurrent(w->window, w->context);
    // The swap interval applies to the current context, hence after SDL_GL_MakeCurrent.
    if (!settings.offscreen) SDL_GL_SetSwapInterval(settings.vsync ? 1 : 0);
    const char* version = reinterpret_cast<const char*>(glGetString(GL_VERSION));
    const char* renderer = reinterpret_cast<const char*>(glGetString(GL_RENDERER));
    // glGetString can return null, which must not reach a std::string.
    w->versionText = std::string(version ? version : "?") + " (" + (renderer ? renderer : "?") + ")";
    Log::Info("Window: " + std::to_string(w->width()) + "x" + std::to_string(w->height()) + ", " +
              w->versionText);
    return w;
}

// The context goes before its window, and the video subsystem last, since both depend on it.
Window::~Window() {
    if (context) SDL_GL_DeleteContext(context);
    if (window) SDL_DestroyWindow(window);
    if (ownsVideo) SDL_QuitSubSystem(SDL_INIT_VIDEO);
}

int Window::width() const {
    int w = 0, h = 0;
    SDL_GL_GetDrawableSize(window, &w, &h);
    return w;
}

int Window::height() const {
    int w = 0, h = 0;
    SDL_GL_GetDrawableSize(window, &w, &h);
    return h;
}

const char* Window::shaderHeader() const {
    // GLSL ES has no default float precision in fragment shaders, so the ES header sets one.
    return gles ? "#version 300 es\nprecision highp float;\nprecision highp int;\n" : "#version 330 core\n";
}

void Window::SwapBuffers() { SDL_GL_SwapWindow(window); }

// A refused -1 is retried as 1; a refused 0 or 1 returns false at once.
bool Window::SetSwapInterval(int interval) {
    if (settings.offscreen) return true;
    if (SDL_GL_SetSwapInterval(interval) == 0) return true;
    // No adaptive sync on this driver: wait for every blank instead.
    return interval < 0 && SDL_GL_SetSwapInterval(1) == 0;
}

// Full screen is a borderless window over the whole display, placed and sized by the game
// itself: SDL's desktop full screen asks the window manager, and where there is none (a bare
// X server) the window kept its old size while SDL reported the display's, so the picture
// was drawn for a screen the window did not have.
void Window::SetFullscreen(bool on) {
    // Entering twice would overwrite the saved windowed rectangle with the full-screen one.
    if (settings.offscreen || on == isFullscreen) return;
    if (on) {
        SDL_Rect display;
        if (SDL_GetDisplayBounds(SDL_GetWindowDisplayIndex(window), &display) != 0) return;
        SDL_GetWindowPosition(window, &windowedX, &windowedY);
        SDL_GetWindowSize(window, &windowedW, &windowedH);
        SDL_SetWindowBordered(window, SDL_FALSE);
        SDL_SetWindowPosition(window, display.x, display.y);
        SDL_SetWindowSize(window, display.w, display.h);
    } else {
        SDL_SetWindowBordered(window, SDL_TRUE);
        SDL_SetWindowSize(window, windowedW, windowedH);
        SDL_SetWindowPosition(window, windowedX, windowedY);
    }
    isFullscreen = on;
}

void Window::SetSize(int w, int h) {
    if (!isFullscreen) SDL_SetWindowSize(window, w, h);
}

bool Window::HandleEvent(const SDL_Event& event) {
    // Ignoring repeats keeps a held F11 from flipping back and forth.
    if (event.type == SDL_KEYDOWN && event.key.keysym.sym == SDLK_F11 && event.key.repeat == 0) {
        SetFullscreen(!isFullscreen);
        return true;
    }
    if (event.type == SDL_WINDOWEVENT && event.window.windowID == SDL_GetWindowID(window) &&
        (event.window.event == SDL_WINDOWEVENT_SIZE_CHANGED ||
         event.window.event == SDL_WINDOWEVENT_RESIZED)) {
        return true;  // sizes are read from the drawable each frame
    }
    return false;
}

}  // namespace engine
