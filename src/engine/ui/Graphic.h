#pragma once
// Base of everything the interface draws (images, raw images, texts). A graphic fills its
// RectTransform's rectangle; its colour is multiplied by a tint (set by buttons for their
// pressed and disabled looks) and by the alpha of the canvas groups above it. With
// raycastTarget on it catches pointer hits inside its rectangle, so an invisible full-screen
// image is a panel that blocks input to everything drawn before it.
#include <optional>

#include "engine/core/Color.h"
#include "engine/core/Rect.h"
#include "engine/scene/Behaviour.h"
#include "engine/ui/UiMesh.h"

namespace engine {

class Canvas;
class RectTransform;

class Graphic : public Behaviour {
public:
    Color color{1, 1, 1, 1};
    bool raycastTarget = true;

    Color tint() const { return _tint; }
    void tint(Color c) { _tint = c; }
    // color × tint, alpha × the canvas groups' alpha.
    Color drawColor() const;

    RectTransform* rectTransform() const;
    Canvas* canvas() const;

    // Fills mesh with this graphic's quads in local space.
    virtual void Populate(UiMesh& mesh) = 0;
    // True when a pointer at this screen point hits the graphic (rectangle, masks, groups).
    virtual bool Raycast(Vector2 screenPoint) const;

    // Screen-pixel clip rectangle of the RectMask2Ds above (none when unmasked).
    std::optional<Rect> ClipRect() const;
    // Every canvas group above lets the pointer reach this graphic.
    bool BlocksRaycastsThroughGroups() const;
    // Every canvas group above is interactable.
    static bool GroupsAllowInteraction(const Component* c);

private:
    Color _tint{1, 1, 1, 1};
};

}  // namespace engine
