// Camera projection and the conversions between world, viewport and screen points, on
// known values. Runs headless: no GL involved.
#include <gtest/gtest.h>

#include <cmath>

#include "engine/core/Mathf.h"
#include "engine/platform/Input.h"
#include "engine/render/Camera.h"
#include "engine/render/RenderTexture.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Transform.h"

using namespace engine;

namespace {

// Compares each axis on its own, so a failure shows which one is off, along with both whole
// vectors.
void ExpectNear(Vector3 a, Vector3 b, float eps = 1e-3f) {
    EXPECT_NEAR(a.x, b.x, eps) << a << " vs " << b;
    EXPECT_NEAR(a.y, b.y, eps) << a << " vs " << b;
    EXPECT_NEAR(a.z, b.z, eps) << a << " vs " << b;
}

class CameraTest : public ::testing::Test {
protected:
    // The screen size is shared by the whole process. It is set again after each test too, so
    // later tests start from the same 1080 by 1920.
    void SetUp() override { Input::SetScreenSize(1080, 1920); }
    void TearDown() override { Input::SetScreenSize(1080, 1920); }

    // Position and rotation are set in world space, and the camera looks along its local +Z. Each
    // call adds another camera to the same scene.
    Camera* MakeCamera(Vector3 position = {}, Quaternion rotation = Quaternion::identity()) {
        GameObject* go = scene.CreateGameObject("Camera");
        go->transform()->position(position);
        go->transform()->rotation(rotation);
        return go->AddComponent<Camera>();
    }

    // The test framework builds a new fixture for each test, so cameras made in one do not show up
    // in the next.
    Scene scene{"CameraTest"};
};

}  // namespace

TEST_F(CameraTest, ScreenCentreIsViewportCentreAndAspectFollowsTheScreen) {
    Camera* cam = MakeCamera();
    // 540 of 1080 and 960 of 1920 are both one half. The z value is a distance and passes through
    // unchanged.
    ExpectNear(cam->ScreenToViewportPoint({540, 960, 7}), {0.5f, 0.5f, 7});
    ExpectNear(cam->ScreenToViewportPoint({0, 0, 0}), {0, 0, 0});
    ExpectNear(cam->ViewportToScreenPoint({1, 1, 2}), {1080, 1920, 2});
    EXPECT_EQ(cam->pixelWidth(), 1080);
    EXPECT_EQ(cam->pixelHeight(), 1920);
    EXPECT_NEAR(cam->aspect(), 1080.0f / 1920.0f, 1e-6f);

    // A half-width rect on the right halves the pixel size and moves the origin.
    cam->rect({0.5f, 0, 0.5f, 1});
    EXPECT_EQ(cam->pixelWidth(), 540);
    // The rect starts at x = 0.5 * 1080 = 540, so that pixel is now viewport 0.
    ExpectNear(cam->ScreenToViewportPoint({540, 0, 0}), {0, 0, 0});
    // Measured from the moved origin and in the halved width: (810 - 540) / 540 = 0.5.
    ExpectNear(cam->ScreenToViewportPoint({810, 960, 0}), {0.5f, 0.5f, 0});

    // A target texture, not the screen, sizes the camera.
    cam->rect({0, 0, 1, 1});
    // The rect was put back to full size first, so the 200 by 100 comes from the texture alone and
    // the aspect is 2.
    cam->targetTexture(std::make_shared<RenderTexture>(200, 100, 0));
    EXPECT_EQ(cam->pixelWidth(), 200);
    EXPECT_EQ(cam->pixelHeight(), 100);
    EXPECT_NEAR(cam->aspect(), 2.0f, 1e-6f);
}

TEST_F(CameraTest, LooksAlongLocalPlusZ) {
    struct Case {
        Vector3 position;
        Vector3 euler;
    } cases[] = {{{0, 0, 0}, {0, 0, 0}},
                 {{3, 2, -5}, {0, 90, 0}},
                 {{-1, 10, 4}, {30, -45, 0}},
                 {{0, 5, 0}, {20, 180, 10}}};
    for (const Case& c : cases) {
        Quaternion q = Quaternion::Euler(c.euler);
        Camera* cam = MakeCamera(c.position, q);
        // Ten units straight ahead. With the camera at (3, 2, -5) and turned 90 degrees about Y
        // this is (13, 2, -5), which must land in the middle of the view at distance 10.
        Vector3 ahead = c.position + q * Vector3::forward() * 10.0f;
        ExpectNear(cam->WorldToViewportPoint(ahead), {0.5f, 0.5f, 10.0f});
        // Behind the camera the distance is negative.
        EXPECT_LT(cam->WorldToViewportPoint(c.position - q * Vector3::forward()).z, 0.0f);
        // The camera's right and up are the viewport's +x and +y.
        EXPECT_GT(cam->WorldToViewportPoint(ahead + q * Vector3::right()).x, 0.5f);
        EXPECT_GT(cam->WorldToViewportPoint(ahead + q * Vector3::up()).y, 0.5f);
        // GL eye space looks down -Z.
        Vector3 eye = cam->worldToCameraMatrix().MultiplyPoint3x4(ahead);
        // The same point is at +10 as a viewport distance but at -10 in eye space, so the two
        // conventions differ in sign.
        ExpectNear(eye, {0, 0, -10});
    }
}

TEST_F(CameraTest, FieldOfViewIsVerticalAndEdgesMapToViewportBorders) {
    Camera* cam = MakeCamera();
    cam->fieldOfView(30.0f);
    float d = 20.0f;
    // The field of view is the full vertical angle, so half of 30 degrees spans from the centre to
    // the top edge: 20 * tan(15°) is about 5.36.
    float halfHeight = d * std::tan(15.0f * Mathf::Deg2Rad);
    // The width follows from the aspect: 5.36 * 0.5625 is about 3.01.
    float halfWidth = halfHeight * cam->aspect();
    ExpectNear(cam->WorldToViewportPoint({0, halfHeight, d}), {0.5f, 1.0f, d});
    ExpectNear(cam->WorldToViewportPoint({-halfWidth, -halfHeight, d}), {0.0f, 0.0f, d});
    ExpectNear(cam->ViewportToWorldPoint({1.0f, 0.5f, d}), {halfWidth, 0, d});
}

TEST_F(CameraTest, ConversionsRoundTrip) {
    Camera* cam = MakeCamera({2, 6, -8}, Quaternion::Euler(25, 15, 0));
    cam->nearClipPlane(0.5f);
    cam->farClipPlane(410.0f);
    // Includes a corner point lying exactly on the near plane at 0.5, and a far one at 300, still
    // inside the far plane at 410.
    const Vector3 viewportPoints[] = {
        {0.5f, 0.5f, 5}, {0.1f, 0.9f, 30}, {1.0f, 0.0f, 0.5f}, {0.25f, 0.75f, 300}};
    for (Vector3 v : viewportPoints) {
        Vector3 world = cam->ViewportToWorldPoint(v);
        // The tolerance grows with distance, since float error does too: at 300 it is 3 * 0.002 =
        // 0.006, while the nearer points keep 0.002.
        ExpectNear(cam->WorldToViewportPoint(world), v, 2e-3f * std::max(1.0f, v.z * 0.01f));
        Vector3 screen = cam->ViewportToScreenPoint(v);
        ExpectNear(cam->ScreenToWorldPoint(screen), world, 1e-2f);
        // Looser because these are pixels: one unit of viewport height is 1920 of them.
        ExpectNear(cam->WorldToScreenPoint(world), screen, 0.05f);
    }
}

TEST_F(CameraTest, RaysStartOnTheNearPlaneAndPassThroughThePoint) {
    Camera* cam = MakeCamera({0, 3, 0}, Quaternion::Euler(90, 0, 0));  // looking straight down
    cam->nearClipPlane(1.0f);
    Ray centre = cam->ScreenPointToRay({540, 960, 0});
    // The camera is at y 3 looking down with its near plane 1 away, so the ray starts at y 2.
    ExpectNear(centre.origin, {0, 2, 0});
    ExpectNear(centre.direction, {0, -1, 0});

    Ray corner = cam->ViewportPointToRay({1, 1, 0});
    // Solves origin.y + t * direction.y = 0 for t, giving the point where the ray meets the plane
    // y = 0.
    Vector3 onGround = corner.GetPoint(-corner.origin.y / corner.direction.y);
    // The z is the distance along the view direction, so it is the camera's height of 3, although
    // the slanted ray itself is longer.
    ExpectNear(cam->WorldToViewportPoint(onGround), {1, 1, 3}, 1e-3f);
    EXPECT_NEAR(corner.direction.magnitude(), 1.0f, 1e-5f);
}

TEST_F(CameraTest, ExplicitProjectionAndCullingMatricesWinUntilReset) {
    Camera* cam = MakeCamera({0, 0, -10});
    // Taken before anything is overridden, to compare with after the reset.
    Matrix4x4 defaultProjection = cam->projectionMatrix();
    Matrix4x4 wide = Matrix4x4::Perspective(90, 1, 0.3f, 100);
    cam->projectionMatrix(wide);
    EXPECT_EQ(cam->projectionMatrix(), wide);
    // Until a culling matrix is set explicitly, it is derived from the current projection, here
    // the overridden one, times the view matrix.
    EXPECT_EQ(cam->cullingMatrix(), wide * cam->worldToCameraMatrix());
    Matrix4x4 culling = Matrix4x4::Ortho(-1, 1, -1, 1, 0, 10);
    cam->cullingMatrix(culling);
    EXPECT_EQ(cam->cullingMatrix(), culling);
    cam->ResetProjectionMatrix();
    cam->ResetCullingMatrix();
    EXPECT_EQ(cam->projectionMatrix(), defaultProjection);
    // With both overrides gone, culling is again built from the default projection.
    EXPECT_EQ(cam->cullingMatrix(), defaultProjection * cam->worldToCameraMatrix());

    cam->aspect(2.0f);
    EXPECT_FLOAT_EQ(cam->aspect(), 2.0f);
    cam->ResetAspect();
    EXPECT_NEAR(cam->aspect(), 1080.0f / 1920.0f, 1e-6f);
}

TEST_F(CameraTest, MainIsTheFirstEnabledCameraTaggedMainCamera) {
    EXPECT_EQ(Camera::main(), nullptr);
    Camera* other = MakeCamera();
    Camera* first = MakeCamera();
    Camera* second = MakeCamera();
    first->gameObject()->tag("MainCamera");
    second->gameObject()->tag("MainCamera");
    // The camera made before it has no tag and is passed over. Of the two tagged ones, the one
    // created and tagged earlier wins.
    EXPECT_EQ(Camera::main(), first);
    EXPECT_EQ(scene.mainCamera(), first);
    first->enabled(false);
    EXPECT_EQ(Camera::main(), second);
    // Here the camera component itself stays enabled; its inactive object is enough to rule it
    // out.
    second->gameObject()->SetActive(false);
    EXPECT_EQ(Camera::main(), nullptr);
    // The untagged camera is still there, so the null above shows that main does not fall back to
    // it.
    EXPECT_NE(other, nullptr);
    scene.DestroyImmediate(first->gameObject());
    EXPECT_EQ(Camera::main(), nullptr);
}

TEST_F(CameraTest, PreRenderHooksRunBeforeRenderingAndCanBeRemoved) {
    Camera* cam = MakeCamera();
    std::vector<std::string> calls;
    // A global hook is told which camera is about to render, so the callback can check that it is
    // this one.
    int global =
        Camera::AddGlobalPreRenderHook([&](Camera& c) { calls.push_back(&c == cam ? "global" : "?"); });
    int own = cam->AddPreRenderHook([&](Camera&) { calls.push_back("own"); });
    cam->Render();
    // The order counts too: global hooks run before the camera's own.
    EXPECT_EQ(calls, (std::vector<std::string>{"global", "own"}));
    // The hook outlives this camera if it stays registered, and its callback refers to local
    // variables here, so it must be removed before the test returns.
    Camera::RemoveGlobalPreRenderHook(global);
    cam->RemovePreRenderHook(own);
    cam->Render();
    // Still the two entries from the first Render, so neither hook ran again.
    EXPECT_EQ(calls.size(), 2u);
}
