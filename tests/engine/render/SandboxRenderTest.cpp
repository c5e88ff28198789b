// Offscreen frames of the sandbox track (SDL offscreen driver + Mesa EGL) checked on the
// colours of their sky, track and ball regions. The PNGs are left in build/render-tests/
// for a person to look at.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "engine/render/Camera.h"
#include "engine/render/Graphics.h"
#include "engine/render/GraphicsContext.h"
#include "engine/render/QualitySettings.h"
#include "engine/render/RenderSettings.h"
#include "engine/render/SceneRenderer.h"
#include "engine/render/Texture2D.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Transform.h"
#include "harness/RenderSandbox.h"
#include "support/TestPaths.h"

using namespace engine;

namespace {

constexpr int kWidth = 270, kHeight = 480;

// One frame and where the sandbox's points landed on it (the scene is gone by then).
struct Shot {
    std::shared_ptr<Texture2D> image;
    RenderStats stats;
    Vector3 ball, track, shadow;  // screen points

    // Mean colour of a small square around a screen point.
    Color At(Vector3 screen, int radius = 2) const {
        Color sum(0, 0, 0, 0);
        int count = 0;
        for (int dy = -radius; dy <= radius; ++dy)
            for (int dx = -radius; dx <= radius; ++dx) {
                sum = sum + image->GetPixel(static_cast<int>(screen.x) + dx, static_cast<int>(screen.y) + dy);
                ++count;
            }
        return sum * (1.0f / count);
    }
};

float Luminance(Color c) { return 0.2126f * c.r + 0.7152f * c.g + 0.0722f * c.b; }

class SandboxRenderTest : public ::testing::Test {
protected:
    void SetUp() override {
        std::string error;
        context = GraphicsContext::Open({.width = kWidth, .height = kHeight, .offscreen = true}, &error);
        if (!context) GTEST_SKIP() << "no offscreen GL context on this machine: " << error;
    }
    void TearDown() override { context.reset(); }

    // Renders frames frames (from the second one, still pieces are merged by material) and
    // keeps the last.
    Shot Render(const cirrus::RenderSandboxOptions& options, const std::string& name, int frames = 2) {
        Scene scene("Sandbox");
        Shot shot;
        cirrus::RenderSandbox sandbox = cirrus::BuildRenderSandbox(scene, options);
        shot.ball = sandbox.camera->WorldToScreenPoint(sandbox.ball->transform()->position());
        shot.track = sandbox.camera->WorldToScreenPoint(sandbox.trackPoint);
        shot.shadow = sandbox.camera->WorldToScreenPoint(sandbox.shadowPoint);
        SceneRenderer renderer;
        for (int i = 0; i < frames; ++i) renderer.Render(scene);
        shot.stats = Graphics::lastFrame();
        shot.image = context->ReadScreen();
        std::filesystem::path dir = std::filesystem::path(CIRRUS_SOURCE_DIR) / "build" / "render-tests";
        std::filesystem::create_directories(dir);
        if (shot.image) shot.image->EncodeToPNG((dir / (name + ".png")).string());
        return shot;
    }

    std::unique_ptr<GraphicsContext> context;
};

}  // namespace

TEST_F(SandboxRenderTest, TwoSkiesColourTheSkyButNotTheTrackOrTheBall) {
    Shot blue = Render({.skyId = 2}, "sandbox_sky2_morning_blue");
    Shot coral = Render({.skyId = 4}, "sandbox_sky4_coral_sunset");
    ASSERT_TRUE(blue.image && coral.image);
    EXPECT_EQ(blue.image->width(), kWidth);

    // Sky: the upper corners, where no track is.
    for (Vector3 corner : {Vector3(6, kHeight - 6, 0), Vector3(kWidth - 6, kHeight - 6, 0)}) {
        Color b = blue.At(corner), c = coral.At(corner);
        EXPECT_GT(b.b, b.r + 0.1f) << "morning sky is blue: " << b;
        EXPECT_GT(c.r, c.b + 0.1f) << "coral sky is warm: " << c;
    }

    // Track: a light, nearly neutral tile surface in both (only the fog tints it).
    for (const Shot* s : {&blue, &coral}) {
        Color t = s->At(s->track);
        EXPECT_GT(Luminance(t), 0.55f) << t;
        EXPECT_LT(std::max({t.r, t.g, t.b}) - std::min({t.r, t.g, t.b}), 0.2f)
            << "track stays neutral: " << t;

        // Ball: red, whatever the sky.
        Color ball = s->At(s->ball);
        EXPECT_GT(ball.r, 0.45f) << ball;
        EXPECT_LT(ball.g, ball.r * 0.55f) << ball;
        EXPECT_LT(ball.b, ball.r * 0.55f) << ball;

        // Sky pass, six platforms of three submeshes and the ball, batched by material.
        EXPECT_GE(s->stats.drawCalls, 2);
        EXPECT_GT(s->stats.triangles, 1000);
    }
}

TEST_F(SandboxRenderTest, TheBallCastsAShadowOnTheTrackOnlyWhenShadowsAreOn) {
    Shot lit = Render({.skyId = 2, .shadows = true}, "sandbox_shadow_on");
    Shot flat = Render({.skyId = 2, .shadows = false}, "sandbox_shadow_off");
    ASSERT_TRUE(lit.image && flat.image);
    float shadowed = Luminance(lit.At(lit.shadow));
    float unshadowed = Luminance(flat.At(flat.shadow));
    EXPECT_LT(shadowed, unshadowed - 0.1f) << "shadow " << shadowed << " vs " << unshadowed;
    // Away from the ball both frames agree.
    EXPECT_NEAR(Luminance(lit.At(lit.track)), Luminance(flat.At(flat.track)), 0.02f);

    QualitySettings::shadows = ShadowQuality::Disable;
    Shot off = Render({.skyId = 2, .shadows = true}, "sandbox_shadow_quality_off");
    EXPECT_NEAR(Luminance(off.At(off.shadow)), unshadowed, 0.02f) << "quality without shadows wins";
}

TEST_F(SandboxRenderTest, MergingByMaterialChangesDrawCallsButNotThePicture) {
    Shot merged = Render({.skyId = 5}, "sandbox_sky5_batched", 3);
    SceneRenderer::batching = false;
    Shot single = Render({.skyId = 5}, "sandbox_sky5_unbatched", 3);
    SceneRenderer::batching = true;
    ASSERT_TRUE(merged.image && single.image);
    EXPECT_LT(merged.stats.drawCalls, single.stats.drawCalls);
    EXPECT_EQ(merged.stats.triangles, single.stats.triangles);
    int differing = 0;
    const auto& a = merged.image->pixels();
    const auto& b = single.image->pixels();
    for (size_t i = 0; i < a.size(); ++i) differing += std::abs(int(a[i]) - int(b[i])) > 3;
    EXPECT_LT(differing, static_cast<int>(a.size() / 1000)) << "merged geometry lands where the pieces were";
}
