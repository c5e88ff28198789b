#pragma once
// Draws the interface after the scene: builds the frame's UiDrawList and issues one
// dynamic draw per batch through the renderer (unlit, alpha blended, no culling, over
// everything). Screen canvases use a pixel-space orthographic projection; world canvases
// the main camera's. Glyph atlases are textures of their own, uploaded when they change.
#include <cstdint>
#include <memory>
#include <vector>

#include "engine/render/GraphicsBackend.h"
#include "engine/ui/UiDrawList.h"

namespace engine {

class GlyphAtlas;
class Material;
class Texture2D;

class UiRenderPass {
public:
    UiRenderPass();
    ~UiRenderPass();

    // Draws every active canvas onto the screen target of this size. worldViewProjection
    // is the camera world canvases are seen through (null: world canvases are skipped).
    void Render(int screenWidth, int screenHeight, const Matrix4x4* worldViewProjection);

    const UiDrawList& drawList() const { return list; }
    int drawCalls() const { return _drawCalls; }

    // Pixel-space projection of a screen of this size (origin lower left, z on the near plane).
    static Matrix4x4 ScreenProjection(int screenWidth, int screenHeight);

private:
    UiDrawList list;
    std::vector<DynamicVertex> vertices;
    std::vector<uint32_t> indices;
    std::unique_ptr<Material> material;
    int _drawCalls = 0;
};

}  // namespace engine
