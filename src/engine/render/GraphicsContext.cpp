/*
 * Ties the lifetime of the window to that of the GL backend. Open creates the window first,
 * because the backend needs its context and shader header, and the destructor takes them down in
 * reverse. In between, Present and ReadScreen work on the window's back buffer.
 */
#include "engine/render/GraphicsContext.h"

#include <algorithm>
#include <filesystem>

#include "engine/core/HeapCount.h"
#include "engine/core/StartupTimeline.h"
#include "engine/platform/Application.h"
#include "engine/platform/BuildInfo.h"
#include "engine/platform/Input.h"
#include "engine/render/GLGraphicsBackend.h"
#include "engine/render/Graphics.h"
#include "engine/render/QualitySettings.h"
#include "engine/render/Texture2D.h"

namespace engine {

namespace {

std::string ShaderDirectory() {
    std::string dir = Application::assetRoot() + "/shaders";
    // One file, Lit.vert, stands for the whole folder: without it, all shaders come from the
    // built-in assets.
    if (std::filesystem::exists(dir + "/Lit.vert")) return dir;
    return std::string(BuildInfo::defaultAssets()) + "/shaders";
}

}  // namespace

std::unique_ptr<GraphicsContext> GraphicsContext::Open(const WindowSettings& settings, std::string* error,
                                                       const std::string& programCacheFolder) {
    std::unique_ptr<Window> window;
    {
        ForeignHeapScope driver;  // the GL driver starts up here
        window = Window::Create(settings, error);
    }
    // Leaves before Graphics is touched, so a failed open keeps the backend that was installed.
    if (!window) return nullptr;
    // The constructor is private, which rules out std::make_unique here.
    std::unique_ptr<GraphicsContext> context(new GraphicsContext());
    context->_window = std::move(window);
    Graphics::SetBackend(std::make_unique<GLGraphicsBackend>(context->_window->shaderHeader(),
                                                             ShaderDirectory(), programCacheFolder));
    context->SyncScreenSize();
    StartupTimeline::Mark("renderer");
    return context;
}

GraphicsContext::~GraphicsContext() {
    // Destroys the GL backend while its context still exists; GL objects cannot be deleted once
    // the window is gone.
    Graphics::SetBackend(nullptr);
    ForeignHeapScope driver;
    _window.reset();
}

void GraphicsContext::SyncScreenSize() { Input::SetScreenSize(_window->width(), _window->height()); }

std::shared_ptr<Texture2D> GraphicsContext::ReadScreen() {
    int w = _window->width(), h = _window->height();
    std::vector<uint8_t> pixels;
    // ReadPixels with a null source reads the current target, so the screen is selected first. It
    // stays selected afterwards.
    Graphics::backend().SetRenderTarget(nullptr, w, h);
    if (!Graphics::backend().ReadPixels(nullptr, 0, 0, w, h, pixels)) return nullptr;
    return std::make_shared<Texture2D>(w, h, std::move(pixels));
}

void GraphicsContext::Present() {
    if (_window->offscreen()) return;
    if (QualitySettings::vSyncCount != _appliedVSync) {
        // The unclamped value is remembered: a setting of 10 is applied once as 4, not again on
        // every frame.
        _appliedVSync = QualitySettings::vSyncCount;
        _window->SetSwapInterval(std::clamp(_appliedVSync, -1, 4));
    }
    ForeignHeapScope driver;
    _window->SwapBuffers();
}

}  // namespace engine
