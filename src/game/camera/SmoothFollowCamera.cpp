/*
 * Keeps a camera behind a moving target by easing targetPosition and targetRotation instead of
 * copying the target. LateUpdated first advances a running change of camera angle, then takes one
 * of three steps: break, side view or follow. The last two end in PlaceRig, which derives the
 * camera's pose from the eased values, while the break step moves the camera itself. distanceOrj
 * and fieldOfViewOrjinal hold the resting values that the steps ease back to and Restart puts
 * back. SelectionCharacter blends the framing towards a skin preview, and the follow step then
 * leaves field of view and distance alone.
 */
#include "game/camera/SmoothFollowCamera.h"

#include "engine/core/Mathf.h"
#include "engine/reflect/TypeRegistry.h"
#include "engine/render/Camera.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Transform.h"
#include "engine/time/Time.h"
#include "game/camera/PortalLinks.h"
#include "game/presentation/LevelThemeManager.h"
#include "game/track/SplineExpressions.h"

namespace com::quivo::game {

using engine::Mathf;
using engine::Quaternion;
using engine::Vector3;

CIRRUS_REFLECT(SmoothFollowCamera) {
    t.Field("cameraTransform", &SmoothFollowCamera::cameraTransform)
        .Field("cameraComponent", &SmoothFollowCamera::cameraComponent)
        .Field("target", &SmoothFollowCamera::target)
        .Field("targetFinal", &SmoothFollowCamera::targetFinal)
        .Field("skyCamera", &SmoothFollowCamera::skyCamera)
        .Field("portalCamera", &SmoothFollowCamera::portalCamera)
        .Field("portalGameLink", &SmoothFollowCamera::portalGameLink)
        .Field("heightOffset", &SmoothFollowCamera::heightOffset)
        .Field("distance", &SmoothFollowCamera::distance)
        .Field("positionDamping", &SmoothFollowCamera::positionDamping)
        .Field("useRotation", &SmoothFollowCamera::useRotation)
        .Field("useRotationY", &SmoothFollowCamera::useRotationY)
        .Field("rotationYLimit", &SmoothFollowCamera::rotationYLimit)
        .Field("rotation", &SmoothFollowCamera::rotation)
        .Field("fisrtRotation", &SmoothFollowCamera::fisrtRotation)
        .Field("fieldOfView", &SmoothFollowCamera::fieldOfView)
        .Field("cameraRotationTime", &SmoothFollowCamera::cameraRotationTime)
        .Field("heightOffsetSelectionCharacter", &SmoothFollowCamera::heightOffsetSelectionCharacter)
        .Field("distanceSelectionCharacter", &SmoothFollowCamera::distanceSelectionCharacter)
        .Field("fisrtRotationSelectionCharacter", &SmoothFollowCamera::fisrtRotationSelectionCharacter)
        .Field("fieldOfViewSelectionCharacter", &SmoothFollowCamera::fieldOfViewSelectionCharacter)
        .Field("heightOffsetSelectionCharacterSky", &SmoothFollowCamera::heightOffsetSelectionCharacterSky)
        .Field("distanceSelectionCharacterSky", &SmoothFollowCamera::distanceSelectionCharacterSky)
        .Field("fisrtRotationSelectionCharacterSky", &SmoothFollowCamera::fisrtRotationSelectionCharacterSky)
        .Field("fieldOfViewSelectionCharacterSky", &SmoothFollowCamera::fieldOfViewSelectionCharacterSky)
        .Field("heightOffsetSelectionCharacterTrail",
               &SmoothFollowCamera::heightOffsetSelectionCharacterTrail)
        .Field("distanceSelectionCharacterTrail", &SmoothFollowCamera::distanceSelectionCharacterTrail)
        .Field("fisrtRotationSelectionCharacterTrail",
               &SmoothFollowCamera::fisrtRotationSelectionCharacterTrail)
        .Field("fieldOfViewSelectionCharacterTrail", &SmoothFollowCamera::fieldOfViewSelectionCharacterTrail)
        .Method("LockRotate", &SmoothFollowCamera::LockRotate)
        .Method("LockRotateY", &SmoothFollowCamera::LockRotateY)
        .Method("CameraRotationChangeToggle", &SmoothFollowCamera::CameraRotationChangeToggle)
        .Method("CameraRotationChangeNow", &SmoothFollowCamera::CameraRotationChangeNow)
        .Method("PortalSetup", &SmoothFollowCamera::PortalSetup)
        .Method("PortalChangeSkybox", &SmoothFollowCamera::PortalChangeSkybox)
        .Method("PortalChangeSkyboxCurrent", &SmoothFollowCamera::PortalChangeSkyboxCurrent);
}

namespace {

// The tolerance grows with the larger value and has a floor, so two zeros still compare equal.
// Near 0.5 it is about 5e-7.
bool RelativelyEqual(float a, float b) {
    return Mathf::Abs(a - b) <= 1e-6f * Mathf::Max(Mathf::Max(Mathf::Abs(a), Mathf::Abs(b)), 1e-6f);
}

}  // namespace

// Saves the framing that later blends start from or return to. CameraRotationChange replaces the
// saved height and rotation with its own values, so those two do not stay as authored.
void SmoothFollowCamera::Awake() {
    fieldOfViewOrjinal = fieldOfView;
    distanceOrj = distance;
    heightOffsetOrj = heightOffset;
    rotationOrj = rotation;
}

void SmoothFollowCamera::Start() {
    ApplyFieldOfView();
    fisrtRotationSelectionCharacterSkyDynamic = fisrtRotationSelectionCharacterSky;
}

void SmoothFollowCamera::OnEnable() {
    _preRenderHook = engine::Camera::AddGlobalPreRenderHook([this](engine::Camera& camera) {
        // The hook is global and can be called for other cameras, so this check ties portal
        // rendering to this rig's own camera.
        if (&camera == cameraComponent.get()) RenderPortals();
    });
}

// The hook captured a bare `this`, so it has to be removed before the component goes away, or it
// would be called on a dead object.
void SmoothFollowCamera::OnDisable() {
    engine::Camera::RemoveGlobalPreRenderHook(_preRenderHook);
    _preRenderHook = 0;
}

void SmoothFollowCamera::ApplyFieldOfView() {
    if (cameraComponent) cameraComponent->fieldOfView(fieldOfView);
}

// A null finalTarget keeps the previous one. Passing false ends the break step but leaves
// breakCameraStop set, so a camera that has already frozen stays still until Restart.
void SmoothFollowCamera::BreakCamera(bool ok, engine::Transform* finalTarget) {
    if (finalTarget) targetFinal = finalTarget;
    breakCamera = ok;
}

void SmoothFollowCamera::Restart(Vector3 position, Quaternion startRotation, bool useFirstRotation) {
    // Set without easing, so the next PlaceRig starts from the new place instead of gliding over
    // from the old one.
    targetPosition = position;
    const Quaternion q = startRotation * Quaternion::Euler(fisrtRotation);
    if (useFirstRotation) PortalSetup();
    if (cameraTransform) cameraTransform->rotation(q);
    targetRotation = q * Quaternion::Euler(rotation);
    // Must be stored before the CameraRotationChange call below, which builds both the camera's
    // rotation and targetRotation from it.
    cameraRotationFirst = startRotation;

    velocityFinal = Vector3::zero();
    breakCamera = breakCameraStop = splineAnimation = false;
    finalHeight = 0.0f;
    speedSmooth = 0.0f;
    // Cancels a half-finished angle change; the selected angle is then applied in full at once.
    cameraRotationChangeReady = true;
    cameraRotationTimer = 0.0f;
    CameraRotationChange(cameraRotationType() != 0 ? 1.0f : 0.0f);

    if (heightOffsetOrj < -400.0f) heightOffsetOrj = heightOffset;
    // A saved field of view or distance below -400 counts as not captured yet and is taken from
    // the current value, before the saved values are copied back below.
    if (fieldOfViewOrjinal < -400.0f) fieldOfViewOrjinal = fieldOfView;
    if (distanceOrj < -400.0f) distanceOrj = distance;
    heightOffset = heightOffsetOrj;
    fieldOfView = fieldOfViewOrjinal;
    distance = distanceOrj;
    ApplyFieldOfView();
}

// ---------------------------------------------------------------- camera angle

int SmoothFollowCamera::cameraRotationType() const {
    // Without a theme manager the angle counts as 1, the t = 1 end of CameraRotationChange, and
    // the setter has no effect.
    LevelThemeManager* themes = LevelThemeManager::Instance();
    return themes ? themes->cameraAngle() : 1;
}

void SmoothFollowCamera::cameraRotationType(int value) {
    if (LevelThemeManager* themes = LevelThemeManager::Instance()) themes->cameraAngle(value);
}

// Any non-zero angle switches to 0, and 0 to 1. The view does not change here: clearing the ready
// flag lets CameraRotationStep blend it over the following frames, starting from the previous
// setting's end.
void SmoothFollowCamera::CameraRotationChangeToggle() {
    cameraRotationType(cameraRotationType() == 0 ? 1 : 0);
    cameraRotationChangeReady = false;
    cameraRotationTimer = 0.0f;
}

void SmoothFollowCamera::CameraRotationChangeNow() {
    CameraRotationChange(cameraRotationType() != 0 ? 1.0f : 0.0f);
}

// Sets the pitches for a point between angle 0 (t = 0) and angle 1 (t = 1). Halfway, rotation.x is
// 25 and fisrtRotation.x is -7.5. Just the x parts are replaced, so authored y and z survive, but
// the height becomes 0.85 for both angles.
void SmoothFollowCamera::CameraRotationChange(float t) {
    heightOffset = heightOffsetOrj = 0.85f;
    rotation.x = Mathf::Lerp(20.0f, 30.0f, t);
    rotationOrj = rotation;
    fisrtRotation.x = Mathf::Lerp(-5.0f, -10.0f, t);
    fisrtRotationSelectionCharacter.x = Mathf::Lerp(-5.0f, -15.0f, t);
    fisrtRotationSelectionCharacterSky.x = Mathf::Lerp(5.0f, -5.0f, t);
    fisrtRotationSelectionCharacterTrail.x = Mathf::Lerp(25.0f, 15.0f, t);
    // The turning previews work on copies, which must be renewed here to pick up the new pitch;
    // this also sets their yaw back to the start.
    fisrtRotationSelectionCharacterSkyDynamic = fisrtRotationSelectionCharacterSky;
    fisrtRotationSelectionCharacterTrailDynamic = fisrtRotationSelectionCharacterTrail;

    const Quaternion q = cameraRotationFirst * Quaternion::Euler(fisrtRotation);
    if (cameraTransform) cameraTransform->rotation(q);
    // The two pitches add up when neither rotation has yaw or roll: -5 + 20 = 15 degrees at t = 0
    // and -10 + 30 = 20 at t = 1. Heading gathered while following is dropped in favour of the
    // start orientation.
    targetRotation = q * Quaternion::Euler(rotation);
}

void SmoothFollowCamera::CameraRotationStep(float dt) {
    if (cameraRotationChangeReady) return;
    if (cameraRotationTimer < cameraRotationTime) cameraRotationTimer += dt;
    const bool toOne = cameraRotationType() == 1;
    // The last step applies exactly 0 or 1, so no rounding remains from the timer. A
    // cameraRotationTime of zero ends up here on the first step.
    if (cameraRotationTimer >= cameraRotationTime) {
        cameraRotationChangeReady = true;
        cameraRotationTimer = 0.0f;
        CameraRotationChange(toOne ? 1.0f : 0.0f);
        return;
    }
    // The timer is below cameraRotationTime here, so the divisor is above zero. With a time of 0.5
    // and a timer at 0.1, f is 0.2; going back to angle 0 uses 0.8.
    const float f = cameraRotationTimer / cameraRotationTime;
    CameraRotationChange(toOne ? f : 1.0f - f);
}

// ---------------------------------------------------------------- per frame

void SmoothFollowCamera::LateUpdated(Vector3 velocity, float /*maxSpeed*/, bool /*onGround*/) {
    const float dt = engine::Time::deltaTime();
    // Runs before the checks below, so an angle change still completes while the camera is frozen
    // or has no target.
    CameraRotationStep(dt);
    if (breakCameraStop) return;
    if (!target || !cameraTransform || !cameraComponent) return;
    if (breakCamera)
        BreakStep(velocity, dt);
    else if (splineAnimation)
        SideViewStep(velocity, dt);
    else
        FollowStep(velocity, dt);
}

// The camera keeps its horizontal place, climbs, and turns to look at a point that glides to
// targetFinal. PlaceRig is not used, so the eased distance does not move the camera here. Without
// a targetFinal it looks at the last targetPosition.
void SmoothFollowCamera::BreakStep(Vector3 velocity, float dt) {
    fieldOfView = Mathf::Lerp(fieldOfView, fieldOfViewOrjinal, dt);
    distance = Mathf::Lerp(distance, distanceOrj, dt);
    ApplyFieldOfView();
    if (targetFinal) targetPosition += (targetFinal->position() - targetPosition) * Mathf::Clamp01(dt);

    Vector3 rig = cameraTransform->position();
    const Vector3 look = (targetPosition - rig).normalized();
    targetRotation = Quaternion::Lerp(targetRotation, Quaternion::LookRotation(look, Vector3::up()), dt);
    cameraTransform->rotation(targetRotation);

    constexpr float kRiseSpeed = 7.5f;    // units per second
    constexpr float kRiseHeight = 40.0f;  // then the camera freezes
    float rise = kRiseSpeed * dt;
    // Shortens the last rise so the total is exactly 40. With finalHeight at 39.95 and a rise of
    // 0.15, just 0.05 is added and the freeze flag is set. The whole climb takes about 5.3
    // seconds.
    if (finalHeight + rise >= kRiseHeight) {
        rise = kRiseHeight - finalHeight;
        breakCameraStop = true;
    }
    finalHeight += rise;
    rig.y += rise;
    cameraTransform->position(rig);
    velocityFinal = velocity;
}

// Looks across the target: the goal is the target's own rotation turned by 90 degrees, and since
// PlaceRig backs away along the view direction, the camera ends up beside it. The field of view
// widens by 20 degrees over its resting value.
void SmoothFollowCamera::SideViewStep(Vector3 velocity, float dt) {
    fieldOfView = Mathf::Lerp(fieldOfView, fieldOfViewOrjinal + 20.0f, dt);
    distance = Mathf::Lerp(distance, distanceOrj, dt);
    ApplyFieldOfView();
    targetPosition += (target->position() - targetPosition) * Mathf::Clamp01(1.5f * positionDamping * dt);
    // Share of the remaining turn taken per second: at dt = 0.02 a frame covers 0.2 of it with the
    // flag set and 0.04 without.
    const float k = splineAnimationFirstOk ? 10.0f : 2.0f;
    targetRotation =
        Quaternion::Lerp(targetRotation, target->rotation() * Quaternion::Euler(5.0f, 90.0f, 0.0f), k * dt);
    PlaceRig();
    // Keeps the smoothed velocity current while FollowStep is not running, so following resumes
    // from the present heading and not a stale one.
    velocityFinal = velocity;
}

void SmoothFollowCamera::FollowStep(Vector3 velocity, float dt) {
    // During a preview SelectionCharacter sets these values; easing them here would pull against
    // it.
    if (!selectionCharacter) {
        fieldOfView = Mathf::Lerp(fieldOfView, fieldOfViewOrjinal, dt);
        distance = Mathf::Lerp(distance, distanceOrj, dt);
        ApplyFieldOfView();
    }
    const Vector3 ball = target->position();
    // The clamp stops a long frame from overshooting: damping 5 with dt 0.3 gives 1.5, which
    // becomes 1 and lands on the ball.
    targetPosition += (ball - targetPosition) * Mathf::Clamp01(positionDamping * dt);

    if (useRotation) {
        velocityFinal += (velocity - velocityFinal) * Mathf::Clamp01(2.0f * positionDamping * dt);
        const float s = velocityFinal.magnitude();
        Vector3 d = Vector3::zero();
        // A nearly still ball has no dependable direction, so d stays zero below this speed.
        if (s > 0.1f) {
            d = velocityFinal.normalized();
            if (useRotationY) {
                // Limits upward headings but not downward ones. The limit applies before
                // renormalising, so the result can exceed it: (0, 0.8, 0.6) with a limit of 0.3
                // becomes (0, 0.3, 0.6), then about (0, 0.45, 0.89).
                d.y = Mathf::Min(d.y, rotationYLimit);
                d = d.normalized();
                velDirLast = d;
            } else {
                d.y = 0.0f;
                targetPosition.y = Mathf::Lerp(targetPosition.y, ball.y, dt);
                d = d.normalized();
                // Straight up or down there is no heading: keep the last one.
                if (BezierCurve::SplineExpressions::Approximately(d, Vector3::zero()))
                    d = velDirLast;
                else
                    velDirLast = d;
            }
        }
        speedSmooth = Mathf::Lerp(speedSmooth, s, positionDamping * dt);
        // The camera turns faster with speed, up to 2.5 per second from a smoothed speed of 6.25.
        // Restart zeroes speedSmooth, so turning starts gently.
        const float rate = Mathf::Min(2.5f, 0.4f * speedSmooth) * dt;
        // With no usable direction the goal is identity. The rate above fades with speedSmooth, so
        // a resting ball soon has almost no pull on the view.
        const Quaternion goal = d.magnitude() > 0.01f
                                    ? Quaternion::LookRotation(d, Vector3::up()) * Quaternion::Euler(rotation)
                                    : Quaternion::identity();
        targetRotation = Quaternion::Lerp(targetRotation, goal, rate);
    }
    PlaceRig();
}

// The offset turns with the view, so height is measured along the camera's own up. Unrotated, with
// height 0.85 and distance 6, the camera sits at (0, 0.85, -6) from targetPosition. Needs a
// cameraTransform, which LateUpdated has checked.
void SmoothFollowCamera::PlaceRig() {
    cameraTransform->rotation(targetRotation);
    cameraTransform->position(targetPosition + targetRotation * Vector3(0.0f, heightOffset, -distance));
}

// ---------------------------------------------------------------- skin previews

void SmoothFollowCamera::SelectionCharacter(float time, bool sky, bool trail) {
    // `time` is the blend weight: 0 is the play framing and 1 the full preview.
    selectionCharacter = time > 0.01f;
    const bool unchanged = RelativelyEqual(scTime, time);
    if (!(time <= 0.01f && unchanged)) {
        float previewFov, previewHeight, previewDistance;
        Vector3 previewRotation;
        const float dt = engine::Time::deltaTime();
        if (sky) {
            previewFov = fieldOfViewSelectionCharacterSky;
            previewHeight = heightOffsetSelectionCharacterSky;
            previewDistance = distanceSelectionCharacterSky;
            previewRotation = fisrtRotationSelectionCharacterSkyDynamic;
            // Adds 5 degrees per second for the next call, a full circle in 72 seconds; the trail
            // preview turns twice as fast.
            fisrtRotationSelectionCharacterSkyDynamic.y += 5.0f * dt;
        } else if (trail) {
            previewFov = fieldOfViewSelectionCharacterTrail;
            previewHeight = heightOffsetSelectionCharacterTrail;
            previewDistance = distanceSelectionCharacterTrail;
            previewRotation = fisrtRotationSelectionCharacterTrailDynamic;
            fisrtRotationSelectionCharacterTrailDynamic.y += 10.0f * dt;
        } else {
            // The ball preview stands still once fully blended in.
            if (time >= 0.99f && unchanged) return;
            previewFov = fieldOfViewSelectionCharacter;
            previewHeight = heightOffsetSelectionCharacter;
            previewDistance = distanceSelectionCharacter;
            previewRotation = fisrtRotationSelectionCharacter;
        }
        // Goes straight to the camera so that the fieldOfView member stays the play value to blend
        // from: 60 towards 40 at weight 0.5 shows 50. Height and distance are overwritten, so they
        // blend from their saved copies instead.
        if (cameraComponent) cameraComponent->fieldOfView(Mathf::Lerp(fieldOfView, previewFov, time));
        heightOffset = Mathf::Lerp(heightOffsetOrj, previewHeight, time);
        distance = Mathf::Lerp(distanceOrj, previewDistance, time);
        const Quaternion q =
            Quaternion::Lerp(Quaternion::Euler(fisrtRotation), Quaternion::Euler(previewRotation), time);
        if (cameraTransform) cameraTransform->rotation(q);
        // PlaceRig overwrites the camera's rotation with targetRotation, so the preview has to be
        // written there as well.
        targetRotation = q * Quaternion::Euler(rotation);
        if (time > 0.01f) {
            scTime = time;
            return;
        }
    }
    // Reached once the weight is back near zero, so the next sky or trail preview starts from its
    // authored yaw.
    fisrtRotationSelectionCharacterSkyDynamic = fisrtRotationSelectionCharacterSky;
    fisrtRotationSelectionCharacterTrailDynamic = fisrtRotationSelectionCharacterTrail;
}

PortalGameLink* SmoothFollowCamera::gameLink() const {
    // Gives null when no component is assigned or it does not implement PortalGameLink, so callers
    // must check the result.
    return dynamic_cast<PortalGameLink*>(portalGameLink.get());
}

}  // namespace com::quivo::game
