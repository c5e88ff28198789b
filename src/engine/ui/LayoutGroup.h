#pragma once
// Arranges the active children of an interface object, so screens need no hand-placed
// coordinates: a row or column (progress dots, a coin counter beside its icon) or a grid
// (nine skins to a page). Children keep their own sizes in rows and columns (a Text child
// may take its text's width instead) and take cellSize in grids; the block of children is
// placed in the padded rectangle by childAlignment. Runs in the canvas layout, before the
// children lay out their own children.
#include "engine/scene/Behaviour.h"
#include "engine/ui/TextLayout.h"

namespace engine {

class RectTransform;

struct RectOffset {
    float left = 0, right = 0, top = 0, bottom = 0;
};

class LayoutGroup : public Behaviour {
public:
    RectOffset padding;
    TextAnchor childAlignment = TextAnchor::MiddleCenter;
    float spacing = 0.0f;  // units between neighbours (grids: both ways)

    // Places the children (the canvas calls it every layout pass). One group per object.
    virtual void Arrange() = 0;

    void OnEnable() override;
    void OnDisable() override;
    void OnValidate() override;

protected:
    void MarkArrangementDirty();
    // Moves child to have its centre at (x, y) in this rectangle's local space.
    static void Place(RectTransform* child, Vector2 centre, Vector2 size, const Rect& parent);
};

class HorizontalLayoutGroup : public LayoutGroup {
public:
    bool fitTextWidth = false;  // Text children are as wide as their text
    void Arrange() override;
};

class VerticalLayoutGroup : public LayoutGroup {
public:
    void Arrange() override;
};

class GridLayoutGroup : public LayoutGroup {
public:
    Vector2 cellSize{100, 100};
    Vector2 gridSpacing{0, 0};
    int constraintCount = 3;  // columns; rows follow
    void Arrange() override;
};

}  // namespace engine
