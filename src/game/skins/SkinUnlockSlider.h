#pragma once
// SkinUnlockSlider: the percentage label of the level-progress ball unlock ("%75"); the
// screen's clips drive `value`.
#include "engine/core/Ref.h"
#include "engine/scene/Behaviour.h"

namespace engine {
class Text;
}

namespace com::quivo::game {

class SkinUnlockSlider : public engine::Behaviour {
public:
    int value = 0;
    engine::Ref<engine::Text> text;

    void OnEnable() override { Redraw(); }
    void Update() override { Redraw(); }

private:
    void Redraw();
};

}  // namespace com::quivo::game
