/*
 * Stateless steps meant to run in order: the factor from Gain goes into ScaleDelta, whose result
 * serves both Direction and Brakes.
 */
#include "game/ball/BallSteering.h"

namespace com::quivo::game {

using engine::Mathf;
using engine::Vector3;

float BallSteering::Gain(float range) { return range > 0.001f ? 2.0f / range : 0.0f; }

Vector3 BallSteering::ScaleDelta(Vector3 delta, float gain, bool forwardActive, float screenHeightOverWidth) {
    delta.x *= gain;
    delta.y = forwardActive ? gain * delta.y * screenHeightOverWidth : 0.0f;
    delta.x = Mathf::Clamp(delta.x, -1.0f, 1.0f);
    delta.y = Mathf::Clamp(delta.y, -1.0f, 1.0f);
    return delta;
}

Vector3 BallSteering::Direction(Vector3 scaledDelta, float speedRatio) {
    // At speedRatio 0.5 the divisors are 1.8 and 1.35, so a full input of 1 gives about 0.56
    // sideways and 0.74 forward.
    return {scaledDelta.x / Mathf::Lerp(2.5f, 1.1f, speedRatio), 0.0f,
            scaledDelta.y / Mathf::Lerp(1.5f, 1.2f, speedRatio)};
}

bool BallSteering::Brakes(float scaledDeltaY, bool onJumpZone, int groundContactCount) {
    return !onJumpZone && groundContactCount >= 1 && scaledDeltaY <= -0.3f;
}

}  // namespace com::quivo::game
