/*
 * Awake records the body's position, and Interpolate offsets from that fixed start, so repeated
 * calls never add up and t = 0 puts it back; without a body both do nothing.
 */
#include "game/ball/PositionInterpolator.h"

#include "engine/physics/Rigidbody.h"
#include "engine/reflect/TypeRegistry.h"
#include "engine/scene/GameObject.h"

namespace com::quivo::game {

CIRRUS_REFLECT(PositionInterpolator) {
    t.Field("body", &PositionInterpolator::body)
        .Field("to", &PositionInterpolator::to)
        .Method("Interpolate", &PositionInterpolator::Interpolate);
}

void PositionInterpolator::Awake() {
    if (body) from = body->position();
}

void PositionInterpolator::Interpolate(float t) {
    if (body) body->MovePosition(from + to * t);
}

}  // namespace com::quivo::game
