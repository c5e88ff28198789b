#include <gtest/gtest.h>

#include <memory>

#include "engine/platform/Input.h"
#include "engine/render/RenderTexture.h"
#include "engine/render/SceneRenderer.h"
#include "engine/scene/Scene.h"

using namespace engine;

namespace {

// Headless game runs ask for captures (freeze frames, the loading screen's fade) that no
// frame is ever drawn for; a texture that goes away first must not be written later.
TEST(CaptureLifetime, ATextureGoneBeforeTheNextFrameIsNotCopiedInto) {
    Input::SetScreenSize(64, 48);
    auto gone = std::make_unique<RenderTexture>(8, 8, 0);
    SceneRenderer::CaptureScreenIntoRenderTexture(*gone);
    gone.reset();
    RenderTexture kept(8, 8, 0);
    SceneRenderer::CaptureScreenIntoRenderTexture(kept);

    Scene scene;
    SceneRenderer renderer;
    renderer.Render(scene);  // null back end: only the bookkeeping runs
    EXPECT_EQ(kept.width(), 64) << "the waiting capture still happens";
    EXPECT_EQ(kept.height(), 48);
}

}  // namespace
