/*
 * Keeps a text label in step with an integer by polling: the string is rebuilt on enable and on
 * each update, but written to the label only when it differs.
 */
#include "game/skins/SkinUnlockSlider.h"

#include <string>

#include "engine/reflect/TypeRegistry.h"
#include "engine/scene/GameObject.h"
#include "engine/ui/Text.h"
#include "game/skins/SkinRandomUI.h"

namespace com::quivo::game {

CIRRUS_REFLECT(SkinUnlockSlider) {
    t.Field("value", &SkinUnlockSlider::value).Field("text", &SkinUnlockSlider::text);
}
CIRRUS_REFLECT(SkinRandomUI) {}

void SkinUnlockSlider::Redraw() {
    if (!text) return;
    // The percent sign comes first.
    std::string shown = "%" + std::to_string(value);
    if (text->text() != shown) text->text(shown);
}

}  // namespace com::quivo::game
