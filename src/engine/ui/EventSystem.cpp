/*
 * Turns pointer input into press, drag and click calls on interface components. Process first
 * brings the layouts up to date, so hit tests see current rectangles. A press then picks a press
 * target and a drag target, movement past a threshold turns the press into a drag, and the release
 * decides whether it was a click. The targets are kept between calls, so one gesture stays with
 * the components it began on.
 */
#include "engine/ui/EventSystem.h"

#include "engine/platform/Input.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Transform.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Selectable.h"

namespace engine {

EventSystem& EventSystem::current() {
    static EventSystem system;
    return system;
}

// Goes through canvases and graphics in reverse draw order, so the front-most hit comes first.
// World canvases are skipped.
std::vector<Graphic*> EventSystem::RaycastAll(Vector2 p) {
    std::vector<Graphic*> hits;
    auto canvases = Canvas::ActiveCanvases();
    for (auto it = canvases.rbegin(); it != canvases.rend(); ++it) {
        Canvas* c = *it;
        if (c->renderMode != RenderMode::ScreenSpaceOverlay) continue;
        auto graphics = c->GraphicsInDrawOrder();
        for (auto g = graphics.rbegin(); g != graphics.rend(); ++g)
            if ((*g)->Raycast(p)) hits.push_back(*g);
    }
    return hits;
}

Graphic* EventSystem::Raycast(Vector2 p) {
    auto canvases = Canvas::ActiveCanvases();
    for (auto it = canvases.rbegin(); it != canvases.rend(); ++it) {
        Canvas* c = *it;
        if (c->renderMode != RenderMode::ScreenSpaceOverlay) continue;
        auto graphics = c->GraphicsInDrawOrder();
        for (auto g = graphics.rbegin(); g != graphics.rend(); ++g)
            if ((*g)->Raycast(p)) return *g;
    }
    return nullptr;
}

// Asked again before events are sent: a target disabled or made inactive since the press gives
// null and gets no further calls.
PointerHandler* EventSystem::AsHandler(Component* c) {
    if (!c || !c->isActiveAndEnabled()) return nullptr;
    return dynamic_cast<PointerHandler*>(c);
}

// Climbs from the hit object to the nearest ancestor that wants the event. Press and drag are
// searched separately, so a button inside a draggable view can take the press while the view takes
// the drag.
Component* EventSystem::FindHandler(GameObject* from, bool drag) {
    for (Transform* t = from ? from->transform() : nullptr; t; t = t->parent()) {
        for (const auto& c : t->gameObject()->components()) {
            PointerHandler* h = AsHandler(c.get());
            if (h && (drag ? h->WantsDrag() : h->WantsPress())) return c.get();
        }
    }
    return nullptr;
}

void EventSystem::Reset() {
    // Must come before the targets and data are cleared; the pressed control is released without a
    // click.
    if (auto* h = AsHandler(pressTarget.get())) h->OnPointerUp(data);
    pressTarget.Reset();
    dragTarget.Reset();
    pressing = false;
    eligibleForClick = false;
    data = {};
}

bool EventSystem::IsPointerOverGameObject() const { return overUi; }

GameObject* EventSystem::pressedObject() const {
    Component* c = pressTarget.get();
    return c ? c->gameObject() : nullptr;
}

void EventSystem::Process(int screenWidth, int screenHeight, float dt) {
    Canvas::UpdateAllLayouts(screenWidth, screenHeight);
    const Vector2 pos = Input::pointerPosition();
    // Only a press needs the hit test (the release tests again below): a finger held to
    // steer the ball costs no walk over the interface.
    Graphic* hit = Input::GetPointerDown() ? Raycast(pos) : nullptr;

    if (Input::GetPointerDown()) {
        // Set only on a press, so IsPointerOverGameObject keeps describing the latest press until
        // the next one.
        overUi = hit != nullptr;
        if (pressing) Reset();  // a press we never saw end
        GameObject* hitObject = hit ? hit->gameObject() : nullptr;
        pressing = true;
        eligibleForClick = true;
        data = {};
        data.position = data.pressPosition = pos;
        Component* press = FindHandler(hitObject, false);
        Component* drag = FindHandler(hitObject, true);
        pressTarget.Reset(press);
        dragTarget.Reset(drag);
        if (press) AsHandler(press)->OnPointerDown(data);
        // A control that both presses and drags (a slider) gets one OnPointerDown.
        if (drag && drag != press) AsHandler(drag)->OnPointerDown(data);
    }

    // The release frame is included, so movement that arrives together with the release still
    // counts and can even start a drag.
    if (pressing && (Input::GetPointer() || Input::GetPointerUp())) {
        data.delta = pos - data.position;
        data.position = pos;
        PointerHandler* drag = AsHandler(dragTarget.get());
        // Distance is measured from where the press began, so slow movement adds up: with a
        // threshold of 10, three moves of 4 in one direction start the drag on the third.
        if (!data.dragging && drag && (pos - data.pressPosition).magnitude() >= dragThreshold) {
            data.dragging = true;
            // The swipe belongs to the dragged view: the button under the finger does not click.
            if (dragTarget.get() != pressTarget.get()) {
                if (auto* press = AsHandler(pressTarget.get())) press->OnPointerUp(data);
                pressTarget.Reset();
            }
            // Applies also when one control takes both press and drag: once dragged, it does not
            // click.
            eligibleForClick = false;
            drag->OnBeginDrag(data);
        }
        if (data.dragging && drag && data.delta.sqrMagnitude() > 0) drag->OnDrag(data);
    }

    if (pressing && Input::GetPointerUp()) {
        PointerHandler* press = AsHandler(pressTarget.get());
        if (press) press->OnPointerUp(data);
        if (press && eligibleForClick) {
            // The press handler may have changed the screen; test the point again.
            hit = Raycast(pos);
            // Sliding off the control before release cancels the click. Handlers are compared
            // rather than graphics, so releasing over another child of the same button still
            // counts.
            if (FindHandler(hit ? hit->gameObject() : nullptr, false) == pressTarget.get())
                press->OnPointerClick(data);
        }
        if (data.dragging)
            if (auto* drag = AsHandler(dragTarget.get())) drag->OnEndDrag(data);
        // A drag-only target got OnPointerDown at the press, so it needs a matching OnPointerUp
        // when no drag began; after a drag, OnEndDrag closes it instead.
        if (auto* drag = AsHandler(dragTarget.get());
            drag && dragTarget.get() != pressTarget.get() && !data.dragging)
            drag->OnPointerUp(data);
        pressTarget.Reset();
        dragTarget.Reset();
        pressing = false;
        data.dragging = false;
    }

    // Runs on every call, after the handlers, so tints follow the state this frame's events left.
    for (Selectable* s : Selectable::enabledSelectables()) s->UpdateTint(dt);
}

}  // namespace engine
