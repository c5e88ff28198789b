#pragma once
// The game's window and its GL context (OpenGL ES 3.0, or GL 3.3 core where ES is missing).
// Play uses a real SDL window (portrait 540×960 by default, resizable, F11 toggles full
// screen); screenshots and render tests use SDL's offscreen video driver with Mesa EGL, so
// no display server is needed. One window per process; it owns SDL's video subsystem.
#include <memory>
#include <string>

union SDL_Event;
struct SDL_Window;

namespace engine {

struct WindowSettings {
    int width = 540;   // pixels
    int height = 960;  // pixels
    std::string title = "Cirrus";
    bool offscreen = false;  // SDL offscreen driver + EGL: no display, nothing shown
    bool resizable = true;
    bool vsync = true;
};

class Window {
public:
    // Opens the window and makes its GL context current. Returns null and fills error
    // (when given) if no window or no GL ES 3.0 / GL 3.3 context can be made.
    static std::unique_ptr<Window> Create(const WindowSettings& settings, std::string* error = nullptr);
    ~Window();
    Window(const Window&) = delete;
    Window& operator=(const Window&) = delete;

    // Drawable size in pixels (differs from the window size on high-density screens).
    int width() const;
    int height() const;
    bool offscreen() const { return settings.offscreen; }
    // True for an OpenGL ES context, false for desktop GL 3.3 core.
    bool isGLES() const { return gles; }
    // The context's GL version string, for logs and bug reports.
    const std::string& glVersion() const { return versionText; }
    // GLSL header the shaders start with: "#version 300 es" or "#version 330 core".
    const char* shaderHeader() const;

    void SwapBuffers();
    // 0: present at once; 1: wait for every vertical blank; -1: adaptive where the driver
    // offers it (else every blank). Ignored offscreen. Returns false when refused.
    bool SetSwapInterval(int interval);
    void SetFullscreen(bool on);
    bool fullscreen() const { return isFullscreen; }
    // Handles the window's own events (F11 full screen, resize). Returns true when the
    // event was the window's and needs no further handling.
    bool HandleEvent(const SDL_Event& event);
    // Asks the size (pixels); ignored in full screen.
    void SetSize(int w, int h);
    SDL_Window* sdlWindow() const { return window; }

private:
    Window() = default;
    WindowSettings settings;
    SDL_Window* window = nullptr;
    void* context = nullptr;
    bool gles = true;
    bool isFullscreen = false;
    int windowedX = 0, windowedY = 0, windowedW = 0, windowedH = 0;  // restored when full screen ends
    bool ownsVideo = false;
    std::string versionText;
};

}  // namespace engine
