#pragma once
// A loose prop on the track (box, barrel, figure): it sleeps where it was placed until the
// ball hits it, something hits it faster than 0.1 units/s, or a zone, bullet or bomb wakes
// it; from then on it falls by the game's gravity (CustomGravity), at most 25 units/s. Waking
// plays its sound, raises activeEvent and, for a bomb prop, blows itself away. A woken prop
// that has lain still for a second sleeps again (still woken: it falls once something touches it).
#include "engine/core/Quaternion.h"
#include "engine/core/Ref.h"
#include "engine/core/Vector.h"
#include "engine/physics/Rigidbody.h"
#include "engine/runtime/AuthoredEvent.h"
#include "engine/scene/Behaviour.h"
#include "game/ball/ExplosionSoundType.h"

namespace com::quivo::game {

class CustomGravityRigidbody : public engine::Behaviour {
public:
    static constexpr float kMaxSpeed = 25.0f;  // units/s while falling
    // A woken prop that stays within kRestDistance (units) and kRestAngle (degrees) of one
    // pose for kRestSeconds sleeps: a knocked crate on the track would otherwise cost every
    // step a box-against-mesh test for the rest of the level. Judged by the pose, not by the
    // speed: a box resting on a mesh jitters, and its spin flickers over any small threshold.
    static constexpr float kRestDistance = 0.01f;
    static constexpr float kRestAngle = 1.0f;
    static constexpr float kRestSeconds = 1.0f;

    // Authored.
    ExplosionSoundType explosionSoundType = ExplosionSoundType::None;
    bool _isBomb = false;
    float bombPower = 3.0f;  // explosion force on itself when it wakes as a bomb
    float bombRadius = 2.5f;
    float bombUpwardsModifier = 0.5f;
    engine::Vector3 explosionPos;  // offset of the blast from the object, world axes
    engine::AuthoredEvent<> activeEvent;

    // Found at creation (may be absent: then steps and contacts are ignored).
    engine::Ref<engine::Rigidbody> body;

    bool isActive() const { return _isActive; }
    // Waking (false to true) plays the sound, raises activeEvent and pushes a bomb prop.
    void isActive(bool v);
    bool isBomb() const { return _isBomb; }
    void isBomb(bool v) { _isBomb = v; }

    void Awake() override;
    void FixedUpdate() override;
    void OnCollisionEnter(const engine::Collision& collision) override;
    void OnCollisionStay(const engine::Collision& collision) override;

    bool _isActive = false;

private:
    // The pose the prop has kept since _stillFor seconds ago.
    engine::Vector3 _restAt;
    engine::Quaternion _restTurn;
    float _stillFor = 0.0f;
};

}  // namespace com::quivo::game
