#pragma once
// Moves a body along a straight offset: Interpolate(t) puts it at its starting position plus
// `to` × t (t not clamped), usually driven by an AutomaticSlider's value event.
#include "engine/core/Ref.h"
#include "engine/core/Vector.h"
#include "engine/scene/Behaviour.h"

namespace engine {
class Rigidbody;
}

namespace com::quivo::game {

class PositionInterpolator : public engine::Behaviour {
public:
    engine::Ref<engine::Rigidbody> body;
    engine::Vector3 from;  // the body's world position at creation
    engine::Vector3 to;    // offset at t = 1

    void Interpolate(float t);
    void Awake() override;
};

}  // namespace com::quivo::game
