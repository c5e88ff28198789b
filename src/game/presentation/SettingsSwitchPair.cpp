/*
 * Asks the sound or vibration manager for the switch state whenever the pair is enabled or Refresh
 * is called, and keeps no copy, so a change made while the pair is visible shows only after
 * another Refresh.
 */
#include "game/presentation/SettingsSwitchPair.h"

#include "engine/reflect/TypeRegistry.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Transform.h"
#include "game/presentation/SoundManager.h"
#include "game/presentation/VibrationManager.h"

namespace com::quivo::game {

bool SettingsSwitchPair::IsOn() const {
    switch (setting) {
        case Music:
            if (SoundManager* sound = SoundManager::Instance()) return !sound->isMusicOff();
            return true;
        case Sound:
            if (SoundManager* sound = SoundManager::Instance()) return !sound->isSoundOff();
            return true;
        case Vibration:
            if (VibrationManager* vibration = VibrationManager::Instance())
                return !vibration->isVibrationOff();
            return true;
        // The setting is a plain int filled from authored data, so a value outside the enum is
        // possible and shows as on.
        default:
            return true;
    }
}

void SettingsSwitchPair::Refresh() {
    const bool on = IsOn();
    // A child that is not found is skipped, and the other one is still updated.
    if (engine::Transform* t = transform()->Find("On")) t->gameObject()->SetActive(on);
    if (engine::Transform* t = transform()->Find("Off")) t->gameObject()->SetActive(!on);
}

void SettingsSwitchPair::OnEnable() { Refresh(); }

CIRRUS_REFLECT(SettingsSwitchPair) {
    t.Field("setting", &SettingsSwitchPair::setting).Method("Refresh", &SettingsSwitchPair::Refresh);
}

}  // namespace com::quivo::game
