#include "game/flow/ExtraLevelButtonUI.h"

#include "engine/reflect/TypeRegistry.h"
#include "engine/ui/ScrollSnap.h"

namespace com::quivo::game {

CIRRUS_REFLECT(ExtraLevelButtonUI) {
    t.Field("scrollSnap", &ExtraLevelButtonUI::scrollSnap)
        .Field("playAdsButton", &ExtraLevelButtonUI::playAdsButton)
        .Field("playButton", &ExtraLevelButtonUI::playButton)
        .Field("backButton", &ExtraLevelButtonUI::backButton)
        .Field("spinner", &ExtraLevelButtonUI::spinner)
        .Field("currentPanel", &ExtraLevelButtonUI::currentPanel);
}

void ExtraLevelButtonUI::GoToPanelNow(int panelNumber, bool hideBack) {
    currentPanel = panelNumber;
    if (scrollSnap) scrollSnap->JumpToPanel(panelNumber);
    if (backButton) backButton->SetActive(!hideBack);
}

}  // namespace com::quivo::game
