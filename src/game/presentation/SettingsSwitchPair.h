#pragma once
// One on/off pair of a settings switch (music, sound or vibration) on a screen: the object's
// children "On" and "Off" are buttons, one shown at a time. Each time the pair is enabled
// (its screen opens) it shows the button of the stored setting, so a second copy of the
// switches (the pause menu's) agrees with the settings panel whichever one was tapped.
// The buttons themselves toggle the setting and swap the pair (their authored clicks).
#include "engine/scene/Behaviour.h"

namespace com::quivo::game {

class SettingsSwitchPair : public engine::Behaviour {
public:
    enum Setting { Music = 0, Sound = 1, Vibration = 2 };
    int setting = Music;  // which stored switch the pair shows

    // True when the setting is on (no manager in the scene counts as on).
    bool IsOn() const;
    // Shows "On" or "Off" by the stored setting.
    void Refresh();

    void OnEnable() override;
};

}  // namespace com::quivo::game
