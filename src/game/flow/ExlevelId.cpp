/*
 * Writes the next extra level's label on each enable, translating the extra-level counter into a
 * normal level number through exLevelIdList.
 */
#include "game/flow/ExlevelId.h"

#include <algorithm>
#include <string>

#include "engine/reflect/TypeRegistry.h"
#include "engine/ui/Text.h"
#include "game/flow/LevelManager.h"
#include "game/presentation/Localization.h"

namespace com::quivo::game {

CIRRUS_REFLECT(ExlevelId) { t.Field("text", &ExlevelId::text); }

void ExlevelId::OnEnable() {
    LevelManager* levels = LevelManager::Instance();
    engine::Text* label = text ? text.get() : GetComponent<engine::Text>();
    if (!levels || !label || levels->exLevelIdList.empty()) return;
    const int g = levels->levelExlevelManager()->getLevelId();
    // The counter is 1-based and the list 0-based. With three entries, counter 2 reads index 1,
    // and counter 7 stays on the last, index 2. The empty list was ruled out above, since clamp
    // needs an upper bound no lower than 0.
    const int k = std::clamp(g - 1, 0, static_cast<int>(levels->exLevelIdList.size()) - 1);
    label->text(Localization::Text("level_word") + " " +
                std::to_string(levels->exLevelIdList[static_cast<size_t>(k)]));
}

}  // namespace com::quivo::game
