#pragma once
// A bomb on the track: told to explode (at once or after a delay, usually from a zone or
// animation event), it wakes every prop within bombRadius and blows it away, and sets off
// every other bomb in reach after a zero-second wait, so a chain goes off bomb by bomb,
// each bomb once. An unarmed bomb (isBomb false) does nothing.
#include "engine/core/Ref.h"
#include "engine/core/Vector.h"
#include "engine/physics/Rigidbody.h"
#include "engine/runtime/AuthoredEvent.h"
#include "engine/scene/Behaviour.h"
#include "engine/time/Routine.h"
#include "game/ball/ExplosionSoundType.h"

namespace com::quivo::game {

class CustomGravityBomb : public engine::Behaviour {
public:
    // Authored.
    engine::Ref<engine::Rigidbody> body;  // kept for the level files; the blast does not use it
    ExplosionSoundType explosionSoundType = ExplosionSoundType::None;
    bool _isBomb = false;
    float bombPower = 3.0f;
    float bombRadius = 2.5f;
    float bombUpwardsModifier = 0.5f;
    engine::Vector3 explosionPos;  // offset of the blast centre from the object
    engine::AuthoredEvent<> explodeEvent;

    bool isBomb() const { return _isBomb; }
    void isBomb(bool v) { _isBomb = v; }

    // Explodes after `time` seconds of game time (a later frame even for 0); a pending
    // delayed explosion of this bomb is replaced.
    void Explode(float time);
    // Explodes now: disarms, wakes and pushes the props in reach, chains to the bombs in
    // reach, plays the sound and raises explodeEvent.
    void Explode();

private:
    engine::Routine ExplodeAfter(float time);
    engine::Coroutine _pending;
};

}  // namespace com::quivo::game
