/*
 * Steps a value between 0 and 1 and reports it through onValueChanged. Each fixed step either
 * counts a pause, without an event, or moves the value in the current direction. Reaching an end
 * flips the direction and starts a pause, or disables the component.
 */
#include "game/ball/AutomaticSlider.h"

#include <algorithm>

#include "engine/reflect/TypeRegistry.h"
#include "engine/scene/GameObject.h"
#include "engine/time/Time.h"

namespace com::quivo::game {

CIRRUS_REFLECT(AutomaticSlider) {
    t.Field("restartReset", &AutomaticSlider::restartReset)
        .Field("duration", &AutomaticSlider::duration)
        .Field("autoReverse", &AutomaticSlider::autoReverse)
        .Field("smoothstep", &AutomaticSlider::smoothstep)
        .Field("onValueChanged", &AutomaticSlider::onValueChanged)
        .Field("value", &AutomaticSlider::value)
        .Field("waitTime", &AutomaticSlider::waitTime)
        .Field("waitTimer", &AutomaticSlider::waitTimer)
        .Method("Restart", &AutomaticSlider::Restart)
        .Method("AutoReverse", static_cast<void (AutomaticSlider::*)(bool)>(&AutomaticSlider::AutoReverse));
}

void AutomaticSlider::FixedUpdate() {
    const float dt = engine::Time::fixedDeltaTime();
    if (wait) {
        if (waitTimer > waitTime) {
            waitTimer = 0;
            wait = false;
        } else {
            waitTimer += dt;
        }
        return;
    }
    if (!_reversed) {
        value += dt / duration;
        if (value >= 1) {
            if (autoReverse) {
                // Overshoot is reflected, so 1.015 becomes 0.985. The max keeps the value in range
                // when one step is longer than the whole run.
                value = std::max(0.0f, 2 - value);
                _reversed = true;
                wait = true;
            } else {
                value = 1;
                // Disabling doesn't end this call, so listeners still get the final 1 below.
                enabled(false);
            }
        }
    } else {
        value -= dt / duration;
        if (value <= 0) {
            if (autoReverse) {
                value = std::min(1.0f, -value);
                _reversed = false;
                wait = true;
            } else {
                value = 0;
                enabled(false);
            }
        }
    }
    onValueChanged.Invoke(smoothstep ? SmoothedValue() : value);
}

void AutomaticSlider::Restart(bool force) {
    if (!restartReset && !force) return;
    // The pause returns to 1 s with half of it already counted, replacing a waitTime set
    // elsewhere. Listeners get 0 at once, and the value stays there until the component is enabled
    // again.
    value = 0;
    wait = true;
    waitTime = 1;
    waitTimer = 0.5f;
    onValueChanged.Invoke(0.0f);
    enabled(false);
}

}  // namespace com::quivo::game
