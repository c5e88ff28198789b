#pragma once
// GhostFrame: one snapshot of a ball in a recorded run (runs take one every 1/20 s).
#include "engine/core/Vector.h"

namespace com::quivo::game {

struct GhostFrame {
    engine::Vector3 position;  // world position
    engine::Vector3 rotation;  // orientation as Euler angles, degrees (z, then x, then y)
    bool trailFx = false;      // the trail was on: the ball was rolling on track

    // Position lerped and rotation nlerped (through quaternions) with t clamped to [0, 1];
    // the trail flag is a's.
    static GhostFrame Lerp(const GhostFrame& a, const GhostFrame& b, float t);
};

}  // namespace com::quivo::game
