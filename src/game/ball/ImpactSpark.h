#pragma once
// The spark the ball throws where it hits something hard: a copy of the ball's spark
// template that bursts when switched on and goes away after `lifetime` seconds.
#include "engine/scene/Behaviour.h"

namespace com::quivo::game {

class ImpactSpark : public engine::Behaviour {
public:
    float lifetime = 0.6f;  // seconds the copy lives
    int burst = 14;         // particles thrown at once

    void OnEnable() override;
};

}  // namespace com::quivo::game
