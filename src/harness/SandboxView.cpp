/*
 * Dresses an existing sandbox world for viewing: light, camera, follow rig and fallback visuals.
 * The camera object and the rig are separate, joined by pointers, and the ball gets pointers back
 * to both, so steering follows the view. The two fallback steps at the end fill in only what the
 * level or skin lacks.
 */
#include "harness/SandboxView.h"

#include "engine/assets/AssetDatabase.h"
#include "engine/mesh/MeshFilter.h"
#include "engine/render/Camera.h"
#include "engine/render/Light.h"
#include "engine/render/Material.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/Primitives.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Transform.h"
#include "game/ball/MovingBall.h"
#include "game/camera/SmoothFollowCamera.h"
#include "game/presentation/LevelThemeManager.h"
#include "game/track/CurvePlatform.h"
#include "harness/SandboxWorld.h"

namespace cirrus {

using engine::GameObject;

void SandboxView::Build(SandboxWorld& world) {
    engine::Scene& scene = world.scene();
    com::quivo::game::MovingBall* ball = world.ball();

    GameObject* sun = scene.CreateGameObject("Sun");
    sun->transform()->rotation(engine::Quaternion::Euler(50, -30, 0));
    sun->AddComponent<engine::Light>();

    GameObject* view = scene.CreateGameObject("Main Camera");
    auto* camera = view->AddComponent<engine::Camera>();
    // The follow camera reads the player's camera-angle setting from the theme manager.
    if (!scene.FindObjectOfType<com::quivo::game::LevelThemeManager>())
        scene.CreateGameObject("LevelThemeManager")->AddComponent<com::quivo::game::LevelThemeManager>();
    GameObject* rig = scene.CreateGameObject("FollowCamera");
    auto* follow = rig->AddComponent<com::quivo::game::SmoothFollowCamera>();
    follow->cameraTransform = view->transform();
    follow->cameraComponent = camera;
    // The ball is used without a null test, so CreateBall must have succeeded before this runs.
    follow->target = ball->transform();
    ball->smoothFollowCamera = follow;
    ball->playerInputSpace = view->transform();

    if (ball->ball) {
        // A filter that already has a mesh keeps it, and a skin object without a filter is left as
        // it is.
        if (auto* filter = ball->ball->GetComponent<engine::MeshFilter>(); filter && !filter->sharedMesh())
            filter->sharedMesh(engine::Primitives::Sphere(0.5f));
    }
    if (GameObject* level = world.level()) {
        // Loaded once before the loop, so the platforms that need it share one material.
        auto material = engine::AssetDatabase::Main().Load<engine::Material>("materials/Platform1").shared();
        for (auto* platform : level->GetComponentsInChildren<com::quivo::BezierCurve::CurvePlatform>()) {
            // A platform with its own renderer is skipped, which also avoids a second renderer on
            // the same object.
            if (platform->GetComponent<engine::MeshRenderer>()) continue;
            platform->gameObject()->AddComponent<engine::MeshRenderer>()->sharedMaterial(material);
        }
    }
}

}  // namespace cirrus
