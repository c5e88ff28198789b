/*
 * Builds the frame's draw list, converts its vertices to the renderer's format and issues one draw
 * for each batch it can show. The list has to be built first, because laying out text can change
 * the size of the atlases whose dimensions scale the uvs. The vertex and index buffers are kept
 * between frames to reuse their storage.
 */
#include "engine/ui/UiRenderPass.h"

#include "engine/render/Graphics.h"
#include "engine/render/Material.h"
#include "engine/render/Texture2D.h"
#include "engine/ui/GlyphAtlas.h"

namespace engine {

UiRenderPass::UiRenderPass() : material(std::make_unique<Material>("Unlit")) {
    material->name = "UI";
    material->renderQueue(RenderQueue::Overlay);
    material->SetFloat("_Cull", 0.0f);  // flipped (negative scale) images still draw
}

// Defined here because the unique_ptr needs the complete Material, which the header only declares.
UiRenderPass::~UiRenderPass() = default;

// At width 1920, x = 0, 960 and 1920 map to -1, 0 and 1. A size of zero or less counts as 1 to
// avoid dividing by zero.
Matrix4x4 UiRenderPass::ScreenProjection(int w, int h) {
    Matrix4x4 m = Matrix4x4::identity();
    m(0, 0) = 2.0f / static_cast<float>(w > 0 ? w : 1);
    m(1, 1) = 2.0f / static_cast<float>(h > 0 ? h : 1);
    m(0, 3) = -1.0f;
    m(1, 3) = -1.0f;
    // Every interface vertex lands on the near plane: it passes any depth test and the
    // scene behind can never hide it.
    m(2, 2) = 0.0f;
    m(2, 3) = -1.0f;
    return m;
}

void UiRenderPass::Render(int screenWidth, int screenHeight, const Matrix4x4* worldViewProjection) {
    // Reset before the early return, so an empty frame reports no draws.
    _drawCalls = 0;
    list.Build(screenWidth, screenHeight);
    if (list.batches.empty()) return;

    vertices.resize(list.vertices.size());
    for (const UiDrawBatch& b : list.batches) {
        const float w = b.atlas ? static_cast<float>(b.atlas->width()) : 1.0f;
        const float h = b.atlas ? static_cast<float>(b.atlas->height()) : 1.0f;
        for (int i = b.firstVertex; i < b.firstVertex + b.quadCount * 4; ++i) {
            const UiVertex& v = list.vertices[i];
            DynamicVertex& d = vertices[i];
            d.position = v.position;
            d.uv = b.atlas ? Vector2{v.uv.x / w, v.uv.y / h} : v.uv;  // the atlas's rows are top first
            d.color = v.color;
        }
    }
    const size_t quads = list.vertices.size() / 4;
    // The pattern depends only on the quad's number (quad 1 is 4, 5, 6, 4, 6, 7), so the buffer
    // only grows and a longer one stays valid.
    if (indices.size() < quads * 6) {
        indices.resize(quads * 6);
        for (size_t q = 0; q < quads; ++q) {
            const uint32_t base = static_cast<uint32_t>(q * 4);
            const uint32_t pattern[6] = {0, 1, 2, 0, 2, 3};
            for (int k = 0; k < 6; ++k) indices[q * 6 + k] = base + pattern[k];
        }
    }

    Graphics::backend().SetRenderTarget(nullptr, screenWidth, screenHeight);
    Graphics::backend().SetViewport(0, 0, screenWidth, screenHeight);
    const Matrix4x4 screen = ScreenProjection(screenWidth, screenHeight);
    for (const UiDrawBatch& b : list.batches) {
        if (b.worldSpace && !worldViewProjection) continue;
        DynamicDraw draw;
        // Points into the shared buffer, which must not be resized while the draws are issued.
        draw.vertices = &vertices[b.firstVertex];
        draw.vertexCount = b.quadCount * 4;
        // Indices of the first quads, rebased: every batch's vertices start at 0.
        draw.indices = indices.data();
        draw.indexCount = b.quadCount * 6;
        draw.material = material.get();
        draw.mainTexture =
            b.atlas ? b.atlas->texture().get() : (b.texture ? b.texture : Texture2D::white().get());
        draw.viewProjection = b.worldSpace ? worldViewProjection : &screen;
        // Declared outside the if so that the pointer stays valid until DrawDynamic returns.
        Rect scissor;
        if (b.clip) {
            scissor = *b.clip;
            draw.scissor = &scissor;
        }
        Graphics::DrawDynamic(draw);
        ++_drawCalls;
    }
}

}  // namespace engine
