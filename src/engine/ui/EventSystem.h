#pragma once
// Routes the primary pointer (engine Input: touch or mouse) to the interface once per
// frame: finds the graphic hit (screen canvases from the top sortingOrder down, inside a
// canvas the reverse of the draw order; the first raycast target under the point wins, so
// a panel blocks everything drawn before it), sends the press to the nearest pressable
// object above that graphic, turns the press into a drag after dragThreshold pixels (the
// drag goes to the nearest draggable object, and the press no longer clicks), and clicks on
// release over the same object. It also advances the buttons' tint fades.
#include <vector>

#include "engine/core/Ref.h"
#include "engine/core/Vector.h"
#include "engine/ui/PointerHandler.h"

namespace engine {

class Component;
class GameObject;
class Graphic;

class EventSystem {
public:
    float dragThreshold = 10.0f;  // pixels

    // The one event system of the process (the interface's frame hook drives it).
    static EventSystem& current();

    // Lays out the canvases for this screen size, then handles this frame's pointer state.
    void Process(int screenWidth, int screenHeight, float unscaledDeltaTime);
    // Forgets any press in progress (scene change, tests).
    void Reset();

    // Topmost graphic that catches the pointer at this screen point, or null.
    static Graphic* Raycast(Vector2 screenPoint);
    // Every graphic under the point, topmost first (debugging, tests).
    static std::vector<Graphic*> RaycastAll(Vector2 screenPoint);
    // The last press landed on an interface graphic that catches it (so a drag that began
    // on a button is not a steering drag).
    bool IsPointerOverGameObject() const;
    // The object that received the current press, if any.
    GameObject* pressedObject() const;

private:
    static Component* FindHandler(GameObject* from, bool drag);
    static PointerHandler* AsHandler(Component* c);

    Ref<Component> pressTarget;
    Ref<Component> dragTarget;
    PointerEventData data;
    bool pressing = false;
    bool eligibleForClick = false;
    bool overUi = false;
};

}  // namespace engine
