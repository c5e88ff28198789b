/*
 * Checks how InputManager turns a pointer position in pixels into viewport coordinates and a
 * camera ray. The fixture tags its camera before adding the manager, so that the main camera is
 * there to be found. Tests push pointer events and begin input frames by hand, then read the
 * manager directly without stepping the scene.
 */
#include <gtest/gtest.h>

#include "engine/platform/Input.h"
#include "engine/render/Camera.h"
#include "engine/scene/Transform.h"
#include "game/foundation/InputManager.h"
#include "support/SceneTestContext.h"

using cirrus::test::SceneTestContext;
using com::quivo::game::InputManager;
using engine::Input;
using engine::PointerEvent;
using engine::Vector3;

namespace {

struct InputManagerFixture : ::testing::Test {
    SceneTestContext ctx;
    engine::Camera* camera = nullptr;
    InputManager* input = nullptr;

    void SetUp() override {
        auto* camObject = ctx.Create("Main Camera");
        camObject->tag("MainCamera");
        camera = camObject->AddComponent<engine::Camera>();
        input = ctx.Create("Input")->AddComponent<InputManager>();
    }
    void Press(float x, float y) {
        // A pushed event counts only once a frame begins, so both calls are needed before the
        // position is read.
        Input::Push({PointerEvent::Kind::Down, {x, y}, 0});
        Input::BeginFrame();
    }
};

TEST_F(InputManagerFixture, TakesTheMainCameraAndSwitchesMultiTouchOff) {
    Input::multiTouchEnabled(true);
    // The fixture's manager was added before the flag was raised, so it takes a new one to show
    // the switching off.
    auto* fresh = ctx.Create("Input2")->AddComponent<InputManager>();
    EXPECT_FALSE(fresh->MultiTouchEnabled());
    EXPECT_EQ(input->GetTouchCamera(), camera);
}

TEST_F(InputManagerFixture, ScreenCentreIsTheViewportCentreAtAnyResolution) {
    for (auto [w, h] : {std::pair{1080, 1920}, std::pair{540, 960}, std::pair{1600, 900}}) {
        Input::SetScreenSize(w, h);
        Press(w * 0.5f, h * 0.5f);
        Vector3 v = input->GetMousePos();
        EXPECT_NEAR(v.x, 0.5f, 1e-5f) << w << "x" << h;
        EXPECT_NEAR(v.y, 0.5f, 1e-5f);
        EXPECT_EQ(v.z, 0.0f);
        // Lifts the finger so that the next screen size begins with a fresh touch.
        Input::Push({PointerEvent::Kind::Up, {w * 0.5f, h * 0.5f}, 0});
        Input::BeginFrame();
    }
}

TEST_F(InputManagerFixture, RayAndViewPositionFollowTheCamera) {
    Input::SetScreenSize(1080, 1920);
    camera->transform()->position({0, 2, -10});
    Press(540, 960);
    engine::Ray ray = input->GetCameraRay();
    EXPECT_NEAR(ray.direction.z, 1.0f, 1e-4f);
    Vector3 ahead = input->GetObjectToViewPos({0, 2, 0});
    EXPECT_NEAR(ahead.x, 0.5f, 1e-5f);
    EXPECT_NEAR(ahead.y, 0.5f, 1e-5f);
    // The point lies on the camera's axis, so x and y are 0.5, and z is its distance: 0 - (-10) =
    // 10.
    EXPECT_NEAR(ahead.z, 10.0f, 1e-4f);
}

}  // namespace
