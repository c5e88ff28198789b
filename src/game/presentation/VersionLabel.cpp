/*
 * Joins the authored prefix and the application's version on each enable, and does nothing when
 * the object has no Text component.
 */
#include "game/presentation/VersionLabel.h"

#include "engine/platform/Application.h"
#include "engine/reflect/TypeRegistry.h"
#include "engine/scene/GameObject.h"
#include "engine/ui/Text.h"

namespace com::quivo::game {

CIRRUS_REFLECT(VersionLabel) { t.Field("prefix", &VersionLabel::prefix); }

void VersionLabel::OnEnable() {
    if (auto* text = gameObject()->GetComponent<engine::Text>())
        text->text(prefix + engine::Application::version());
}

}  // namespace com::quivo::game
