/*
 * Turns a pointer click or a direct Press call into one onClick raise, dropped while the button is
 * inactive, disabled or not interactable.
 */
#include "engine/ui/Button.h"

#include "engine/reflect/TypeRegistry.h"
#include "engine/scene/GameObject.h"
#include "engine/ui/RaiseDetached.h"

namespace engine {

CIRRUS_REFLECT(Button) {
    t.Base<Selectable>().Field("onClick", &Button::onClick).Method("Press", &Button::Press);
}

void Button::OnPointerClick(const PointerEventData&) { Press(); }

void Button::Press() {
    if (!isActiveAndEnabled() || !IsInteractable()) return;
    RaiseDetached(onClick);
}

}  // namespace engine
