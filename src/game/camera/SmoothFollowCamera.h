#pragma once
// SmoothFollowCamera: the gameplay camera rig. After every frame the ball hands it its
// velocity (LateUpdated) and the rig eases towards a point behind and above the ball,
// turning with the ball's direction of travel at a rate that grows with speed.
//
// Modes by priority: frozen (break mode finished), break (the ball is lost: look at
// targetFinal and rise 40 units at 7.5 units/s), side view (a scripted spline ride), follow.
// Restart returns to follow mode. The skin carousels blend the rig into preview poses
// (SelectionCharacter). The pitch preset follows the camera-angle setting of
// LevelThemeManager (0: 20° pitch, 1: 30°), blended over cameraRotationTime when toggled.
//
// Portal view (portal levels): each portal slot shows another sky's world, rendered by
// portalCamera into one texture per world id just before cameraComponent renders; portals
// of one world share the texture. The main camera then clears only depth and skyCamera
// paints the current sky behind everything. Passing a portal switches sky and ball skin.
//
// Units: distances in world units, angles in degrees, rates per second. The rig moves
// `cameraTransform` (usually its own object); Orj values below −400 mean "not remembered".
#include <memory>
#include <utility>
#include <vector>

#include "engine/core/Quaternion.h"
#include "engine/core/Ref.h"
#include "engine/scene/Behaviour.h"

namespace engine {
class Camera;
class GameObject;
class Material;
class Transform;
}  // namespace engine

namespace com::quivo::game {

class SmoothFollowCamera : public engine::Behaviour {
public:
    // --- Authored references ---
    engine::Ref<engine::Transform> cameraTransform;  // the rig object moved and turned
    engine::Ref<engine::Camera> cameraComponent;     // the main camera
    engine::Ref<engine::Transform> target;           // the ball
    engine::Ref<engine::Transform> targetFinal;      // what break mode looks at
    engine::Ref<engine::Camera> skyCamera;           // paints the sky behind portal levels
    engine::Ref<engine::Camera> portalCamera;        // renders the portal worlds
    // The game around the portal view (a component implementing PortalGameLink).
    engine::Ref<engine::Component> portalGameLink;

    // --- Follow settings and state ---
    float heightOffset = 2.0f;  // above the followed point, rig frame; presets set 0.85
    float heightOffsetOrj = -500.0f;
    float distance = 15.0f;  // behind the followed point, rig frame
    float distanceOrj = -500.0f;
    float positionDamping = 5.0f;  // follow rate, 1/s
    bool useRotation = true;       // turn with the travel direction
    bool useRotationY = false;     // let the travel direction pitch the camera
    float rotationYLimit = 0.7f;   // upper limit of the travel direction's y
    engine::Vector3 rotation;      // applied after the heading; x = downward pitch
    engine::Vector3 rotationOrj;
    engine::Vector3 fisrtRotation;  // applied to the start orientation
    float fieldOfView = 30.0f;      // vertical, degrees
    float fieldOfViewOrjinal = -500.0f;
    bool breakCamera = false;
    bool breakCameraStop = false;
    float finalHeight = 0.0f;        // risen in break mode
    engine::Vector3 targetPosition;  // smoothed followed point
    engine::Quaternion targetRotation;
    float speedSmooth = 0.0f;
    bool splineAnimation = false;         // side view on a scripted ride (set by the ball)
    bool splineAnimationFirstOk = false;  // the ball reached the ride's path: catch up faster
    engine::Vector3 velocityFinal;
    engine::Vector3 velDirLast;
    bool cameraRotationChangeReady = true;  // no camera-angle transition running
    float cameraRotationTime = 0.25f;       // transition length, s
    float cameraRotationTimer = 0.0f;
    engine::Quaternion cameraRotationFirst;  // start orientation of the last Restart

    // --- Skin-preview poses ---
    float heightOffsetSelectionCharacter = -0.95f;
    float distanceSelectionCharacter = -3.0f;
    engine::Vector3 fisrtRotationSelectionCharacter{10.0f, 85.0f, 0.0f};
    float fieldOfViewSelectionCharacter = 75.0f;
    float heightOffsetSelectionCharacterSky = -1.0f;
    float distanceSelectionCharacterSky = -1.5f;
    engine::Vector3 fisrtRotationSelectionCharacterSky{5.0f, 110.0f, 0.0f};
    engine::Vector3 fisrtRotationSelectionCharacterSkyDynamic{5.0f, 110.0f, 0.0f};  // turning copy
    float fieldOfViewSelectionCharacterSky = 90.0f;
    float heightOffsetSelectionCharacterTrail = -2.5f;
    float distanceSelectionCharacterTrail = -1.0f;
    engine::Vector3 fisrtRotationSelectionCharacterTrail{25.0f, 110.0f, 0.0f};
    engine::Vector3 fisrtRotationSelectionCharacterTrailDynamic{25.0f, 110.0f, 0.0f};
    float fieldOfViewSelectionCharacterTrail = 90.0f;
    bool selectionCharacter = false;  // a preview pose is active
    float scTime = 0.0f;              // last preview blend

    // --- Portal state ---
    bool usePortal = false;
    std::vector<std::shared_ptr<engine::Material>> worldMaterials;   // sky materials by sky id
    std::vector<int> worldIds;                                       // sky id shown by each portal slot
    std::vector<int> worldIdsOrj;                                    // authored world id of each slot
    std::vector<int> ballIds;                                        // ball skin index of each slot
    std::vector<std::shared_ptr<engine::Material>> portalMaterials;  // surface of each slot
    std::vector<std::pair<engine::Ref<engine::GameObject>, std::shared_ptr<engine::Material>>> gos;

    // Per frame, after the frame's updates: velocity relative to what carries the ball.
    // maxSpeed and onGround do not change the camera.
    void LateUpdated(engine::Vector3 velocity, float maxSpeed, bool onGround);
    // Back to follow mode at a ball start; useFirstRotation also rebuilds the portal view.
    void Restart(engine::Vector3 position, engine::Quaternion rotation, bool useFirstRotation);
    void BreakCamera(bool ok, engine::Transform* target);
    bool isbreakCamera() const { return breakCamera; }
    void LockRotate(bool ok) { useRotation = !ok; }
    void LockRotateY(bool ok) { useRotationY = !ok; }

    // The camera-angle setting (LevelThemeManager.cameraAngle), 0 or 1.
    int cameraRotationType() const;
    void cameraRotationType(int value);
    // Flips the setting and blends to it over cameraRotationTime.
    void CameraRotationChangeToggle();
    // Applies the current setting at once.
    void CameraRotationChangeNow();
    // The preset blended between setting 0 (t = 0) and setting 1 (t = 1).
    void CameraRotationChange(float t);

    // Blends towards a skin-preview pose: time 0 = play pose, 1 = preview pose.
    void SelectionCharacter(float time, bool sky, bool trail);

    // Portal view (see the file comment).
    void PortalSetup();
    void PortalCameraActive(std::shared_ptr<engine::Material> mat, int worldId);
    void PortalCameraActiveCurrent(std::shared_ptr<engine::Material> mat);
    void PortalGo(engine::GameObject* go, std::shared_ptr<engine::Material> mat);
    void PortalChangeSkybox(int worldId);
    void PortalChangeSkyboxCurrent();
    // Renders every portal world into its texture, sorts the surfaces and paints the sky.
    void RenderPortals();

    void Awake() override;
    void Start() override;
    void OnEnable() override;
    void OnDisable() override;

private:
    void ApplyFieldOfView();
    void CameraRotationStep(float dt);
    void BreakStep(engine::Vector3 velocity, float dt);
    void SideViewStep(engine::Vector3 velocity, float dt);
    void FollowStep(engine::Vector3 velocity, float dt);
    void PlaceRig();
    int CurrentSkyId() const;
    class PortalGameLink* gameLink() const;

    int _preRenderHook = 0;
};

}  // namespace com::quivo::game
