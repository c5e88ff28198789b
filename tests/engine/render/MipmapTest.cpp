// Mipmapped textures made on the CPU: every level down to 1×1 reaches the GPU (a missing one
// leaves the texture incomplete, which GL samples as black), and a far-away surface shows the
// average of its pixels rather than whichever texel a sample happens to hit.
#include <gtest/gtest.h>

#include "engine/mesh/MeshFilter.h"
#include "engine/render/Camera.h"
#include "engine/render/GraphicsContext.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/MipmapChain.h"
#include "engine/render/Primitives.h"
#include "engine/render/RenderSettings.h"
#include "engine/render/SceneRenderer.h"
#include "engine/render/Texture2D.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Transform.h"

using namespace engine;

namespace {

std::vector<uint8_t> Rgba(std::initializer_list<uint8_t> greys) {
    std::vector<uint8_t> out;
    for (uint8_t g : greys) out.insert(out.end(), {g, g, g, 255});
    return out;
}

// A black and white checker of one-texel squares.
std::shared_ptr<Texture2D> Checker(int w, int h) {
    std::vector<uint8_t> rgba(static_cast<size_t>(w) * h * 4, 255);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            if ((x + y) % 2)
                for (int c = 0; c < 3; ++c) rgba[(static_cast<size_t>(y) * w + x) * 4 + c] = 0;
    auto texture = std::make_shared<Texture2D>(w, h, std::move(rgba));
    texture->filterMode = FilterMode::Trilinear;
    return texture;
}

}  // namespace

TEST(MipmapChain, HalvesEachSideDownToOneAndAveragesWhatEachTexelCovers) {
    struct Case {
        int w, h, wantW, wantH;
    };
    for (Case c :
         {Case{2, 2, 1, 1}, Case{5, 3, 2, 1}, Case{1, 7, 1, 3}, Case{6, 1, 3, 1}, Case{1, 1, 1, 1}}) {
        std::vector<uint8_t> pixels(static_cast<size_t>(c.w) * c.h * 4, 90);
        int w = 0, h = 0;
        std::vector<uint8_t> next = HalveRgba(pixels.data(), c.w, c.h, w, h);
        EXPECT_EQ(w, c.wantW) << c.w << "x" << c.h;
        EXPECT_EQ(h, c.wantH) << c.w << "x" << c.h;
        ASSERT_EQ(next.size(), static_cast<size_t>(w) * h * 4);
        EXPECT_EQ(next.front(), 90) << "a flat picture stays flat";
        EXPECT_EQ(next.back(), 90);
    }
    int w = 0, h = 0;
    // Rows are bottom first: 10 20 / 30 41 averages to 25.25, rounded.
    EXPECT_EQ(HalveRgba(Rgba({10, 20, 30, 41}).data(), 2, 2, w, h), Rgba({25}));
    // A column: pairs of rows.
    EXPECT_EQ(HalveRgba(Rgba({0, 100, 200, 250}).data(), 1, 4, w, h), Rgba({50, 225}));

    std::vector<std::pair<int, int>> levels;
    std::vector<uint8_t> base(5 * 3 * 4, 7);
    ForEachMipLevel(base.data(), 5, 3, [&](int level, int lw, int lh, const uint8_t*) {
        EXPECT_EQ(level, static_cast<int>(levels.size()));
        levels.emplace_back(lw, lh);
    });
    EXPECT_EQ(levels, (std::vector<std::pair<int, int>>{{5, 3}, {2, 1}, {1, 1}}));
}

TEST(MipmapChain, AFarSurfaceShowsTheAverageOfItsTexture) {
    RenderSettings::fog = false;
    std::string error;
    auto context = GraphicsContext::Open({.width = 64, .height = 64, .offscreen = true}, &error);
    if (!context) GTEST_SKIP() << "no offscreen GL context on this machine: " << error;
    // Square and odd sides: each needs its whole chain to be complete.
    for (auto [w, h] : {std::pair{256, 256}, std::pair{257, 97}}) {
        Scene scene("Mipmaps");
        GameObject* eye = scene.CreateGameObject("Camera");
        eye->transform()->position({0, 0, -5});
        auto* camera = eye->AddComponent<Camera>();
        camera->clearFlags(CameraClearFlags::SolidColor);
        camera->backgroundColor(Color::red());
        auto material = std::make_shared<Material>("Unlit");
        material->mainTexture(Checker(w, h));
        GameObject* quad = scene.CreateGameObject("Quad");
        quad->transform()->rotation(Quaternion::Euler(-90, 0, 0));
        quad->AddComponent<MeshFilter>()->sharedMesh(Primitives::Plane(1, 1));
        quad->AddComponent<MeshRenderer>()->sharedMaterial(material);

        SceneRenderer renderer;
        renderer.Render(scene);
        auto image = context->ReadScreen();
        ASSERT_TRUE(image);
        // About 11 pixels show 256 texels: a deep level, grey where black and white average.
        Color middle = image->GetPixel(32, 32);
        EXPECT_NEAR(middle.r, 0.5f, 0.08f) << w << "x" << h << ": " << middle;
        EXPECT_NEAR(middle.g, 0.5f, 0.08f) << w << "x" << h << ": " << middle;
        EXPECT_NEAR(middle.b, 0.5f, 0.08f) << w << "x" << h << ": " << middle;
    }
}
