/*
 * Connects a cell's button to the grid that owns it. Init stores the owner and wires the tap; the
 * tap then goes through owner() to the grid, which decides what it means.
 */
#include "game/skins/SkinButtonUI.h"

#include "engine/reflect/TypeRegistry.h"
#include "engine/scene/GameObject.h"
#include "engine/ui/Button.h"
#include "game/skins/SkinButtonContollerUI.h"
#include "game/skins/SkinTrailButtonContollerUI.h"

namespace com::quivo::game {

CIRRUS_REFLECT(SkinButtonUI) {
    t.Field("id", &SkinButtonUI::id)
        .Field("button", &SkinButtonUI::button)
        .Field("selectImg", &SkinButtonUI::selectImg)
        .Field("skins", &SkinButtonUI::skins)
        .Field("lockImg", &SkinButtonUI::lockImg)
        .Method("ClickButton", &SkinButtonUI::ClickButton);
}

void SkinButtonUI::Init(SkinButtonContollerUI* ballPanel, SkinTrailButtonContollerUI* trailPanel) {
    skinButtonContollerUI = ballPanel;
    skinTrailButtonContollerUI = trailPanel;
    if (!button) button = GetComponent<engine::Button>();
    if (!button) return;
    // Both lists are emptied first, so a repeated Init still leaves one listener and a tap reaches
    // the grid once.
    button->onClick.bindings.clear();
    button->onClick.RemoveAllListeners();
    button->onClick.AddListener([this] { ClickButton(); });
}

SkinGridUI* SkinButtonUI::owner() const {
    if (skinButtonContollerUI) return skinButtonContollerUI.get();
    return skinTrailButtonContollerUI.get();
}

void SkinButtonUI::ClickButton() {
    if (SkinGridUI* grid = owner()) grid->ClickButton(this);
}

// A cell without a lock image counts as unlocked, which keeps it out of the random draw.
bool SkinButtonUI::locked() const { return lockImg && lockImg->activeSelf(); }

}  // namespace com::quivo::game
