#include "engine/ui/UiSystem.h"

#include "engine/platform/Input.h"
#include "engine/render/Camera.h"
#include "engine/render/Graphics.h"
#include "engine/runtime/Runtime.h"
#include "engine/time/Time.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/UiSprites.h"

namespace engine {

UiSystem::~UiSystem() { Uninstall(); }

void UiSystem::Install(Runtime& r) {
    if (runtime) Uninstall();
    UiSprites::Install();
    runtime = &r;
    r.SetInterfaceSystem(this);
}

void UiSystem::Uninstall() {
    if (!runtime) return;
    if (runtime->interfaceSystem() == this) runtime->SetInterfaceSystem(nullptr);
    EventSystem::current().Reset();
    runtime = nullptr;
}

void UiSystem::RouteEvents() {
    // Without an input system (headless runs fed by Input::Push) the frame's pointer state
    // is folded here, so scripted taps reach the interface.
    if (!runtime->inputSystem()) Input::BeginFrame();
    EventSystem::current().Process(Input::screenWidth(), Input::screenHeight(), Time::unscaledDeltaTime());
}

void UiSystem::Draw(Scene& scene) {
    if (Graphics::isNull()) return;  // headless: nothing to draw on
    const Camera* camera = Camera::main();
    Matrix4x4 world;
    if (camera) world = camera->projectionMatrix() * camera->worldToCameraMatrix();
    _pass.Render(Input::screenWidth(), Input::screenHeight(), camera ? &world : nullptr);
}

}  // namespace engine
