/*
 * Assembles the parts of a run in dependency order and steps them one frame at a time. Open makes
 * the surface, then the runtime, then plugs the input, frame tasks, renderer and interface into
 * it. The runtime gets plain pointers to the input and the renderer while the host keeps owning
 * them, and a part the settings leave out stays null.
 */
#include "app/RunHost.h"

#include "engine/core/StartupTimeline.h"
#include "engine/host/FrameTasks.h"
#include "engine/platform/Input.h"
#include "engine/render/GraphicsContext.h"
#include "engine/render/SceneRenderer.h"
#include "engine/ui/UiSystem.h"

namespace cirrus {

std::unique_ptr<RunHost> RunHost::Open(const RunSettings& settings, std::string& error) {
    // The constructor is private, so make_unique cannot reach it.
    std::unique_ptr<RunHost> host(new RunHost(settings));
    if (settings.surface != RunSurface::Headless) {
        engine::WindowSettings window;
        window.width = settings.width;
        window.height = settings.height;
        window.offscreen = settings.surface == RunSurface::Offscreen;
        host->_graphics = engine::GraphicsContext::Open(window, &error, settings.programCacheFolder);
        if (!host->_graphics) return nullptr;
        host->_graphics->SyncScreenSize();
    } else if (settings.width > 0 && settings.height > 0) {
        engine::Input::SetScreenSize(settings.width, settings.height);
    }
    host->_runtime = std::make_unique<engine::Runtime>();
    host->_runtime->frameTime(settings.frameTime);
    if (settings.input) {
        // Headless, the input gets a null graphics pointer.
        host->_input = std::make_unique<AppInput>(host->_graphics.get());
        host->_runtime->SetInputSystem(host->_input.get());
    }
    if (settings.frameTasks) engine::InstallEngineFrameTasks(*host->_runtime);
    // Decided by the context, not the surface setting, so an offscreen run gets a renderer too.
    if (host->_graphics) {
        host->_renderer = std::make_unique<engine::SceneRenderer>();
        host->_runtime->SetRenderSystem(host->_renderer.get());
    }
    if (settings.interface) {
        host->_ui = std::make_unique<engine::UiSystem>();
        host->_ui->Install(*host->_runtime);
    }
    engine::StartupTimeline::Mark("runtime");
    return host;
}

RunHost::RunHost(const RunSettings& settings) : _settings(settings) {}

// Members end in reverse order: the interface, renderer and input before the runtime, the GL
// context last.
RunHost::~RunHost() = default;

void RunHost::Frame() {
    _runtime->Frame();
    engine::StartupTimeline::Mark("frame");
    // An offscreen run has a context as well, but its frame is not presented; the "present" mark
    // is made either way.
    if (_graphics && _settings.surface == RunSurface::Window) _graphics->Present();
    engine::StartupTimeline::Mark("present");
}

}  // namespace cirrus
