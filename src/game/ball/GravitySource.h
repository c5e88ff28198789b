#pragma once
// One source of the game's gravity: the engine's global gravity times gravityMultiplayer,
// the same everywhere. It counts while the component is enabled. A level's usual single
// source of multiplier 1 gives the engine's gravity; −1 turns the world upside down.
#include "engine/core/Vector.h"
#include "engine/scene/Behaviour.h"

namespace com::quivo::game {

class GravitySource : public engine::Behaviour {
public:
    float gravityMultiplayer = 1.0f;  // authored

    virtual engine::Vector3 GetGravity(engine::Vector3 position);

    void OnEnable() override;
    void OnDisable() override;
};

}  // namespace com::quivo::game
