#pragma once
// Puts the interface into the frame loop's interface slots: right after the input is polled,
// the pointer is routed to the canvases (so a button's click runs before any FixedUpdate or
// Update of the frame); right after the scene is drawn, the canvases are drawn over it. Keep
// it alive while the runtime runs (its destructor empties the slot):
//
//   engine::UiSystem ui;
//   ui.Install(runtime);
#include "engine/runtime/FrameSystems.h"
#include "engine/ui/UiRenderPass.h"

namespace engine {

class Runtime;

class UiSystem : public InterfaceSystem {
public:
    UiSystem() = default;
    ~UiSystem() override;
    UiSystem(const UiSystem&) = delete;
    UiSystem& operator=(const UiSystem&) = delete;

    void Install(Runtime& runtime);
    void Uninstall();

    void RouteEvents() override;
    void Draw(Scene& scene) override;

    UiRenderPass& pass() { return _pass; }

private:
    Runtime* runtime = nullptr;
    UiRenderPass _pass;
};

}  // namespace engine
