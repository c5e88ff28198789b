/*
 * Blends two recorded frames into the pose between them.
 */
#include "game/ghost/GhostFrame.h"

#include <algorithm>

#include "engine/core/Quaternion.h"
#include "engine/reflect/TypeRegistry.h"

namespace com::quivo::game {

CIRRUS_REFLECT(GhostFrame) {
    t.Field("position", &GhostFrame::position)
        .Field("rotation", &GhostFrame::rotation)
        .Field("trailFx", &GhostFrame::trailFx);
}

GhostFrame GhostFrame::Lerp(const GhostFrame& a, const GhostFrame& b, float t) {
    t = std::clamp(t, 0.0f, 1.0f);
    GhostFrame f;
    f.position = a.position + (b.position - a.position) * t;
    // Blended as quaternions because angles wrap: halfway between 350 and 10 degrees, averaging
    // the numbers would give 180.
    f.rotation = engine::Quaternion::Lerp(engine::Quaternion::Euler(a.rotation),
                                          engine::Quaternion::Euler(b.rotation), t)
                     .eulerAngles();
    // A flag cannot be blended, so the earlier frame's value holds for the whole step.
    f.trailFx = a.trailFx;
    return f;
}

}  // namespace com::quivo::game
