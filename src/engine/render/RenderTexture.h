#pragma once
// A texture the GPU renders into (a camera's target, a portal's surface, a screen capture).
// Its pixels live only on the GPU; ReadPixels copies them back. Optional depth buffer.
#include <cstdint>
#include <memory>

#include "engine/render/Texture.h"

namespace engine {

class RenderTexture : public Texture {
public:
    // depthBits: 0 (no depth buffer) or 24.
    RenderTexture(int w, int h, int depthBits = 24);
    // A capture still waiting for the next drawn frame is dropped with the texture.
    ~RenderTexture() override;

    int depth() const { return _depth; }
    bool isRenderTexture() const override { return true; }
    // Changes the size; the GPU storage is remade on next use.
    void Resize(int w, int h);

    // The render texture that draws without an explicit target go to (null: the screen).
    static RenderTexture* active;

private:
    int _depth;
};

}  // namespace engine
