/*
 * Switches a button between enabled and disabled through its image colour and its interactable
 * flag together. OnEnable() prepares both components, and a missing image or button is simply
 * skipped.
 */
#include "game/skins/ButtonColors.h"

#include "engine/reflect/TypeRegistry.h"
#include "engine/scene/GameObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"

namespace com::quivo::game {

CIRRUS_REFLECT(ButtonColors) {
    t.Field("enableColor", &ButtonColors::enableColor)
        .Field("disableColor", &ButtonColors::disableColor)
        .Method("Enable", &ButtonColors::Enable)
        .Method("Disable", &ButtonColors::Disable);
}

void ButtonColors::OnEnable() {
    // With an image present this replaces any authored enableColor.
    if (auto* image = GetComponent<engine::Image>()) enableColor = image->color;
    // The button's own transition would also tint the image and compete with the colours set here.
    if (auto* button = GetComponent<engine::Button>()) button->transition = engine::Transition::None;
}

void ButtonColors::Enable() {
    if (auto* image = GetComponent<engine::Image>()) image->color = enableColor;
    if (auto* button = GetComponent<engine::Button>()) button->interactable(true);
}

void ButtonColors::Disable() {
    if (auto* image = GetComponent<engine::Image>()) image->color = disableColor;
    if (auto* button = GetComponent<engine::Button>()) button->interactable(false);
}

}  // namespace com::quivo::game
