// The portal kind of DetectionZone: a surface that shows another world, registered with the
// follow camera's portal view, and the sky switch when the ball passes through.
#include "engine/physics/Collider.h"
#include "engine/render/Material.h"
#include "engine/render/MeshRenderer.h"
#include "engine/scene/GameObject.h"
#include "game/ball/BallGameLink.h"
#include "game/ball/DetectionZone.h"
#include "game/ball/MovingBall.h"
#include "game/camera/SmoothFollowCamera.h"

namespace com::quivo::game {

namespace {

// Gives null when no game is playing, the game has no ball or the ball has no camera, so callers
// need a single test.
SmoothFollowCamera* PlayCamera() {
    BallGameLink* game = BallGameLink::Playing();
    MovingBall* ball = game ? game->ball() : nullptr;
    return ball ? ball->smoothFollowCamera.get() : nullptr;
}

// Covers every collider on the object itself but none on its children. For a portal, this is what
// opens and closes it.
void SetCollidersEnabled(engine::GameObject* go, bool on) {
    for (engine::Collider* collider : go->GetComponents<engine::Collider>()) collider->enabled(on);
}

}  // namespace

void DetectionZone::PortalSetup() {
    if (SmoothFollowCamera* camera = PlayCamera()) RegisterPortal(*camera);
}

// May be called repeatedly: `portalMaterialOrj` is filled on the first call and marks the copy as
// made, so later calls only register again with the camera given.
bool DetectionZone::RegisterPortal(SmoothFollowCamera& camera) {
    if (!usePortal) return false;
    if (!portalMaterialOrj) {
        portalMaterialOrj = portalMaterial ? portalMaterial : std::make_shared<engine::Material>("Portal");
        // The copy keeps what the camera does to this surface away from other objects that use the
        // authored material.
        portalMaterial = std::make_shared<engine::Material>(*portalMaterialOrj);
        // The surface is this object's renderer, or the first one below it.
        engine::MeshRenderer* surface = GetComponent<engine::MeshRenderer>();
        if (!surface) surface = gameObject()->GetComponentInChildren<engine::MeshRenderer>(true);
        if (surface) surface->sharedMaterial(portalMaterial);
    }
    if (portalWorldIdCurrent)
        camera.PortalCameraActiveCurrent(portalMaterial);
    else
        camera.PortalCameraActive(portalMaterial, portalWorldId);
    camera.PortalGo(gameObject(), portalMaterial);
    return true;
}

void DetectionZone::PortalCheckPointReset() {
    BallGameLink* game = BallGameLink::Playing();
    if (!game || !game->level()) return;
    bool any = false;
    for (DetectionZone* zone : game->level()->GetComponentsInChildren<DetectionZone>()) {
        if (!zone->usePortal) continue;
        SetCollidersEnabled(zone->gameObject(), true);
        any = true;
    }
    // A level without portals keeps its sky, whatever world this checkpoint names.
    if (!any) return;
    // The sky follows this checkpoint's own settings, not those of the portals just opened. A
    // checkpoint with `portalWorldId` 2 asks for world 2, unless it is marked as the current
    // world.
    if (portalWorldIdCurrent)
        PortalChangeSkyboxCurrent();
    else
        PortalChangeSkybox();
}

void DetectionZone::PortalChangeSkybox() {
    if (SmoothFollowCamera* camera = PlayCamera()) camera->PortalChangeSkybox(portalWorldId);
}

void DetectionZone::PortalChangeSkyboxCurrent() {
    if (SmoothFollowCamera* camera = PlayCamera()) camera->PortalChangeSkyboxCurrent();
}

void DetectionZone::PortalEnter() {
    if (!usePortal) return;
    if (portalWorldIdCurrent)
        PortalChangeSkyboxCurrent();
    else
        PortalChangeSkybox();
    // With its colliders off the portal cannot be entered again until PortalCheckPointReset turns
    // them back on.
    SetCollidersEnabled(gameObject(), false);
}

}  // namespace com::quivo::game
