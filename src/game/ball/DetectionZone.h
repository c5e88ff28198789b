#pragma once
// DetectionZone: the configurable trigger volume of the level layouts. One class serves as
// the finish line, checkpoints, the fall zone under the track, coin, key, ball and portal
// pickups, a camera break, and as a source of authored events (wake props, open gates).
// Authors switch reactions on with flags; the zone's object needs a trigger collider.
//
// Entry and exit reactions run after `invokeTime` seconds (0 still waits for a later frame)
// in routines of the zone, so a zone that is switched off or destroyed drops them. One-time
// rewards (checkpoint, coin, key, ball, portal pickup, finish) are given on the ball's first
// entry only: `triggerEnterBall` is never reset, a level must be rebuilt to give them again.
// Falls, camera effects and the events repeat on every entry.
#include <memory>
#include <vector>

#include "engine/core/Ref.h"
#include "engine/runtime/AuthoredEvent.h"
#include "engine/scene/Behaviour.h"
#include "engine/time/Routine.h"
#include "game/ball/MovingBall.h"
#include "game/camera/PortalLinks.h"
#include "game/track/CurvePlatform.h"

namespace engine {
class Collider;
class GameObject;
class Material;
class Rigidbody;
class Transform;
}  // namespace engine

namespace com::quivo::game {

class RewardCoin;
class SmoothFollowCamera;

class DetectionZone : public engine::Behaviour, public PortalZone {
public:
    // --- Authored settings (construction defaults) ---
    int collisionIgnoreLayerMask = 0;  // objects on these layers are ignored
    float invokeTime = 0.0f;           // seconds before a reaction, and before deactivations
    engine::AuthoredEvent<> EnableEvent, DisableEvent;
    engine::AuthoredEvent<> ballTriggerEnter, ballTriggerExit;
    engine::AuthoredEvent<> otherTriggerEnter, otherTriggerExit;
    std::vector<engine::Ref<engine::Rigidbody>> customObjects;
    bool disablecustomObjectOnTriggerEnter = false;
    engine::AuthoredEvent<> customObjectTriggerEnter, customObjectTriggerExit;
    bool allInBallTrigger = false;             // any body raises the ball events (no rewards)
    bool disableOthersOnTriggerEnter = false;  // deactivate any other body that enters
    bool restartLevel = false;                 // fall zone
    bool restartShowAd = false;
    engine::Ref<RewardCoin> restartAdComp;
    bool coinAdd = false;
    int coin = 10;
    bool checkPointFirst = false;  // the level's first checkpoint
    bool checkPoint = false;
    bool keyAdd = false, ballAdd = false, portalAdd = false;
    bool gameComplate = false;  // finish zone
    bool useCustomGameComplateTime = false;
    float customGameComplateTime = 4.0f;  // seconds, when enabled (else 3.5)
    int superBonusRewardMultiply = 2;
    bool cameraLockRotationY = false;  // the camera stops turning about the vertical inside
    bool cameraBreak = false;
    engine::Ref<engine::Transform> cameraBreakTarget;
    // Size gates (DetectionZoneBall.cpp): grow (to the maximum with ballScaleBigMax, else
    // by ballScaleBigRadiusAdd) or shrink (to ballsScaleSmallRadiusAdd with
    // ballsScaleSmallMax, else by it).
    bool ballScaleBig = false, ballScaleBigMax = false;
    float ballScaleBigRadiusAdd = 0.0f;
    bool ballsScaleSmall = false, ballsScaleSmallMax = false;
    float ballsScaleSmallRadiusAdd = 0.0f;
    // Ride entries: the ball is carried along the curves of `platforms` (baked into
    // `samples` when the zone is first enabled), with the floor piece under it.
    bool useSplineAnimation = false;
    engine::Ref<engine::GameObject> splineAnimationFloor;
    std::vector<engine::Ref<BezierCurve::CurvePlatform>> platforms;

    // --- Run-time state ---
    bool triggerEnterBall = false;  // the ball has entered at least once
    std::shared_ptr<MovingBall::RideSamples> samples = std::make_shared<MovingBall::RideSamples>();

    // The ride path of platforms in world space: one list of samples per unit curve, each
    // curve starting where the one before ends (lifted by its offset).
    static MovingBall::RideSamples BakeRideSamples(
        const std::vector<engine::Ref<BezierCurve::CurvePlatform>>& platforms);

    // --- Portal (DetectionZonePortal.cpp): a zone that shows another world and leads into it ---
    bool usePortal = false;
    bool portalWorldIdCurrent = false;  // shows (and restores) the player's own world
    int portalWorldId = 0;              // world shown through the portal, or restored at this checkpoint
    std::shared_ptr<engine::Material> portalMaterial;     // surface; a private copy after set-up
    std::shared_ptr<engine::Material> portalMaterialOrj;  // the authored surface, once copied
    // Registers the portal with the camera (first time: the surface becomes a private copy).
    void PortalSetup();
    bool RegisterPortal(SmoothFollowCamera& camera) override;
    // The ball restarts at this checkpoint: every portal of the level opens again, and the
    // sky returns to the world this checkpoint stands in.
    void PortalCheckPointReset();
    void PortalChangeSkybox();
    void PortalChangeSkyboxCurrent();
    // The ball passed through: the sky and ball switch to the portal's world and the portal
    // closes until the ball restarts at a checkpoint (bound to ballTriggerEnter).
    void PortalEnter();

    // True when the object's layer bit is set in layerMask.
    static bool IsInLayerMask(const engine::GameObject* object, int layerMask);

    // Acts as if the ball had entered (when this zone and its collider are enabled and a
    // ball exists in the scene).
    void TriggerEnterBall();
    void HealthUp();
    void HealthDown();
    // Deactivates go after invokeTime, if it still exists.
    void DisableGameobject(engine::GameObject* go);
    void SetLayer10(engine::Transform* transform);
    void SetLayer9(engine::Transform* transform);
    // Wakes every active gravity prop below transform.
    void SetChildRigidbodyActive(engine::Transform* transform);
    void DetectCollisionsEnable(engine::Transform* parent) { DetectCollisions(parent, true); }
    void DetectCollisionsDisable(engine::Transform* parent) { DetectCollisions(parent, false); }
    // Every active zone's trigger flag and every gravity prop's collision detection below parent.
    void DetectCollisions(engine::Transform* parent, bool detectCollisions);

    void Start() override;
    void OnEnable() override;
    void OnDisable() override;
    void OnTriggerEnter(engine::Collider* other) override;
    void OnTriggerStay(engine::Collider* other) override;
    void OnTriggerExit(engine::Collider* other) override;

private:
    engine::Routine Enter(engine::Ref<engine::Collider> other);
    engine::Routine Exit(engine::Ref<engine::Collider> other);
    engine::Routine DisableLater(engine::Ref<engine::GameObject> go);
    void BallReactions(MovingBall* ball);
    void SizeReactions(MovingBall* ball);
    void StartRide(MovingBall* ball);
    void BodyEntered(engine::Rigidbody* body);
    void BodyExited(engine::Rigidbody* body);
    bool Ignored(const engine::Collider* other) const;
    // The follow camera of the ball that is `other`, or null.
    static SmoothFollowCamera* BallCamera(const engine::Collider* other);
};

}  // namespace com::quivo::game
