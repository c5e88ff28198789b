// MovingBall: start-up, the input driver, the camera hand-over, checkpoints and restart.
// The physics step is in MovingBallStep.cpp, the visible roll in MovingBallRoll.cpp.
#include "game/ball/MovingBall.h"

#include "engine/physics/Rigidbody.h"
#include "engine/platform/Input.h"
#include "engine/reflect/TypeRegistry.h"
#include "engine/render/ParticleSystem.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Transform.h"
#include "engine/time/Time.h"
#include "game/ball/BallGameLink.h"
#include "game/ball/BallSteering.h"
#include "game/ball/FarFromBall.h"
#include "game/camera/SmoothFollowCamera.h"
#include "game/foundation/InputManager.h"
#include "game/presentation/QualityManager.h"
#include "game/presentation/SoundManager.h"
#include "game/presentation/VibrationManager.h"

namespace com::quivo::game {

using engine::GameObject;
using engine::Mathf;
using engine::Quaternion;
using engine::Time;
using engine::Transform;
using engine::Vector3;

CIRRUS_REFLECT(MovingBall) {
    t.Field("playerInputSpace", &MovingBall::playerInputSpace)
        .Field("smoothFollowCamera", &MovingBall::smoothFollowCamera)
        .Field("ball", &MovingBall::ball)
        .Field("trail", &MovingBall::trail)
        .Field("maxSpeed", &MovingBall::maxSpeed)
        .Field("maxAirSpeed", &MovingBall::maxAirSpeed)
        .Field("dragRange", &MovingBall::dragRange)
        .Field("dragAirRange", &MovingBall::dragAirRange)
        .Field("maxAcceleration", &MovingBall::maxAcceleration)
        .Field("maxAccelerationOrj", &MovingBall::maxAccelerationOrj)
        .Field("gravityMultiply", &MovingBall::gravityMultiply)
        .Field("gravityAirMultiply", &MovingBall::gravityAirMultiply)
        .Field("maxGroundAngle", &MovingBall::maxGroundAngle)
        .Field("ballRadius", &MovingBall::ballRadius)
        .Field("ballAirRotation", &MovingBall::ballAirRotation)
        .Field("probeDistance", &MovingBall::probeDistance)
        .Field("groundLayerMask", &MovingBall::groundLayerMask)
        .Field("freeRotarion", &MovingBall::freeRotarion)
        .Field("ballRadiusMin", &MovingBall::ballRadiusMin)
        .Field("ballRadiusMax", &MovingBall::ballRadiusMax)
        .Field("ballRadiusTime", &MovingBall::ballRadiusTime)
        .Field("sparkPrefab", &MovingBall::sparkPrefab)
        .Field("rollingSoundVolumeCurve", &MovingBall::rollingSoundVolumeCurve)
        .Field("rollingSoundPitchCurve", &MovingBall::rollingSoundPitchCurve)
        .Field("mainMusicPitchCurve", &MovingBall::mainMusicPitchCurve)
        .Field("splineAnimationFloor", &MovingBall::splineAnimationFloor)
        .Method("JumpZone", &MovingBall::JumpZone)
        .Method("Restart", &MovingBall::Restart)
        .Method("BreakCamera", &MovingBall::BreakCamera)
        .Method("MaxAccelerationUpdate", &MovingBall::MaxAccelerationUpdate)
        .Method("BallAlignToggle", &MovingBall::BallAlignToggle)
        .Method("SetBallScaleBig", &MovingBall::SetBallScaleBig)
        .Method("SetBallScaleSmall", &MovingBall::SetBallScaleSmall)
        .Method("SetBallScaleBigAdd", &MovingBall::SetBallScaleBigAdd)
        .Method("SetBallScaleSmallAdd", &MovingBall::SetBallScaleSmallAdd)
        .Method("SetBallScaleFirst", &MovingBall::SetBallScaleFirst)
        .Method("UpdateMusic", &MovingBall::UpdateMusic);
}

SmoothFollowCamera* MovingBall::camera() const { return smoothFollowCamera.get(); }

// Asking also updates the state: once the ball is on the ground the wind flag is cleared, and it
// stays cleared when the ball leaves the ground again.
bool MovingBall::OnWind() {
    if (OnGround()) _Onwind = false;
    return _Onwind;
}

Vector3 MovingBall::restartPosition() const {
    // Without a checkpoint the ball restarts at the world origin, and restartRotation likewise
    // falls back to no turn.
    return checkPoint ? checkPoint->transform()->position() : Vector3::zero();
}

Quaternion MovingBall::restartRotation() const {
    return checkPoint ? checkPoint->transform()->rotation() : Quaternion::identity();
}

Vector3 MovingBall::ProjectDirectionOnPlane(Vector3 direction, Vector3 normal, bool normalized) {
    // Takes away the part of direction that lies along normal, which must have unit length. With
    // an up normal, (0, -3, 4) becomes (0, 0, 4), or (0, 0, 1) when normalized.
    Vector3 v = direction - normal * Vector3::Dot(direction, normal);
    return normalized ? v.normalized() : v;
}

void MovingBall::Awaked() {
    body = GetComponent<engine::Rigidbody>();
    // The game's own gravity replaces the engine's for the ball.
    if (body) body->useGravity(false);
    // Worked out once here, so a later change to maxGroundAngle has no effect on it. A limit of
    // 60° gives 0.5.
    minGroundDotProduct = Mathf::Cos(maxGroundAngle * Mathf::Deg2Rad);
    FarFromBall::SetBall(transform());
}

void MovingBall::Started() {
    // The quality settings publish 1 / (60 × fixed step) as the acceleration multiplier, so
    // the same drag feels the same at any fixed-step rate. A scene without them (the
    // sandbox) gets the same factor from the fixed step itself.
    QualityManager* quality = scene() ? scene()->FindObjectOfType<QualityManager>() : nullptr;
    // The value is read directly here, and later changes arrive through the event subscribed in
    // OnEnable. A fixed step of 1/60 s gives a factor of 1, and 0.02 s gives about 0.83.
    MaxAccelerationUpdate(quality ? quality->maxAcceleration : 1.0f / (60.0f * Time::fixedDeltaTime()));
    if (SmoothFollowCamera* cam = camera()) cam->Restart(transform()->position(), restartRotation(), true);
}

void MovingBall::OnEnable() {
    // Paired with the removal in OnDisable, so a disabled ball is not called.
    QualityManager::maxAccelerationUpdate.Add(this, &MovingBall::MaxAccelerationUpdate);
}

void MovingBall::OnDisable() {
    QualityManager::maxAccelerationUpdate.Remove(this, &MovingBall::MaxAccelerationUpdate);
}

void MovingBall::MaxAccelerationUpdate(float mul) {
    // A negative maxAccelerationOrj means the base value has not been stored yet. Scaling from
    // that base keeps repeated calls from compounding: a base of 30 with 0.5 and then 1 gives 15
    // and then 30.
    if (maxAccelerationOrj < 0.0f) maxAccelerationOrj = maxAcceleration;
    maxAcceleration = maxAccelerationOrj * mul;
}

void MovingBall::InputDriver() {
    // During a ride, drags are ignored, and ballDirection and both axes keep their last values.
    if (splineAnimation) return;
    InputManager* input = InputManager::Instance();
    ballDirection = Vector3::zero();
    const float dt = Time::fixedDeltaTime();

    if (input && input->GetInputDown()) {
        inputPosition = input->GetMousePos();
        getInputDown = true;
    }
    if (input && input->GetInputDrag()) {
        Vector3 mouse = input->GetMousePos();
        // A drag can arrive without its press having been seen, for example when the press fell
        // within a ride. Starting from the present position makes the first delta zero instead of
        // a jump from an old point.
        if (!getInputDown) {
            getInputDown = true;
            inputPosition = mouse;
        }
        deltaInputPosition = mouse - inputPosition;
        // Moved along every step, so the delta is the travel since the last step and not since the
        // press.
        inputPosition = mouse;

        const bool inAir = !OnGround();
        const float gain = BallSteering::Gain(inAir ? dragAirRange : dragRange);
        SmoothFollowCamera* cam = camera();
        // Forward input counts on the ground, or in the air while wind carries the ball, but not
        // once the camera has been broken off.
        const bool forwardActive = !(cam && cam->breakCamera) && !(inAir && !_Onwind);
        // The casts keep the fraction: a screen 1080 wide and 1920 high gives about 1.78.
        const float heightOverWidth = static_cast<float>(engine::Input::screenHeight()) /
                                      static_cast<float>(engine::Input::screenWidth());
        deltaInputPosition =
            BallSteering::ScaleDelta(deltaInputPosition, gain, forwardActive, heightOverWidth);

        Vector3 bodyVelocity = body ? body->velocity() : Vector3::zero();
        // A maxSpeed of zero or less counts as full speed, which avoids dividing by zero. The
        // ratio can exceed 1 when the ball is faster than maxSpeed.
        const float speedRatio = maxSpeed > 0.0f ? bodyVelocity.magnitude() / maxSpeed : 1.0f;
        ballDirection = BallSteering::Direction(deltaInputPosition, speedRatio);

        if (body && BallSteering::Brakes(deltaInputPosition.y, OnJumpZone, groundContactCount)) {
            // Takes off a fraction dt of the velocity per step, about 2% with a 0.02 s step, so
            // braking is gradual.
            body->velocity(Vector3::Lerp(bodyVelocity, Vector3::zero(), dt));
        }
    } else {
        ballDirection = Vector3::zero();
        getInputDown = false;
    }
    // Comes after the drag handling, so a release in the same step wins and leaves no push behind.
    if (input && input->GetInputUp()) {
        ballDirection = Vector3::zero();
        inputPosition = input->GetMousePos();
        getInputDown = false;
    }

    Transform* space = playerInputSpace.get();
    // Laid flat on the plane across upAxis, so the tilt of the input space doesn't steer the ball
    // into or off the ground. World axes stand in when no space is set.
    rightAxis = ProjectDirectionOnPlane(space ? space->right() : Vector3::right(), upAxis, true);
    forwardAxis = ProjectDirectionOnPlane(space ? space->forward() : Vector3::forward(), upAxis, true);
}

void MovingBall::CameraUpdate() {
    SmoothFollowCamera* cam = camera();
    if (!cam || !body) return;
    // Asked once, so the speed limit and the ground flag passed to the camera agree.
    const bool onGround = OnGround();
    cam->LateUpdated(body->velocity() - lastConnectionVelocity, onGround ? maxSpeed : maxAirSpeed, onGround);
}

void MovingBall::BreakCamera(Transform* target) {
    if (SmoothFollowCamera* cam = camera()) cam->BreakCamera(true, target);
}

void MovingBall::CheckPoint(GameObject* go, bool playSound) {
    // Touching the current checkpoint again does nothing, so its sound and message don't repeat.
    if (checkPoint.get() == go) return;
    // Stored before the silent cases return, so a restart uses this checkpoint even when nothing
    // is played.
    checkPoint = go;
    if (!playSound) return;
    // Race, super bonus and portal levels pass checkpoints silently.
    if (gameLink && gameLink->level()) {
        const LevelType type = gameLink->levelType();
        if (type == LevelType::RACE || type == LevelType::SUPER_BONUS || type == LevelType::PORTAL) return;
    }
    if (SoundManager* sound = sounds()) sound->PlaySound(sound->unlock, false, true, 0.5f);
    if (VibrationManager* buzz = vibration()) buzz->Vibrate();
    if (gameLink) gameLink->ShowInfoMenuUI(2);
}

// Turns the body without turning the visible ball, by taking the skin out of the hierarchy for the
// moment of the turn. The holder is squared up only when it isn't the body itself, as that would
// undo the turn just made.
void MovingBall::RotateBodyKeepingBall(Quaternion rotation) {
    GameObject* skin = ball.get();
    Transform* holder = skin ? skin->transform()->parent() : nullptr;
    if (!skin || !holder) {
        transform()->rotation(rotation);
        return;
    }
    // Remembered because re-parenting would otherwise change the skin's place among its siblings.
    const int index = skin->transform()->GetSiblingIndex();
    skin->transform()->SetParent(nullptr, true);
    transform()->rotation(rotation);
    // The holder starts square again, so the roll's take-back of the body's turn has
    // nothing left over to undo on the skin.
    if (holder != transform()) holder->rotation(Quaternion::identity());
    skin->transform()->SetParent(holder, true);
    skin->transform()->SetSiblingIndex(index);
}

void MovingBall::Restart(bool useCameraFirsRotation) {
    // Asked for only when no checkpoint has been reached. If there is still none, the origin is
    // used.
    if (!checkPoint && gameLink) checkPoint = gameLink->FirstCheckPoint();

    // Both the physics body's velocity and the ball's own copy are cleared, so no speed from
    // before the restart is carried over.
    if (body) body->velocity(Vector3::zero());
    velocity = Vector3::zero();
    // Contacts from the old place no longer hold, so the ball begins with upright normals and no
    // ground contacts until new collisions are evaluated.
    lastContactNormal = contactNormal = Vector3::up();
    lastContactNormalAlign = contactNormalAlign = Vector3::up();
    groundContactCount = 0;
    ballDirection = Vector3::zero();

    // Also sets the direction in which the ball is lifted off the checkpoint: unrotated, at height
    // 2 and with a radius of 0.5, its centre lands at 2.5.
    const Quaternion rotation = restartRotation();
    if (GameObject* skin = ball.get())
        skin->transform()->localRotation(rotation * Quaternion::Euler(90, 0, 0));
    // The ball rests on the checkpoint's surface.
    transform()->position(restartPosition() + (rotation * Vector3::up()) * ballRadius);

    if (!useCameraFirsRotation && gameLink && checkPoint) gameLink->PortalCheckPointReset(checkPoint.get());
    // Switched on only after it has been stopped and moved, so a ball that was off doesn't wake at
    // its old place.
    gameObject()->SetActive(true);
    if (GameObject* t = trail.get()) {
        if (auto* fx = t->GetComponent<engine::ParticleSystem>()) {
            fx->Stop();
            // Removes particles still hanging where the ball was before the trail starts again at
            // the checkpoint.
            fx->Clear();
            fx->Play();
        }
    }
    SmoothFollowCamera* cam = camera();
    // Needs the new position, so it has to follow the move above.
    if (cam) cam->Restart(transform()->position(), rotation, useCameraFirsRotation);
    if (gameLink) gameLink->RestartAnimations(useCameraFirsRotation);

    // InputDriver ignores drags while this is set, so a restart in the middle of a ride must clear
    // it to give control back.
    splineAnimation = false;
    if (cam) cam->splineAnimation = false;
    // A ride cut short leaves its floor piece with the level it belongs to.
    if (GameObject* floor = splineAnimationFloor.get();
        floor && floor->transform()->parent() == transform()) {
        // Without a level the floor piece goes to the top of the scene.
        GameObject* root = gameLink ? gameLink->level() : nullptr;
        floor->transform()->SetParent(root ? root->transform() : nullptr, true);
    }
    // Dropped only after the piece has been detached, since the reference is what finds it.
    splineAnimationFloor.Reset();
    splineAnimationSpeed = 0.0f;
    splineAnimationDistance = 0.0f;
    // A fresh object instead of an emptied one, so anything still holding the old samples keeps
    // them unchanged.
    samples = std::make_shared<RideSamples>();

    // Done after the floor piece is detached, or it would turn along with the body. The skin keeps
    // the orientation it was given above.
    RotateBodyKeepingBall(Quaternion::identity());

    splineAnimationFirst = false;
    splineAnimationFirstOk = false;
    if (cam) cam->splineAnimationFirstOk = false;

    // Set equal so the jump to the checkpoint doesn't show up as distance travelled.
    bodyPosition = lastBodyPosition = transform()->position();
    _soundsLooked = false;
    // Read last, once the skin has its final orientation.
    if (GameObject* skin = ball.get()) ra = rat = -skin->transform()->up();
    contactNormalAlignTemp = contactNormalAlign;
}

void MovingBall::OnCollisionEnter(const engine::Collision& collision) {
    // The contact is evaluated before the sounds are updated, in the same order as in
    // OnCollisionStay.
    EvaluateCollision(collision);
    UpdateSounds(0, &collision);
}

void MovingBall::OnCollisionStay(const engine::Collision& collision) {
    EvaluateCollision(collision);
    UpdateSounds(0, &collision);
}

}  // namespace com::quivo::game
