#pragma once
// The sound a prop or bomb plays when it wakes up or explodes, and the tap that goes with it.
#include "engine/scene/GameObject.h"

namespace com::quivo::game {

enum class ExplosionSoundType { None = 0, Bomb = 1, Box = 2, Coin = 3 };

// Plays the sound of `type` for an object at `source`: the sound manager's `explode` (volume
// up to 0.5), `collide_Box` (0.15) or `score` (0.5), scaled by how close the object is to the
// listener, and a vibration when it was heard at all (distance factor above 0.01). None plays
// nothing. Returns whether a sound was played.
bool PlayExplosionSound(ExplosionSoundType type, engine::GameObject* source);

}  // namespace com::quivo::game
