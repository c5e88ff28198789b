#pragma once
// One move of an animated obstacle: an offset, a turn and a change of size over `duration`.
#include "engine/core/Vector.h"

namespace com::quivo::game {

struct Motion {
    engine::Vector3 position;        // offset, in the object's starting local rotation
    engine::Vector3 rotation;        // Euler degrees, in the object's own space
    engine::Vector3 scale{1, 1, 1};  // added to the local scale (zero keeps the size)
    bool linear = true;              // the key that starts this move has linear tangents
    float duration = 1.0f;           // seconds

    Motion Clone() const { return *this; }
};

}  // namespace com::quivo::game
