#pragma once
// CanvasOrientationMatch: picks the screen canvas's width/height match by the screen's shape, so
// screens laid out for a portrait phone keep their size in a landscape window. On a screen
// as narrow as the canvas reference (1080×1920) or narrower the canvas uses tallMatch (the
// authored 0.5); on a wider one it matches the height (wideMatch 1), so the full reference
// height fits and the extra width opens up at the sides. Sits beside the root Canvas; set
// on enable and every frame before the interface is laid out.
#include "engine/core/Vector.h"
#include "engine/scene/Behaviour.h"

namespace com::quivo::game {

class CanvasOrientationMatch : public engine::Behaviour {
public:
    float tallMatch = 0.5f;  // 0 width … 1 height, screens no wider than the reference
    float wideMatch = 1.0f;  // screens wider than the reference

    // The match for a screen of this size (pixels) against this reference resolution.
    static float MatchFor(engine::Vector2 screen, engine::Vector2 reference, float tallMatch,
                          float wideMatch);

    void OnEnable() override;
    void Update() override;

private:
    void Apply();
};

}  // namespace com::quivo::game
