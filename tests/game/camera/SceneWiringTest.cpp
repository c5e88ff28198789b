// The camera rig, the theme manager prefab and the quality manager wired in a scene file,
// as the game scene holds them (docs/camera.md shows the same nodes).
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "engine/assets/PrefabLoader.h"
#include "engine/prefs/PlayerPrefs.h"
#include "engine/render/Camera.h"
#include "engine/render/Light.h"
#include "engine/render/RenderSettings.h"
#include "engine/scene/GameObject.h"
#include "engine/time/Time.h"
#include "game/camera/SmoothFollowCamera.h"
#include "game/presentation/LevelThemeManager.h"
#include "game/presentation/QualityManager.h"
#include "game/skins/CharacterSky.h"
#include "support/SceneTestContext.h"

using namespace engine;
using namespace com::quivo::game;

namespace {

// In this scene "@id" names a node and "@id:Type" a component on it. The camera node refers to the
// portal and sky cameras before they are declared as its children, so references can only be
// resolved once the nodes exist. The mask -257 has every bit set except bit 8, so the portal
// camera skips layer 8, while mask 0 leaves the sky camera no layer to draw.
const char* kScene = R"({ "name": "Game", "children": [
  { "id": "camera", "name": "Main Camera", "tag": "MainCamera",
    "components": [
      { "type": "Camera", "fieldOfView": 30, "nearClipPlane": 0.3, "farClipPlane": 410 },
      { "type": "SmoothFollowCamera", "cameraTransform": "@camera", "cameraComponent": "@camera:Camera",
        "portalCamera": "@portalCamera:Camera", "skyCamera": "@skyCamera:Camera" } ],
    "children": [
      { "id": "portalCamera", "name": "Portal Camera",
        "components": [ { "type": "Camera", "enabled": false, "cullingMask": -257 } ] },
      { "id": "skyCamera", "name": "Sky Camera",
        "components": [ { "type": "Camera", "enabled": false, "cullingMask": 0 } ] } ] },
  { "id": "sun", "name": "Sun", "components": [ { "type": "Light", "shadows": 1 } ] },
  { "name": "Managers", "children": [
    { "prefab": "themes/LevelThemeManager",
      "overrides": { "LevelThemeManager": { "sun": "@sun", "cameras": ["@camera:Camera"],
                                            "smoothFollowCamera": "@camera:SmoothFollowCamera" } } },
    { "name": "QualityManager", "components": [ { "type": "QualityManager" } ] } ] } ] })";

}  // namespace

// Loads the scene, runs one frame so the components wake and start, then checks the links before
// using them. The asserts on pointers and list sizes come first because the later checks
// dereference them.
TEST(SceneWiring, TheRigThemesAndQualityFindEachOtherFromTheSceneFile) {
    cirrus::test::SceneTestContext ctx;
    PrefabLoader loader("test scene");
    ASSERT_NE(loader.Load(nlohmann::json::parse(kScene), ctx.scene()), nullptr) << loader.errorText();
    ctx.StepFrame();

    auto* themes = LevelThemeManager::Instance();
    auto* rig = ctx.scene().FindObjectOfType<SmoothFollowCamera>();
    ASSERT_NE(themes, nullptr);
    ASSERT_NE(rig, nullptr);
    ASSERT_TRUE(themes->sun);
    ASSERT_EQ(themes->cameras.size(), 1u);
    EXPECT_EQ(themes->smoothFollowCamera.get(), rig);
    EXPECT_TRUE(rig->portalCamera && rig->skyCamera && rig->cameraComponent);
    EXPECT_FLOAT_EQ(Time::fixedDeltaTime(), 1.0f / 60.0f);  // the quality manager woke on preset 3

    themes->levelTheme(7);  // wraps into the shipped list
    // The index is read back from the manager after wrapping, so the test holds for any number of
    // shipped themes. Sun colour, camera background and skybox must then all follow from that one
    // choice.
    const LevelTheme& theme = themes->levelThemes()[static_cast<std::size_t>(themes->levelTheme())];
    EXPECT_EQ(themes->sun->GetComponent<Light>()->color, theme.sunColor);
    EXPECT_EQ(themes->cameras[0]->backgroundColor(), theme.fogColor);
    EXPECT_EQ(RenderSettings::skybox, themes->currentSky()->material);

    // Restarting has the rig apply the stored camera angle, which shows up both as its pitch and
    // as the field of view of the camera it was linked to.
    rig->Restart(Vector3::zero(), Quaternion::identity(), true);  // angle 1 on a fresh install
    EXPECT_FLOAT_EQ(rig->rotation.x, 30.0f);
    EXPECT_FLOAT_EQ(rig->cameraComponent->fieldOfView(), 30.0f);
}
