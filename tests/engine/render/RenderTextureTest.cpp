// Cameras drawing into textures that other surfaces show (the portal view), cameras that
// clear only depth, and screen capture into a render texture — on the offscreen GL path.
#include <gtest/gtest.h>

#include "engine/mesh/MeshFilter.h"
#include "engine/render/Camera.h"
#include "engine/render/Graphics.h"
#include "engine/render/GraphicsContext.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/Primitives.h"
#include "engine/render/RenderSettings.h"
#include "engine/render/RenderTexture.h"
#include "engine/render/SceneRenderer.h"
#include "engine/render/Texture2D.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Transform.h"

using namespace engine;

namespace {

constexpr int kSize = 128;
// Both colours have red at 0.1, so only green (0.8 against 0.2) and blue (0.2 against 0.9) tell
// them apart. Those gaps are far wider than the tolerance in ExpectColor.
const Color kWorldColor{0.1f, 0.8f, 0.2f}, kScreenColor{0.1f, 0.2f, 0.9f};

// Takes a point from WorldToScreenPoint. The casts drop the fraction, so 64.7 reads pixel 64, and
// z is ignored.
Color Pixel(const Texture2D& image, Vector3 screen) {
    return image.GetPixel(static_cast<int>(screen.x), static_cast<int>(screen.y));
}

// The tolerance of 0.03 is between seven and eight steps of an 8-bit channel. Alpha is not
// compared.
void ExpectColor(Color got, Color want, const char* what) {
    EXPECT_NEAR(got.r, want.r, 0.03f) << what << ": " << got;
    EXPECT_NEAR(got.g, want.g, 0.03f) << what << ": " << got;
    EXPECT_NEAR(got.b, want.b, 0.03f) << what << ": " << got;
}

class RenderTextureTest : public ::testing::Test {
protected:
    void SetUp() override {
        // Fog could tint the flat colours that the tests compare.
        RenderSettings::fog = false;
        std::string error;
        context = GraphicsContext::Open({.width = kSize, .height = kSize, .offscreen = true}, &error);
        // A skip in SetUp keeps the test body from running, so the bodies can use context without
        // a null check. TearDown still runs, and resetting an empty pointer does nothing.
        if (!context) GTEST_SKIP() << "no offscreen GL context on this machine: " << error;
    }
    void TearDown() override { context.reset(); }

    // Every camera gets the same position and no rotation, so a world point lands on the same part
    // of the picture whichever camera draws it.
    Camera* MakeCamera(const char* name, Color background, CameraClearFlags clear) {
        GameObject* go = scene.CreateGameObject(name);
        go->transform()->position({0, 0, -5});
        auto* cam = go->AddComponent<Camera>();
        cam->backgroundColor(background);
        cam->clearFlags(clear);
        return cam;
    }
    GameObject* MakeQuad(std::shared_ptr<Material> material, Vector3 at, float size) {
        GameObject* go = scene.CreateGameObject("Quad");
        go->transform()->position(at);
        go->transform()->rotation(Quaternion::Euler(-90, 0, 0));  // the plane's +Y faces the camera
        go->AddComponent<MeshFilter>()->sharedMesh(Primitives::Plane(size, size));
        go->AddComponent<MeshRenderer>()->sharedMaterial(std::move(material));
        return go;
    }

    std::unique_ptr<GraphicsContext> context;
    Scene scene{"RenderTexture"};
};

}  // namespace

// One Render call covers the whole chain: the main camera's hook makes the portal camera fill the
// texture, then the main camera draws the quad that samples it.
TEST_F(RenderTextureTest, ASurfaceShowsWhatAnotherCameraRenderedIntoItsTexture) {
    Camera* main = MakeCamera("Main", kScreenColor, CameraClearFlags::SolidColor);
    Camera* world = MakeCamera("Portal camera", kWorldColor, CameraClearFlags::SolidColor);
    // While disabled it is left out of the renderer's own pass, but an explicit Render() still
    // draws it.
    world->enabled(false);  // rendered by hand before the main camera, as portals are
    auto texture = std::make_shared<RenderTexture>(64, 64, 0);
    world->targetTexture(texture);
    auto surface = std::make_shared<Material>("Unlit");
    // The material and the portal camera hold the same texture object, so what the camera draws
    // shows on the quad without a copy. The drawing must come first, or the quad would show stale
    // content.
    surface->mainTexture(texture);
    MakeQuad(surface, {0, 0, 0}, 2.0f);
    int renders = 0;
    // The lambda captures locals by reference, which is fine here because the only frame is
    // rendered before they go out of scope.
    main->AddPreRenderHook([&](Camera&) {
        world->Render();
        ++renders;
    });

    SceneRenderer renderer;
    renderer.Render(scene);
    auto image = context->ReadScreen();
    ASSERT_TRUE(image);
    EXPECT_EQ(renders, 1);
    ExpectColor(Pixel(*image, main->WorldToScreenPoint({0, 0, 0})), kWorldColor, "portal surface");
    // Pixel (2, 2) is near a corner, outside the quad centred on the origin, so the main camera's
    // own background must show there.
    ExpectColor(image->GetPixel(2, 2), kScreenColor, "around it");

    // The texture itself holds the other camera's picture.
    std::vector<uint8_t> pixels;
    // Reads the single pixel at the middle of the 64 by 64 texture. Byte 1 is green, and 0.8 * 255
    // = 204.
    ASSERT_TRUE(Graphics::backend().ReadPixels(texture.get(), 32, 32, 1, 1, pixels));
    EXPECT_NEAR(pixels[1], 204, 3);
}

TEST_F(RenderTextureTest, ADepthOnlyCameraDrawsOverTheEarlierPictureAndCaptureCopiesTheScreen) {
    Camera* back = MakeCamera("Sky camera", kScreenColor, CameraClearFlags::SolidColor);
    Camera* front = MakeCamera("Main", Color::black(), CameraClearFlags::Depth);
    // The higher depth makes this camera draw after the back one. In the opposite order the back
    // camera's solid clear would wipe out the quad.
    front->depth(1.0f);
    // With an empty mask the red quad on the screen can only have come from the front camera.
    back->cullingMask(0);  // draws only its background
    auto red = std::make_shared<Material>("Unlit");
    red->color(Color::red());
    MakeQuad(red, {0, 0, 0}, 1.0f);

    // Made at 8 by 8, unlike the screen, so that the width check below proves the capture resized
    // it.
    RenderTexture capture(8, 8, 0);
    // Asked for before anything is drawn, yet the checks expect the finished frame in it. The
    // request is therefore met during the next Render, and capture has to stay alive until then.
    SceneRenderer::CaptureScreenIntoRenderTexture(capture);
    SceneRenderer renderer;
    renderer.Render(scene);
    auto image = context->ReadScreen();
    ASSERT_TRUE(image);
    ExpectColor(Pixel(*image, front->WorldToScreenPoint({0, 0, 0})), Color::red(), "the front camera's quad");
    ExpectColor(image->GetPixel(2, 2), kScreenColor, "the back camera's background survives");

    EXPECT_EQ(capture.width(), kSize) << "the capture takes the screen's size";
    std::vector<uint8_t> pixels;
    // The middle of the screen shows the red quad. Had the capture caught only the back camera's
    // background, red would be about 26 and blue about 230, failing both limits.
    ASSERT_TRUE(Graphics::backend().ReadPixels(&capture, kSize / 2, kSize / 2, 1, 1, pixels));
    EXPECT_GT(pixels[0], 240);
    EXPECT_LT(pixels[2], 15);
}

TEST_F(RenderTextureTest, BlitScalesATextureOntoTheScreen) {
    // A smaller picture drawn into a texture, then copied up to fill the screen.
    Camera* cam = MakeCamera("Scaled", kWorldColor, CameraClearFlags::SolidColor);
    auto small = std::make_shared<RenderTexture>(kSize / 2, kSize / 2, 24);
    cam->targetTexture(small);
    auto red = std::make_shared<Material>("Unlit");
    red->color(Color::red());
    MakeQuad(red, {0, 0, 0}, 1.0f);
    SceneRenderer renderer;
    renderer.Render(scene);
    // A null target means the screen. It is cleared to black so that a part the blit fails to
    // cover shows up as black instead of an expected colour.
    Graphics::backend().SetRenderTarget(nullptr, kSize, kSize);
    Graphics::backend().Clear(true, true, Color::black());
    Graphics::Blit(*small, nullptr);
    auto image = context->ReadScreen();
    ASSERT_TRUE(image);
    ExpectColor(image->GetPixel(kSize / 2, kSize / 2), Color::red(), "the quad, scaled up");
    // Screen pixel (3, 125) comes from about (1.5, 62.5) in the half-size texture, which lies
    // outside the quad.
    ExpectColor(image->GetPixel(3, kSize - 3), kWorldColor, "the texture's background fills the corners");
}
