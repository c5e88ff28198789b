#pragma once
// Puts the interface into the frame loop: right after the input is polled, the pointer is
// routed to the canvases (so a button's click runs before any FixedUpdate or Update of the
// frame); right after the scene is drawn, the canvases are drawn over it. It wraps the
// runtime's input and render systems, so install it after those are set, and keep it alive
// while the runtime runs (its destructor puts the wrapped systems back):
//
//   engine::UiSystem ui;
//   ui.Install(runtime);
#include "engine/runtime/FrameSystems.h"
#include "engine/ui/UiRenderPass.h"

namespace engine {

class Runtime;

class UiSystem : public InputSystem, public RenderSystem {
public:
    UiSystem() = default;
    ~UiSystem() override;
    UiSystem(const UiSystem&) = delete;
    UiSystem& operator=(const UiSystem&) = delete;

    void Install(Runtime& runtime);
    void Uninstall();

    void Poll() override;
    void Render(Scene& scene) override;

    UiRenderPass& pass() { return _pass; }

private:
    Runtime* runtime = nullptr;
    InputSystem* innerInput = nullptr;
    RenderSystem* innerRender = nullptr;
    UiRenderPass _pass;
};

}  // namespace engine
