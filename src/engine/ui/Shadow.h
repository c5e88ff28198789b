#pragma once
// A drop shadow (or, with Outline, a ring of four) under the graphic on the same object:
// its quads drawn again first, moved by effectDistance (canvas units) in effectColor, whose
// alpha is multiplied by the graphic's own. Keeps white counters readable over a bright sky.
#include "engine/core/Color.h"
#include "engine/core/Vector.h"
#include "engine/scene/Behaviour.h"

namespace engine {

struct UiMesh;

class Shadow : public Behaviour {
public:
    Color effectColor{0, 0, 0, 0.5f};
    Vector2 effectDistance{2, -2};

    // Adds the effect's quads in front of mesh's own (drawn first, so underneath).
    virtual void Modify(UiMesh& mesh) const;
};

// The shadow in four directions (±x, ±y): an outline around text.
class Outline : public Shadow {
public:
    void Modify(UiMesh& mesh) const override;
};

}  // namespace engine
