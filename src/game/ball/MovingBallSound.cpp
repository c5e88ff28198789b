// MovingBall's sounds and effects: the rolling loop that follows the ball's speed over the
// ground, impact sounds with sparks, the trail that hugs the ground, and the music's speed.
#include <vector>

#include "engine/core/Mathf.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Collision.h"
#include "engine/physics/Physics.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/ParticleSystem.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Transform.h"
#include "engine/time/Time.h"
#include "game/ball/BallGameLink.h"
#include "game/ball/MovingBall.h"
#include "game/presentation/SoundManager.h"
#include "game/presentation/VibrationManager.h"
#include "game/track/CurvePlatform.h"

namespace com::quivo::game {

using engine::Mathf;
using engine::Vector3;

namespace {

// Null, or an object without a CurvePlatform, counts as no fence, so ground that belongs to no
// object gets the ordinary rolling clip.
bool IsFencePlatform(const engine::GameObject* go) {
    auto* platform = go ? go->GetComponent<BezierCurve::CurvePlatform>() : nullptr;
    return platform && platform->IsFence();
}

}  // namespace

const engine::GameObject* MovingBall::RollingGround() const {
    // The layer number selects one bit of the mask: with only bit 8 set, an object on layer 8
    // passes and one on layer 9 does not. A null result sends GroundBelow on to its probes.
    engine::GameObject* go = groundObject.get();
    // The probe's layers: ground it would not hit does not count as touched either.
    if (!go || !((groundLayerMask >> go->layer()) & 1)) return nullptr;
    return go;
}

const engine::GameObject* MovingBall::GroundBelow(Vector3 position, bool& found) const {
    // Ground within reach below the ball: what it touched in the last step (the contacts
    // say so already); in the air, what a ray straight down finds, else a sphere swept down
    // (ground beside the centre line, as over a deck's edge; the sweep against a track's
    // triangles costs many rays).
    found = true;
    if (const engine::GameObject* touched = RollingGround()) return touched;
    // Down is taken against the contact normal, not along gravity, so the probes follow the
    // surface on slopes and loops.
    const Vector3 down = -contactNormal;
    for (const engine::RaycastHit& h :
         engine::Physics::RaycastAll(position, down, ballRadius + probeDistance, groundLayerMask,
                                     engine::QueryTriggerInteraction::Ignore)) {
        // The ray starts at the ball's centre, so hits on its own body are passed over.
        if (body && h.rigidbody() == body.get()) continue;
        return h.collider ? h.collider->gameObject() : nullptr;
    }
    engine::RaycastHit hit;
    // The sphere is 0.01 smaller than the ball and its sweep 0.01 longer, so its lowest point
    // reaches as deep as the ray: with radius 0.5 and reach 1, 0.49 + 1.01 = 1.5 below the centre.
    if (engine::Physics::SphereCast(position, ballRadius - 0.01f, down, hit, probeDistance + 0.01f,
                                    groundLayerMask, engine::QueryTriggerInteraction::Ignore))
        return hit.collider ? hit.collider->gameObject() : nullptr;
    // The flag is what tells "no ground" from ground without an object, since both return null.
    found = false;
    return nullptr;
}

SoundManager* MovingBall::sounds() {
    // Looked up once (and again after a restart), not every step: scenes without sound, like
    // the sandbox, would otherwise search the scene each step.
    if (!_soundsLooked) {
        // The flag records the search and not its result, so a scene where nothing was found is
        // not searched again.
        _soundsLooked = true;
        _sounds = scene() ? scene()->FindObjectOfType<SoundManager>() : nullptr;
        _vibration = scene() ? scene()->FindObjectOfType<VibrationManager>() : nullptr;
    }
    return _sounds.get();
}

VibrationManager* MovingBall::vibration() {
    // Called for its side effect: the same search fills _vibration.
    sounds();
    return _vibration.get();
}

// A rolling step reads bodyPosition and lastBodyPosition, so UpdateBall calls it after moving them
// on. Silencing and impacts return early and leave the trail's rolling update alone.
void MovingBall::UpdateSounds(int status, const engine::Collision* collision) {
    SoundManager* sound = sounds();
    if (status == 2) {
        // Only the volume drops; the clip keeps running, so the next rolling step brings it back
        // without a restart.
        if (sound && sound->rollfxSource) sound->rollfxSource->volume(0.0f);
        return;
    }
    if (status == 0) {
        if (collision) Impact(*collision);
        return;
    }
    // Example for the speed below: 0.3 units moved in a 0.02 s step, on a platform that carries
    // the ball 5 units/s the same way, gives (0.3 - 0.1) / 0.02 = 10 units/s.
    const float dt = engine::Time::fixedDeltaTime();
    // Speed over the carrying body.
    const float speed = (bodyPosition - lastBodyPosition - connectionVelocity * dt).magnitude() / dt;
    const Vector3 position = body ? body->position() : transform()->position();

    engine::RaycastHit hit;
    engine::AudioSource* rolling = sound ? sound->rollfxSource.get() : nullptr;
    if (rolling) {
        // Stays 0 in the air or when the ball is almost still, which mutes the loop at the end of
        // this block without stopping it.
        float volume = 0.0f;
        bool onGround = false;
        const engine::GameObject* ground = GroundBelow(position, onGround);
        if (onGround) {
            if (speed > 0.01f) {
                // The clamp keeps the ratio within 0..1, the range of the curves. With a limit of
                // 10 and the default curves, speed 5 gives volume 0.5 and pitch 1.05, and speed 12
                // sounds like 10.
                const float v = Mathf::Clamp(speed, 0.0f, maxSpeed);
                Sound& clip = IsFencePlatform(ground) ? sound->rollingBall_02 : sound->rollingBall_01;
                // The clip is swapped only when the kind of ground changes; doing it every step
                // would keep starting the loop from its beginning.
                if (rolling->clip() != clip.clip) {
                    rolling->Stop();
                    rolling->clip(clip.clip);
                    rolling->Play();
                }
                if (!rolling->isPlaying()) rolling->Play();
                const float ratio = maxSpeed > 0.0f ? v / maxSpeed : 0.0f;
                volume = rollingSoundVolumeCurve.Evaluate(ratio);
                rolling->pitch(rollingSoundPitchCurve.Evaluate(ratio));
            }
            volume *= sound->distanceFactor(gameObject());
        }
        rolling->volume(volume);
    }

    // The trail follows the ground under the ball (the ball's own collider is skipped).
    bool found = false;
    // Runs without a sound manager too. The ray follows the smoothed normal, so its direction
    // turns gradually where the surface bends.
    if (trail && speed > 1.0f) {
        for (const engine::RaycastHit& h :
             engine::Physics::RaycastAll(position, -contactNormalAlignTemp, ballRadius + probeDistance,
                                         groundLayerMask, engine::QueryTriggerInteraction::Ignore)) {
            if (body && h.rigidbody() == body.get()) continue;
            hit = h;
            found = true;
            break;
        }
    }
    // The last argument acts as a switch here, 1 for ground found and 0 for none; it is not the
    // ball's speed.
    if (found)
        SetBallFxSpeed(hit.point, hit.normal, 1.0f);
    else
        SetBallFxSpeed(Vector3::zero(), Vector3::zero(), 0.0f);
}

// Works from its arguments alone, without touching the scene; Impact gathers the values and
// carries out the result.
MovingBall::ImpactFeedback MovingBall::ImpactFor(float impulse, bool platform, bool fence,
                                                 float distanceFactor) {
    ImpactFeedback f;
    if (impulse <= 3.0f) return f;  // rolling and resting contacts stay quiet
    const bool heard = distanceFactor > 0.01f;
    f.volumeScale = distanceFactor * Mathf::Clamp(impulse / 10.0f, 0.0f, 0.05f);
    f.vibrateAndSpark = heard;
    // A platform always gets its sound, even when the distance factor makes it inaudible; other
    // objects get one only within hearing.
    if (platform)
        f.sound = fence ? ImpactSound::Metal : ImpactSound::Box;
    else if (heard)
        f.sound = ImpactSound::Box;
    return f;
}

void MovingBall::Impact(const engine::Collision& collision) {
    const float impulse = collision.impulse().magnitude();
    // The same threshold as in ImpactFor, tested first so that quiet contacts skip the lookups
    // below.
    if (impulse <= 3.0f) return;
    SoundManager* sound = sounds();
    engine::GameObject* other = collision.gameObject();
    const bool platform = other && other->GetComponent<BezierCurve::CurvePlatform>();
    // Without a sound manager the distance factor counts as 1, so the vibration and the spark
    // still happen.
    const ImpactFeedback f = ImpactFor(impulse, platform, IsFencePlatform(other),
                                       sound ? sound->distanceFactor(gameObject()) : 1.0f);
    if (sound && f.sound != ImpactSound::None)
        sound->PlaySound(f.sound == ImpactSound::Metal ? sound->collide_Metal : sound->collide_Box, false,
                         true, f.volumeScale);
    if (!f.vibrateAndSpark) return;
    if (auto* vibration = scene() ? scene()->FindObjectOfType<VibrationManager>() : nullptr)
        vibration->Vibrate();
    Spark(collision);
}

void MovingBall::Spark(const engine::Collision& collision) {
    engine::GameObject* prefab = sparkPrefab.get();
    if (!prefab || collision.contactCount() == 0 || !scene()) return;
    // The prefab is switched off before copying so that the copy starts inactive and its effect
    // begins only once it has been placed and turned. The prefab itself stays off.
    prefab->SetActive(false);
    engine::GameObject* root = gameLink ? gameLink->level() : nullptr;
    engine::GameObject* spark = scene()->Instantiate(prefab, root ? root->transform() : nullptr);
    if (!spark) return;
    const Vector3 facing = collision.impulse().normalized();
    spark->transform()->position(collision.GetContact(0).point);
    // A zero impulse gives no direction to look along, so the spark then keeps its own rotation.
    if (facing != Vector3::zero()) spark->transform()->rotation(engine::Quaternion::LookRotation(facing));
    spark->SetActive(true);
}

void MovingBall::SetBallFxSpeed(Vector3 position, Vector3 normal, float speed) {
    engine::GameObject* t = trail.get();
    // With no trail, useTrailFx keeps its last value, which GhostRecordUpdate goes on recording.
    if (!t) return;
    auto* fx = t->GetComponent<engine::ParticleSystem>();
    auto emit = [fx](float multiplier) {
        if (fx) fx->rateOverDistanceMultiplier = multiplier;
    };
    if (speed > 0.01f) {
        emit(8.0f);
        useTrailFx = true;
        t->transform()->position(position + normal * 0.05f);  // just above the ground
    } else if (useTrailAir) {
        emit(8.0f);
        useTrailFx = true;
    } else {
        emit(0.0f);
        useTrailFx = false;
    }
}

void MovingBall::UpdateMusic() {
    SoundManager* sound = sounds();
    if (!sound || sound->isMusicOff()) return;
    const float limit = OnGround() ? maxSpeed : maxAirSpeed;
    // Guards the division below; with no positive limit the music's speed is left as it was.
    if (limit <= 0.0f) return;
    // This is the body's full velocity, so unlike the rolling sound it includes the motion of a
    // carrying platform. Speed 4 with limit 10 evaluates the curve at 0.4; the default curve is
    // flat at 1, so the music then keeps its normal speed.
    const float v = Mathf::Clamp(body ? body->velocity().magnitude() : 0.0f, 0.0f, limit);
    sound->SpeedMusic(mainMusicPitchCurve.Evaluate(v / limit));
}

}  // namespace com::quivo::game
