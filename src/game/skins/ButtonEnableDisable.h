#pragma once
// ButtonEnableDisable: switches a group of buttons (this object's and those of its active
// children) between pressable and not, as one.
#include "engine/scene/Behaviour.h"

namespace com::quivo::game {

class ButtonEnableDisable : public engine::Behaviour {
public:
    void Enable() { SetInteractable(true); }
    void Disable() { SetInteractable(false); }
    // Whether the first button of the group can be pressed (tests, screens).
    bool IsEnabled() const;

private:
    void SetInteractable(bool on);
};

}  // namespace com::quivo::game
