#pragma once
// WayPoint: a marker of a race course. The ghost race ranks racers by the way point they
// are heading for and their distance to it; `distance` is the authored distance along the
// course (increasing), `id` is renumbered when the race starts.
#include "engine/core/Vector.h"
#include "engine/scene/Behaviour.h"

namespace com::quivo::game {

class WayPoint : public engine::Behaviour {
public:
    int id = 0;
    float distance = 0.0f;

    engine::Vector3 position() const;
};

}  // namespace com::quivo::game
