#pragma once
// ExlevelId: the label of the next extra level on the chooser's extra-level page, "Level 8"
// in the player's language, with the number of the normal level it replays. Redrawn each
// time it is shown.
#include "engine/core/Ref.h"
#include "engine/scene/Behaviour.h"

namespace engine {
class Text;
}

namespace com::quivo::game {

class ExlevelId : public engine::Behaviour {
public:
    engine::Ref<engine::Text> text;

    void OnEnable() override;
};

}  // namespace com::quivo::game
