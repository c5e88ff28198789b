#pragma once
// A 0-to-1 driver value for authored events (a door that opens, a block that slides along
// PositionInterpolator): after a short pause it runs to 1 in `duration` seconds, then stops,
// or with `autoReverse` pauses and runs back, for ever.
#include "engine/runtime/AuthoredEvent.h"
#include "engine/scene/Behaviour.h"

namespace com::quivo::game {

class AutomaticSlider : public engine::Behaviour {
public:
    bool restartReset = false;  // Restart without force resets it
    float duration = 1.0f;      // seconds from 0 to 1
    bool autoReverse = false;   // bounce at each end instead of stopping
    bool smoothstep = false;    // report 3v² − 2v³ instead of v
    engine::AuthoredEvent<float> onValueChanged;
    float value = 0.0f;
    bool _reversed = false;
    bool wait = true;        // pausing
    float waitTime = 1.0f;   // pause length, s
    float waitTimer = 0.5f;  // paused so far: the first pause is about half as long

    bool Reversed() const { return _reversed; }
    void Reversed(bool v) { _reversed = v; }
    bool AutoReverse() const { return autoReverse; }
    void AutoReverse(bool v) { autoReverse = v; }
    float SmoothedValue() const { return value * value * (3 - 2 * value); }

    void Restart(bool force);
    void FixedUpdate() override;
};

}  // namespace com::quivo::game
