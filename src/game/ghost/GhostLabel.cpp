/*
 * Positions a label and then turns it to the main camera; each early return leaves the new
 * position with the old rotation.
 */
#include "game/ghost/GhostLabel.h"

#include "engine/core/Quaternion.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Transform.h"

namespace com::quivo::game {

void PlaceLabel(engine::Transform* anchor, engine::Vector3 at) {
    anchor->position(at);
    engine::Scene* scene = anchor->gameObject()->scene();
    engine::Component* camera = scene ? scene->mainCamera() : nullptr;
    if (!camera) return;
    engine::Transform* eye = camera->transform();
    const engine::Vector3 toCamera = eye->position() - at;
    // A camera within 0.0001 units of the label gives no direction to look along.
    if (toCamera.sqrMagnitude() < 1e-8f) return;
    anchor->rotation(engine::Quaternion::LookRotation(toCamera, eye->up()) *
                     engine::Quaternion::Euler(0, 180, 0));
}

}  // namespace com::quivo::game
