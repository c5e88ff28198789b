/*
 * Builds the scene that follow-camera tests start from and gives them helpers to drive and check
 * it. SetUp creates the skies, the theme manager that points at them, then the ball and the camera
 * rig, and links rig and manager before it runs the first frame. A test derived from the fixture
 * advances the rig with Frame and compares outcomes through SkyMaterial and SameRotation.
 */
#pragma once
// A headless follow-camera rig: the main camera on the rig object, a ball to follow, the
// theme manager holding the camera-angle setting and twelve sky skins (ids 0 … 11) with a
// plain material each.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/core/Quaternion.h"
#include "engine/prefs/PlayerPrefs.h"
#include "engine/render/Camera.h"
#include "engine/render/Material.h"
#include "engine/render/RenderSettings.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Transform.h"
#include "game/camera/SmoothFollowCamera.h"
#include "game/presentation/LevelThemeManager.h"
#include "game/skins/CharacterSky.h"
#include "support/SceneTestContext.h"

namespace cirrus::test {

// Quaternions equal up to sign, component-wise within tol.
inline ::testing::AssertionResult SameRotation(const engine::Quaternion& a, const engine::Quaternion& b,
                                               float tol = 1e-4f) {
    // q and -q describe the same rotation, so b is flipped when the two point to opposite halves:
    // (0, 0, 0, 1) against (0, 0, 0, -1) has dot -1, sign -1 and no difference left.
    const float sign = engine::Quaternion::Dot(a, b) < 0.0f ? -1.0f : 1.0f;
    for (int i = 0; i < 4; ++i)
        if (std::fabs(a[i] - sign * b[i]) > tol)
            return ::testing::AssertionFailure() << a << " differs from " << b;
    return ::testing::AssertionSuccess();
}

class CameraRig : public ::testing::Test {
protected:
    void SetUp() override {
        auto* skies = ctx.Create("Skies");
        for (int id = 0; id < 12; ++id) {
            auto* sky = ctx.Create("Sky_" + std::to_string(id), skies->transform())
                            ->AddComponent<com::quivo::game::CharacterSky>();
            sky->characterName = "SKY_" + std::to_string(id);
            // Each sky owns a separate material with its own name, so a test can tell skies apart
            // by pointer as well as by name.
            sky->material = std::make_shared<engine::Material>("Sky");
            sky->material->name = "Sky_" + std::to_string(id);
        }
        themes = ctx.Create("LevelThemeManager")->AddComponent<com::quivo::game::LevelThemeManager>();
        themes->skiesPrefab = skies;

        ball = ctx.Create("Ball")->transform();
        auto* rigObject = ctx.Create("Main Camera");
        rigObject->tag("MainCamera");
        camera = rigObject->AddComponent<engine::Camera>();
        rig = rigObject->AddComponent<com::quivo::game::SmoothFollowCamera>();
        rig->cameraTransform = rigObject->transform();
        rig->cameraComponent = camera;
        rig->target = ball;
        themes->smoothFollowCamera = rig;
        ctx.StepFrame();  // Start
    }

    // Indexes the manager's list directly, so id must be 0 to 11 and the skies must be listed in
    // the order SetUp created them.
    std::shared_ptr<engine::Material> SkyMaterial(int id) const {
        return themes->allSkies()[static_cast<std::size_t>(id)]->material;
    }

    // One frame, then the ball's hand-over to the camera.
    void Frame(engine::Vector3 velocity) {
        ctx.StepFrame();
        rig->LateUpdated(velocity, 10.0f, true);
    }

    SceneTestContext ctx;
    com::quivo::game::LevelThemeManager* themes = nullptr;
    com::quivo::game::SmoothFollowCamera* rig = nullptr;
    engine::Camera* camera = nullptr;
    engine::Transform* ball = nullptr;
};

}  // namespace cirrus::test
