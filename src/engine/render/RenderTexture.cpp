/*
 * Keeps a render texture's size at 1 by 1 or more and withdraws its pending screen captures on
 * destruction.
 */
#include "engine/render/RenderTexture.h"

#include <algorithm>

#include "engine/render/SceneRenderer.h"

namespace engine {

RenderTexture* RenderTexture::active = nullptr;

RenderTexture::RenderTexture(int w, int h, int depthBits)
    : Texture(std::max(w, 1), std::max(h, 1)), _depth(depthBits > 0 ? 24 : 0) {
    wrapMode = TextureWrapMode::Clamp;
}

// The capture list holds raw pointers, so the texture must leave it here.
RenderTexture::~RenderTexture() { SceneRenderer::CancelCapture(*this); }

void RenderTexture::Resize(int w, int h) {
    w = std::max(w, 1);
    h = std::max(h, 1);
    if (w == _width && h == _height) return;
    _width = w;
    _height = h;
    Touch();
}

}  // namespace engine
