/*
 * Turns game events into short haptic taps: the current type is looked up as a length in
 * milliseconds and handed to the platform unless a switch or the cool-down holds it back. The
 * on/off state is read from the preferences on first use, cached, and written through on each
 * change. The cool-down is a flag that Vibrate raises and a routine lowers, so whatever stops that
 * routine must also deal with the flag.
 */
#include "game/presentation/VibrationManager.h"

#include <string>

#include "engine/core/Log.h"
#include "engine/platform/Haptics.h"
#include "engine/prefs/PlayerPrefs.h"
#include "engine/reflect/TypeRegistry.h"

namespace com::quivo::game {

namespace {
constexpr int kTapMilliseconds[] = {1, 2, 3, 4, 5, 6, 10, 20, 30, 40, 50};
constexpr float kCoolDown = 0.06f;
}  // namespace

// Type 9 gives 40 ms. The bound 10 is the table's last index and must change with the table.
int VibrationManager::TapLength(int type) { return type >= 0 && type <= 10 ? kTapMilliseconds[type] : -1; }

bool VibrationManager::isVibrationOff() {
    if (_isVibrationOff < 0) _isVibrationOff = engine::PlayerPrefs::GetInt(VIBRATION_KEY, 1);
    return _isVibrationOff == 0;
}

void VibrationManager::SetVibrationOn(bool isOn) {
    _isVibrationOff = isOn ? 1 : 0;
    engine::PlayerPrefs::SetInt(VIBRATION_KEY, _isVibrationOff);
}

// The "off" answer serves as the new "on" state, which flips the switch.
void VibrationManager::ToggleVibration() { SetVibrationOn(isVibrationOff()); }

void VibrationManager::Start() {
    isActive = true;
    // Keeps the state but writes it out, so an absent key becomes a stored 1.
    SetVibrationOn(!isVibrationOff());
}

void VibrationManager::Vibrate() {
    if (!isActive || isVibrationOff() || isWaiting) return;
    isWaiting = true;
    // Ending the previous routine first keeps an older cool-down from lowering the flag early.
    StopCoroutine(_Wait);
    _Wait = StartCoroutine(Wait(kCoolDown));
    int length = TapLength(vibrateType);
    if (length > 0) TapVibrateCustom(length);
}

void VibrationManager::TapVibrateCustom(int time) {
    // The cool-down is not tested here: Vibrate has already raised isWaiting, so a test would
    // silence its own tap.
    if (!isActive || isVibrationOff()) return;
    engine::Haptics::Vibrate(time, -1, false);
}

int VibrationManager::VibrateType(int type) {
    vibrateType = type > 10 ? 0 : type;
    return vibrateType;
}

void VibrationManager::VibrateNext() {
    vibrateType = vibrateType >= 10 ? 0 : vibrateType + 1;
    engine::Log::Info("vibrate: " + std::to_string(vibrateType));
}

int VibrationManager::VibrateTypeNext() {
    VibrateNext();
    return vibrateType;
}

engine::Routine VibrationManager::Wait(float time) {
    co_await engine::WaitForSeconds(time);
    isWaiting = false;
}

void VibrationManager::OnDisable() {
    // Deactivating the object stops the cool-down routine; clearing the flag keeps taps
    // working when the manager comes back. (Only disabling the component keeps it running.)
    if (!gameObject()->activeInHierarchy()) isWaiting = false;
}

CIRRUS_REFLECT(VibrationManager) {
    t.Field("isActive", &VibrationManager::isActive)
        .Field("vibrateType", &VibrationManager::vibrateType)
        .Method("Vibrate", &VibrationManager::Vibrate)
        .Method("ToggleVibration", &VibrationManager::ToggleVibration)
        .Method("SetVibrationOn", &VibrationManager::SetVibrationOn)
        .Method("TapVibrateCustom", &VibrationManager::TapVibrateCustom)
        .Method("VibrateNext", &VibrationManager::VibrateNext);
}

}  // namespace com::quivo::game
