#include "game/presentation/CanvasOrientationMatch.h"

#include "engine/platform/Input.h"
#include "engine/reflect/TypeRegistry.h"
#include "engine/scene/GameObject.h"
#include "engine/ui/Canvas.h"

namespace com::quivo::game {

CIRRUS_REFLECT(CanvasOrientationMatch) {
    t.Field("tallMatch", &CanvasOrientationMatch::tallMatch);
    t.Field("wideMatch", &CanvasOrientationMatch::wideMatch);
}

float CanvasOrientationMatch::MatchFor(engine::Vector2 screen, engine::Vector2 reference, float tallMatch,
                                       float wideMatch) {
    if (screen.x <= 0 || screen.y <= 0 || reference.x <= 0 || reference.y <= 0) return tallMatch;
    // Compare width ÷ height by cross-multiplying (no division). At exactly the reference
    // shape every match gives the same scale, so the switch has no jump.
    return screen.x * reference.y > reference.x * screen.y ? wideMatch : tallMatch;
}

void CanvasOrientationMatch::OnEnable() { Apply(); }

void CanvasOrientationMatch::Update() { Apply(); }

void CanvasOrientationMatch::Apply() {
    auto* canvas = gameObject()->GetComponent<engine::Canvas>();
    if (!canvas) return;
    const engine::Vector2 screen{static_cast<float>(engine::Input::screenWidth()),
                                 static_cast<float>(engine::Input::screenHeight())};
    canvas->matchWidthOrHeight = MatchFor(screen, canvas->referenceResolution, tallMatch, wideMatch);
}

}  // namespace com::quivo::game
