#pragma once
// The finger-to-steering arithmetic of the ball's input driver. One fixed step's finger
// motion, in viewport units (0..1 across the screen), becomes the steering input that the
// motion model turns into acceleration. Plain values only; MovingBall reads the pointer, the
// camera and the body and hands the numbers in.
#include "engine/core/Vector.h"

namespace com::quivo::game {

struct BallSteering {
    // Full steering input is reached at half of `range` (viewport units per step), so the
    // gain is 2 / range. A range of 0.001 or less switches steering off instead of dividing
    // by (almost) zero.
    static float Gain(float range);

    // Scales one step's finger motion: x by the gain; y by the gain and the screen's
    // height / width (so a forward drag covers the same pixels as a sideways one), or 0 when
    // forward steering is blocked (camera break, or in the air without wind). Both are
    // clamped to [-1, 1]; z is kept.
    static engine::Vector3 ScaleDelta(engine::Vector3 delta, float gain, bool forwardActive,
                                      float screenHeightOverWidth);

    // Steering input from the scaled motion: sideways divided by 2.5 at rest down to 1.1 at
    // full speed, forward by 1.5 down to 1.2 (speedRatio = |velocity| / maxSpeed, clamped to
    // [0, 1] by the interpolation). y is always 0.
    static engine::Vector3 Direction(engine::Vector3 scaledDelta, float speedRatio);

    // A fast downward drag (scaled y at or below -0.3) brakes the ball, but only when it
    // touches ground outside a jump zone.
    static bool Brakes(float scaledDeltaY, bool onJumpZone, int groundContactCount);
};

}  // namespace com::quivo::game
