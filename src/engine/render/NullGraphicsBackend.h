#pragma once
// The headless backend: no GL, nothing drawn. Cameras, culling, sorting and draw counts
// run exactly as with GL, so headless tests see the same frame structure.
#include "engine/render/GraphicsBackend.h"

namespace engine {

class NullGraphicsBackend final : public GraphicsBackend {
public:
    bool isNull() const override { return true; }
    void SetRenderTarget(RenderTexture*, int, int) override {}
    void SetViewport(int, int, int, int) override {}
    void Clear(bool, bool, Color) override {}
    void SetFrame(const FrameUniforms&) override {}
    void DrawMesh(const std::shared_ptr<const Mesh>&, int, const Material&, const MaterialPropertyBlock*,
                  const Matrix4x4&) override {}
    void DrawSky(const Material&) override {}
    void DrawDynamic(const DynamicDraw&) override {}
    void BeginShadowPass(int, const Matrix4x4&) override {}
    void DrawShadowCaster(const std::shared_ptr<const Mesh>&, int, const Matrix4x4&) override {}
    void EndShadowPass() override {}
    bool ReadPixels(const RenderTexture*, int, int, int, int, std::vector<uint8_t>&) override {
        return false;
    }
    void CopyToTexture(RenderTexture&, int, int, int, int) override {}
    void Blit(const RenderTexture&, RenderTexture*, int, int) override {}
    void ReleaseTexture(uint64_t) override {}
};

}  // namespace engine
