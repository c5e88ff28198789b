// Linear fog and the sun on lit surfaces, on the offscreen GL path.
#include <gtest/gtest.h>

#include "engine/mesh/MeshFilter.h"
#include "engine/render/Camera.h"
#include "engine/render/GraphicsContext.h"
#include "engine/render/Light.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/Primitives.h"
#include "engine/render/RenderSettings.h"
#include "engine/render/SceneRenderer.h"
#include "engine/render/Texture2D.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Transform.h"

using namespace engine;

namespace {

class FogAndLightTest : public ::testing::Test {
protected:
    void SetUp() override {
        std::string error;
        // Needs a real GL context, because the tests read back drawn pixels.
        context = GraphicsContext::Open({.width = 96, .height = 96, .offscreen = true}, &error);
        // Skipping here keeps the test body from running with no context. TearDown still runs, and
        // resetting an empty pointer does nothing.
        if (!context) GTEST_SKIP() << "no offscreen GL context on this machine: " << error;
        camera = scene.CreateGameObject("Camera")->AddComponent<Camera>();
        camera->clearFlags(CameraClearFlags::SolidColor);
        camera->backgroundColor(Color::black());
        camera->farClipPlane(500.0f);
        sun = scene.CreateGameObject("Sun")->AddComponent<Light>();
        // Without shadows, the wall's brightness depends only on its angle to the light and on the
        // ambient light.
        sun->shadows = LightShadows::None;
    }
    void TearDown() override { context.reset(); }

    // A square facing the camera at distance, big enough to fill the middle of the view.
    void Wall(float distance, Color color) {
        GameObject* go = scene.CreateGameObject("Wall");
        go->transform()->position({0, 0, distance});
        // Turning -90 degrees about X takes the plane's upward side to -Z, back towards the camera
        // at the origin.
        go->transform()->rotation(Quaternion::Euler(-90, 0, 0));
        // The size grows with the distance, so the wall covers the same share of the view at 10
        // units as at 50.
        go->AddComponent<MeshFilter>()->sharedMesh(Primitives::Plane(distance, distance));
        auto m = std::make_shared<Material>("Lit");
        m->color(color);
        go->AddComponent<MeshRenderer>()->sharedMaterial(m);
    }
    // Draws a new frame on each call and reads the middle pixel of the 96 by 96 target, so the
    // tests can change a setting and call it again to see the effect.
    Color Centre() {
        SceneRenderer renderer;
        renderer.Render(scene);
        return context->ReadScreen()->GetPixel(48, 48);
    }

    std::unique_ptr<GraphicsContext> context;
    Scene scene{"FogAndLight"};
    Camera* camera = nullptr;
    Light* sun = nullptr;
};

}  // namespace

TEST_F(FogAndLightTest, FogFadesDistantSurfacesToTheFogColourLinearly) {
    RenderSettings::ambientLight = Color::white();
    // With the sun at zero and white ambient light, the wall shows its plain colour before fog is
    // mixed in.
    sun->intensity = 0.0f;
    RenderSettings::fogColor = Color(0.2f, 0.4f, 1.0f);
    RenderSettings::fogStartDistance = 0.0f;
    RenderSettings::fogEndDistance = 100.0f;
    Wall(50.0f, Color(1.0f, 0.4f, 0.2f));
    // At 50 on a range from 0 to 100 the fog covers half: red is (1.0 + 0.2) / 2 = 0.6 and blue
    // (0.2 + 1.0) / 2 = 0.6. Green is 0.4 in both colours, so it would show nothing.
    Color half = Centre();
    EXPECT_NEAR(half.r, 0.6f, 0.03f) << half;  // half-way: the average of wall and fog
    EXPECT_NEAR(half.b, 0.6f, 0.03f) << half;
    // The wall at 50 now lies beyond the end of the fog, so only the fog colour is left; the mix
    // must stop at full fog and not overshoot.
    RenderSettings::fogEndDistance = 40.0f;
    Color gone = Centre();
    EXPECT_NEAR(gone.r, 0.2f, 0.02f) << gone;
    EXPECT_NEAR(gone.b, 1.0f, 0.02f) << gone;
    RenderSettings::fog = false;
    Color clear = Centre();
    EXPECT_NEAR(clear.r, 1.0f, 0.02f) << clear;
    EXPECT_NEAR(clear.b, 0.2f, 0.02f) << clear;
}

TEST_F(FogAndLightTest, TheSunLightsWhatFacesItAndAmbientLightsTheRest) {
    RenderSettings::fog = false;
    RenderSettings::ambientLight = Color(0.2f, 0.2f, 0.2f);
    sun->color = Color::white();
    // Chosen with the ambient 0.2 so that a head-on hit adds up to exactly 1.0 and is not cut off.
    sun->intensity = 0.8f;
    Wall(10.0f, Color::white());
    // Light travelling away from the camera hits the wall's front face head on.
    sun->transform()->rotation(Quaternion::LookRotation(Vector3::forward()));
    EXPECT_NEAR(Centre().g, 1.0f, 0.02f);
    // At 60 degrees it brings half as much.
    sun->transform()->rotation(Quaternion::AngleAxis(60, Vector3::up()));
    // The cosine of 60 degrees is 0.5, so the sun adds 0.8 * 0.5 = 0.4 to the ambient 0.2.
    EXPECT_NEAR(Centre().g, 0.2f + 0.4f, 0.02f);
    // From behind the wall only ambient is left.
    sun->transform()->rotation(Quaternion::LookRotation(Vector3::back()));
    // The light now points the same way as the wall's normal. Its share must stop at zero, or it
    // would darken the ambient 0.2.
    EXPECT_NEAR(Centre().g, 0.2f, 0.02f);
}
