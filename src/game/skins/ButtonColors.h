#pragma once
// ButtonColors: a button that shows its disabled state by its image's colour instead of the
// button's own tinting. The colour the image has when the component is enabled is its
// enabled colour.
#include "engine/core/Color.h"
#include "engine/scene/Behaviour.h"

namespace com::quivo::game {

class ButtonColors : public engine::Behaviour {
public:
    engine::Color enableColor = engine::Color::white();
    engine::Color disableColor = engine::Color::white();  // authored

    void Enable();
    void Disable();

    void OnEnable() override;
};

}  // namespace com::quivo::game
