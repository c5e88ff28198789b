#pragma once
// Short haptic taps through the platform's haptics, with a persistent on/off switch
// ("VIBRATION": 1 on, 0 off, absent = on) and a 0.06 s cool-down so a burst of events
// gives one tap.
#include "engine/time/Routine.h"
#include "game/foundation/SceneSingleton.h"

namespace com::quivo::game {

class VibrationManager : public SceneSingleton<VibrationManager> {
public:
    static constexpr const char* VIBRATION_KEY = "VIBRATION";

    bool isActive = true;    // vibration allowed at all
    bool isWaiting = false;  // a tap happened less than 0.06 s ago
    int vibrateType = 9;     // index into the tap lengths, 0 … 10

    // Tap length in milliseconds for a vibrateType, or −1 outside 0 … 10.
    static int TapLength(int type);

    bool isVibrationOff();
    void SetVibrationOn(bool isOn);
    void ToggleVibration();

    // One tap of the current type, unless inactive, switched off or cooling down.
    void Vibrate();
    // A tap of `time` milliseconds at the device's default strength.
    void TapVibrateCustom(int time);
    // Sets the type (0 when above 10) and returns it.
    int VibrateType(int vibrateType);
    // Next type, wrapping from 10 to 0; logs "vibrate: " and the new type.
    void VibrateNext();
    int VibrateTypeNext();
    // The cool-down: clears isWaiting after `time` seconds of game time.
    engine::Routine Wait(float time);

    void Start() override;
    void OnDisable() override;

private:
    int _isVibrationOff = -1;  // cached "VIBRATION" value (1 on, 0 off); −1 = not read yet
    engine::Coroutine _Wait;
};

}  // namespace com::quivo::game
