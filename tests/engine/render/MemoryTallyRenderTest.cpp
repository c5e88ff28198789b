// What the GL backend uploads is counted at the size the GPU holds (mipmaps included) and
// taken off when the texture or mesh goes, on the offscreen GL path.
#include <gtest/gtest.h>

#include "engine/core/MemoryTally.h"
#include "engine/render/Graphics.h"
#include "engine/render/GraphicsContext.h"
#include "engine/render/Material.h"
#include "engine/render/Primitives.h"
#include "engine/render/RenderTexture.h"
#include "engine/render/Texture2D.h"
#include "support/TempDir.h"

using namespace engine;

namespace {

// Reads the running total at the moment of the call. The tests compare two readings and leave
// absolute values alone, because other live objects may already be counted.
std::int64_t Count(MemoryKind kind) { return MemoryTally::Now().of(kind); }

// Gives each test its own 64×64 offscreen context. A skip in SetUp keeps the test body from
// running, so the bodies use the GL backend without checking the context again.
class MemoryTallyRender : public ::testing::Test {
protected:
    void SetUp() override {
        std::string error;
        context = GraphicsContext::Open({.width = 64, .height = 64, .offscreen = true}, &error);
        if (!context) GTEST_SKIP() << "no offscreen GL context on this machine: " << error;
    }
    void TearDown() override { context.reset(); }

    // Puts the texture and mesh on the GPU by really drawing them once to the default target. The
    // material is a local, so its hold on the texture ends with the call and the caller's reset()
    // can then be the last release.
    void Draw(const std::shared_ptr<Texture2D>& texture, const std::shared_ptr<Mesh>& mesh) {
        Material material("Unlit");
        material.mainTexture(texture);
        Graphics::backend().SetRenderTarget(nullptr, 64, 64);
        Graphics::backend().DrawMesh(mesh, 0, material, nullptr, Matrix4x4::identity());
    }

    std::unique_ptr<GraphicsContext> context;
};

TEST_F(MemoryTallyRender, UploadsCountWhatTheGpuHoldsUntilTheirOwnerGoes) {
    struct Case {
        const char* what;
        int width, height;
        FilterMode filter;
        std::int64_t bytes;
    } cases[] = {
        {"plain", 64, 32, FilterMode::Bilinear, 64 * 32 * 4},
        // 64×32, 32×16, 16×8, 8×4, 4×2, 2×1, 1×1
        {"with mipmaps", 64, 32, FilterMode::Trilinear, (2048 + 512 + 128 + 32 + 8 + 2 + 1) * 4},
    };
    // Made once and kept outside the loop: its buffers count as MeshBuffers, so they do not
    // disturb the texture readings, and it is still alive for the check after the loop.
    auto mesh = Primitives::Plane(1, 1);
    for (const Case& c : cases) {
        const std::int64_t before = Count(MemoryKind::Textures);
        auto texture = std::make_shared<Texture2D>(c.width, c.height);
        // The filter has to be set before the draw, since it decides whether the smaller levels
        // are counted: 64×32 gives 8192 bytes with Bilinear and 2731 × 4 = 10924 with Trilinear.
        texture->filterMode = c.filter;
        Draw(texture, mesh);
        EXPECT_EQ(Count(MemoryKind::Textures) - before, c.bytes) << c.what;
        texture.reset();
        EXPECT_EQ(Count(MemoryKind::Textures), before) << c.what << ": released with its texture";
    }
    EXPECT_GT(Count(MemoryKind::MeshBuffers), 0) << "the plane's buffers";

    const std::int64_t targets = Count(MemoryKind::RenderTargets);
    auto target = std::make_shared<RenderTexture>(32, 16, 24);
    // Binding the target once is enough to have its storage counted, with nothing drawn into it.
    // The default target is bound again so that this one is not current when it is released. Its
    // 512 pixels at 8 bytes each make 4096.
    Graphics::backend().SetRenderTarget(target.get(), 64, 64);
    Graphics::backend().SetRenderTarget(nullptr, 64, 64);
    EXPECT_EQ(Count(MemoryKind::RenderTargets) - targets, 32 * 16 * 8) << "colour and depth";
    target.reset();
    EXPECT_EQ(Count(MemoryKind::RenderTargets), targets);
}

TEST_F(MemoryTallyRender, APictureFromAFileKeepsOnlyTheFileOnceUploaded) {
    auto source = std::make_shared<Texture2D>(16, 16);
    const cirrus::test::TempDir dir;
    ASSERT_TRUE(source->EncodeToPNG(dir.File("picture.png")));
    const std::string bytes = dir.Read("picture.png");
    ASSERT_FALSE(bytes.empty());
    // Both readings are taken while source is alive, so its own pixels are part of the starting
    // value and cancel out below.
    const std::int64_t pixels = Count(MemoryKind::CpuPixels), files = Count(MemoryKind::EncodedFiles);
    auto texture = Texture2D::FromEncoded(bytes);
    ASSERT_TRUE(texture);
    EXPECT_GE(Count(MemoryKind::EncodedFiles) - files, std::int64_t(bytes.size()));
    EXPECT_EQ(Count(MemoryKind::CpuPixels), pixels) << "nothing decoded before it is shown";
    Draw(texture, Primitives::Plane(1, 1));
    EXPECT_FALSE(texture->pixelsInMemory());
    EXPECT_EQ(Count(MemoryKind::CpuPixels), pixels) << "the decoded copy went once uploaded";
    // The pixels were dropped after the upload, so this call has to decode the file again before
    // it can change one. From here the 16 × 16 × 4 = 1024 bytes in memory are the only true copy.
    texture->SetPixel(0, 0, Color::white());  // changed pixels are kept, the file goes
    EXPECT_EQ(Count(MemoryKind::CpuPixels) - pixels, 16 * 16 * 4);
    EXPECT_EQ(Count(MemoryKind::EncodedFiles), files);
}

// Decoded on the loading thread for a draw that never comes (a skin nobody looks at): the
// pixels go after a while and come back the same when asked.
TEST(UnshownPictures, LetTheirPixelsGoAndDecodeTheSameWhenAskedAgain) {
    Texture2D source(8, 4);
    // Only row 1 is written, with a different red in each column (0, 0.125, 0.25 and so on), so a
    // shifted or swapped decode would not compare equal.
    for (int x = 0; x < 8; ++x) source.SetPixel(x, 1, Color(x / 8.0f, 0.5f, 0.25f, 1));
    const cirrus::test::TempDir dir;
    ASSERT_TRUE(source.EncodeToPNG(dir.File("unshown.png")));
    const std::string bytes = dir.Read("unshown.png");
    ASSERT_FALSE(bytes.empty());
    auto unshown = Texture2D::FromEncoded(bytes), changed = Texture2D::FromEncoded(bytes);
    ASSERT_TRUE(unshown && changed);
    // Asking for the pixels decodes them, as a loading thread would. The vector is a copy, so it
    // outlives their release and can be compared at the end.
    const std::vector<uint8_t> first = unshown->pixels();
    changed->SetPixel(0, 0, Color::white());  // its pixels are the only copy now: they stay
    // Pins the exact limit: after kUnshownFrames frame ends the pixels are still there, and one
    // more lets them go.
    for (int frame = 0; frame < Texture2D::kUnshownFrames; ++frame) Graphics::EndFrame();
    EXPECT_TRUE(unshown->pixelsInMemory()) << "not before their time";
    Graphics::EndFrame();
    EXPECT_FALSE(unshown->pixelsInMemory());
    EXPECT_TRUE(changed->pixelsInMemory());
    EXPECT_EQ(unshown->pixels(), first) << "decoded again, the same";
}

}  // namespace
