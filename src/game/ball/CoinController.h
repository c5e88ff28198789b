#pragma once
// A coin that pops in, bounces and spins until the player's ball takes it (one coin to the
// wallet, the coin sound, a swell and shrink) or something tagged "DeathPlane" removes it.
// GoUp sends it up out of sight and parks it under the coin wallet's object.
#include "engine/scene/Behaviour.h"
#include "engine/time/Routine.h"

namespace com::quivo::game {

class CoinController : public engine::Behaviour {
public:
    bool stop = false;  // ends the bounce

    void Start() override;
    void OnTriggerEnter(engine::Collider* other) override;
    void GoUp();

private:
    engine::Routine ScaleUp();
    engine::Routine Rotate();
    engine::Routine Bounce();
    engine::Routine Up();
    engine::Routine ScaleDownThenDestroy();
    bool collected = false;  // a second touch while it shrinks pays nothing
};

}  // namespace com::quivo::game
