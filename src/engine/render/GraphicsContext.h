#pragma once
// A window with the GL backend installed: what the game opens to draw, on screen or
// offscreen. While it lives, Graphics draws through GL; destroying it puts the null
// backend back before the GL context goes away. One at a time.
#include <memory>
#include <string>

#include "engine/platform/Window.h"

namespace engine {

class Texture2D;

class GraphicsContext {
public:
    // Shaders come from <Application::assetRoot()>/shaders, or the built-in assets when
    // the chosen asset root has none; linked programs are kept in programCacheFolder between
    // runs when one is given. Null (error filled) without a GL context.
    static std::unique_ptr<GraphicsContext> Open(const WindowSettings& settings, std::string* error = nullptr,
                                                 const std::string& programCacheFolder = {});
    ~GraphicsContext();

    Window& window() { return *_window; }
    // Makes the screen size the game sees (Input::screenWidth/Height) the drawable's.
    void SyncScreenSize();
    // The screen's pixels as a texture (bottom row first).
    std::shared_ptr<Texture2D> ReadScreen();
    // Shows the frame (no-op offscreen), first applying a changed QualitySettings::vSyncCount.
    void Present();

private:
    GraphicsContext() = default;
    std::unique_ptr<Window> _window;
    int _appliedVSync = -100;  // none applied yet
};

}  // namespace engine
