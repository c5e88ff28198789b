/*
 * Keeps the chooser's play and advert buttons in step with its paged row. currentPanel is the
 * panel of the unlocked type and ShownPanel the one in view; ButtonStatus compares the two every
 * frame, so scrolling alone swaps the buttons. Types count from 1 and panels from 0, which is why
 * unlocking converts between them.
 */
#include "game/flow/ExtraLevelButtonUI.h"

#include "engine/reflect/TypeRegistry.h"
#include "engine/ui/ScrollSnap.h"
#include "game/flow/ExtraLevelSpinner.h"
#include "game/flow/LevelManager.h"

namespace com::quivo::game {

// The casts choose between the two UnlockLevelType overloads, whose bare name would be ambiguous
// here.
CIRRUS_REFLECT(ExtraLevelButtonUI) {
    t.Field("scrollSnap", &ExtraLevelButtonUI::scrollSnap)
        .Field("spinnerList", &ExtraLevelButtonUI::spinnerList)
        .Field("playAdsButton", &ExtraLevelButtonUI::playAdsButton)
        .Field("playButton", &ExtraLevelButtonUI::playButton)
        .Field("backButton", &ExtraLevelButtonUI::backButton)
        .Field("spinner", &ExtraLevelButtonUI::spinner)
        .Field("currentPanel", &ExtraLevelButtonUI::currentPanel)
        .Method("UnlockLevelType",
                static_cast<void (ExtraLevelButtonUI::*)(int)>(&ExtraLevelButtonUI::UnlockLevelType))
        // The bindings take one method per name: the argument-free form has its own.
        .Method("UnlockLevelTypeShown",
                static_cast<void (ExtraLevelButtonUI::*)()>(&ExtraLevelButtonUI::UnlockLevelType))
        .Method("ButtonStatus", &ExtraLevelButtonUI::ButtonStatus)
        .Method("Spin", &ExtraLevelButtonUI::Spin);
}

void ExtraLevelButtonUI::GoToPanelNow(int panelNumber, bool hideBack) {
    currentPanel = panelNumber;
    if (scrollSnap) {
        scrollSnap->startingPanel = panelNumber;  // where the row starts if it has not yet
        scrollSnap->JumpToPanel(panelNumber);
    }
    if (backButton) backButton->SetActive(!hideBack);
    ButtonStatus();
}

// Without a row the unlocked panel counts as the one shown, so ButtonStatus then offers play and
// not the advert.
int ExtraLevelButtonUI::ShownPanel() const { return scrollSnap ? scrollSnap->NearestPanel() : currentPanel; }

void ExtraLevelButtonUI::UnlockLevelType(int levelType) {
    // Type 3 sits on panel 2. This is set even without a LevelManager, in which case the choice is
    // not passed on.
    currentPanel = levelType - 1;
    if (LevelManager* levels = LevelManager::Instance()) {
        levels->SetCardExtraLevelType(levelType);
        levels->UpdateLevelInfoDots();
    }
    ButtonStatus();
}

void ExtraLevelButtonUI::UnlockLevelType() {
    currentPanel = ShownPanel();
    // Adding 1 turns the panel into its type; the overload subtracts it again and arrives at the
    // same currentPanel.
    UnlockLevelType(currentPanel + 1);
}

void ExtraLevelButtonUI::ButtonStatus() {
    // The two buttons are handled as a pair: if either is missing, neither is touched.
    if (!playButton || !playAdsButton) return;
    // While the row spins, neither: the player waits for where it stops.
    const bool spinning = spinnerList && spinnerList->spin;
    const bool unlocked = ShownPanel() == currentPanel;
    playButton->SetActive(!spinning && unlocked);
    playAdsButton->SetActive(!spinning && !unlocked);
}

void ExtraLevelButtonUI::Spin() {
    if (spinnerList) spinnerList->StartSpin(this);
    if (backButton) backButton->SetActive(true);
}

// Polled because the row can be scrolled or stop spinning without calling this class.
void ExtraLevelButtonUI::Update() { ButtonStatus(); }

}  // namespace com::quivo::game
