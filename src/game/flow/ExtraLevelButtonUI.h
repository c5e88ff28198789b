#pragma once
// The extra-level chooser opened from the start menu after a normal level that carries an
// offer: a paged row with one panel per extra type (panel t - 1 for type t, BONUS …
// EX_LEVEL), a play button, an advert button that unlocks the shown type, and a back
// button. This holds what the menu router needs: jumping to the offered panel.
//
// Lifetime: a scene component on the chooser screen.
#include "engine/scene/Behaviour.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Ref.h"

namespace engine {
class ScrollSnap;
}

namespace com::quivo::game {

class ExtraLevelButtonUI : public engine::Behaviour {
public:
    engine::Ref<engine::ScrollSnap> scrollSnap;  // six panels
    engine::Ref<engine::GameObject> playAdsButton, playButton, backButton;
    bool spinner = false;  // authored; not read
    int currentPanel = 0;  // panel of the type unlocked for the upcoming level

    // Shows `panelNumber` at once (no scrolling); the back button is shown exactly when
    // `hideBack` is false.
    void GoToPanelNow(int panelNumber, bool hideBack);
};

}  // namespace com::quivo::game
