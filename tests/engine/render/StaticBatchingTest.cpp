// Batching by material, headless: the null backend counts draws exactly as GL would.
#include <gtest/gtest.h>

#include "engine/mesh/MeshFilter.h"
#include "engine/render/Camera.h"
#include "engine/render/Graphics.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/Primitives.h"
#include "engine/render/RenderSettings.h"
#include "engine/render/SceneRenderer.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Transform.h"

using namespace engine;

namespace {

// The scene holds eleven boxes of one mesh: ten tiles on one material and an odd one on another.
// Drawn singly they cost 11 draws, fully merged 2, and the tests read the state of the batch from
// that count.
class StaticBatchingTest : public ::testing::Test {
protected:
    void SetUp() override {
        auto* cam = scene.CreateGameObject("Camera")->AddComponent<Camera>();
        cam->transform()->position({0, 5, -20});
        // A solid clear keeps a sky pass out of the count, so the draws counted are those of the
        // boxes.
        cam->clearFlags(CameraClearFlags::SolidColor);
        for (int i = 0; i < 10; ++i) tiles.push_back(Add("Tile", shared, {static_cast<float>(i) - 5, 0, 0}));
        Add("Odd", other, {0, 2, 0});
    }
    // The switch is static, so a test that turns it off would otherwise affect the tests after it.
    void TearDown() override { SceneRenderer::batching = true; }

    MeshRenderer* Add(const char* name, std::shared_ptr<Material> m, Vector3 at) {
        GameObject* go = scene.CreateGameObject(name);
        go->transform()->position(at);
        go->AddComponent<MeshFilter>()->sharedMesh(mesh);
        auto* r = go->AddComponent<MeshRenderer>();
        r->sharedMaterial(std::move(m));
        return r;
    }
    RenderStats Frame() {
        renderer.Render(scene);
        return Graphics::lastFrame();
    }

    Scene scene{"Batching"};
    // One renderer serves all frames of a test, since merging depends on the frames that came
    // before.
    SceneRenderer renderer;
    std::shared_ptr<Mesh> mesh = Primitives::Box({0.9f, 0.2f, 0.9f});
    std::shared_ptr<Material> shared = std::make_shared<Material>("Lit");
    // Same shader as shared but a separate object, so it must not join the tiles' batch.
    std::shared_ptr<Material> other = std::make_shared<Material>("Lit");
    std::vector<MeshRenderer*> tiles;
};

}  // namespace

TEST_F(StaticBatchingTest, StillPiecesOfOneMaterialMergeIntoOneDrawFromTheSecondFrame) {
    RenderStats first = Frame();
    EXPECT_EQ(first.drawCalls, 11) << "nothing has settled yet";
    RenderStats second = Frame();
    EXPECT_EQ(second.drawCalls, 2);
    EXPECT_EQ(second.triangles, first.triangles) << "merging keeps every triangle";
    EXPECT_EQ(Frame().drawCalls, 2);

    SceneRenderer::batching = false;
    // Turning batching off takes effect on the very next frame, with no settling.
    EXPECT_EQ(Frame().drawCalls, 11);
}

TEST_F(StaticBatchingTest, MovingTintedOrHiddenPiecesDrawOnTheirOwn) {
    Frame();
    Frame();
    // A tile that moves every frame leaves the batch; the rest stays merged.
    for (int f = 0; f < 3; ++f) {
        // Tile 3 already stands at x = -2, so only z changes, by 0.1 a frame. The three draws are
        // the nine still tiles, the moving one and the odd box.
        tiles[3]->transform()->position({-2, 0, 0.1f * static_cast<float>(f + 1)});
        EXPECT_EQ(Frame().drawCalls, 3);
    }
    Frame();  // it stopped: one frame to settle
    EXPECT_EQ(Frame().drawCalls, 2);

    // A property block makes a tile its own draw.
    MaterialPropertyBlock tint;
    tint.SetColor("_Color", Color::red());
    tiles[0]->SetPropertyBlock(tint);
    // The tint takes effect in the same frame: nine merged tiles, the tinted one and the odd box.
    EXPECT_EQ(Frame().drawCalls, 3);

    // A disabled renderer is neither drawn nor merged.
    tiles[1]->enabled(false);
    RenderStats s = Frame();
    // Still three, because the merged draw merely shrinks to eight tiles. The triangle count is
    // what shows that the tile is gone, so s is kept for the comparison below.
    EXPECT_EQ(s.drawCalls, 3);
    tiles[1]->enabled(true);
    Frame();
    EXPECT_EQ(Frame().triangles, s.triangles + mesh->triangleCount());
}
