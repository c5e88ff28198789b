#include "game/skins/ButtonEnableDisable.h"

#include "engine/reflect/TypeRegistry.h"
#include "engine/scene/GameObject.h"
#include "engine/ui/Button.h"

namespace com::quivo::game {

CIRRUS_REFLECT(ButtonEnableDisable) {
    t.Method("Enable", &ButtonEnableDisable::Enable).Method("Disable", &ButtonEnableDisable::Disable);
}

void ButtonEnableDisable::SetInteractable(bool on) {
    // Children switched off on their own stay out; a hidden panel still gets the change.
    for (auto* button : gameObject()->GetComponentsInChildren<engine::Button>(true))
        if (button->gameObject()->activeSelf()) button->interactable(on);
}

bool ButtonEnableDisable::IsEnabled() const {
    auto* button = gameObject()->GetComponentInChildren<engine::Button>(true);
    return button && button->interactable();
}

}  // namespace com::quivo::game
