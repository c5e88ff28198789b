#pragma once
// The extra-level chooser opened from the start menu after a normal level that carries an
// offer: a paged row with one panel per extra type (panel t - 1 for type t, BONUS …
// EX_LEVEL), a play button for the unlocked type, an advert button that unlocks the type
// shown, a spin button that spins the row to win another type, and a back button.
//
// Lifetime: a scene component on the chooser screen.
#include "engine/core/Ref.h"
#include "engine/scene/Behaviour.h"
#include "engine/scene/GameObject.h"

namespace engine {
class ScrollSnap;
}

namespace com::quivo::game {

class ExtraLevelSpinner;

class ExtraLevelButtonUI : public engine::Behaviour {
public:
    engine::Ref<engine::ScrollSnap> scrollSnap;  // six panels
    engine::Ref<ExtraLevelSpinner> spinnerList;  // the spin state of that row
    engine::Ref<engine::GameObject> playAdsButton, playButton, backButton;
    bool spinner = false;  // authored; not read
    int currentPanel = 0;  // panel of the type unlocked for the upcoming level

    // Shows `panelNumber` at once (no scrolling); the back button is shown exactly when
    // `hideBack` is false.
    void GoToPanelNow(int panelNumber, bool hideBack);
    // Unlocks type `levelType` for the upcoming normal level (stored with the offer) and
    // redraws the dots and the buttons.
    void UnlockLevelType(int levelType);
    // The reward of the advert button: unlocks the type the row shows.
    void UnlockLevelType();
    // Play when the row shows the unlocked type, the advert button otherwise.
    void ButtonStatus();
    // Spins the row to another type (see ExtraLevelSpinner) and shows the back button.
    void Spin();
    // The panel the row shows now.
    int ShownPanel() const;

    void Update() override;
};

}  // namespace com::quivo::game
