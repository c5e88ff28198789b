#pragma once
// The process's one graphics backend (null until the app opens a GL window) and the
// per-frame statistics. Every draw goes through here so draw calls and triangles are
// counted the same way for both backends.
#include <memory>

#include "engine/mesh/Mesh.h"
#include "engine/render/GraphicsBackend.h"

namespace engine {

class RenderTexture;

struct RenderStats {
    int drawCalls = 0;  // meshes, sky passes and dynamic batches issued
    int triangles = 0;
    int batches = 0;  // material changes between consecutive draws
    int shadowCasters = 0;
    int cameras = 0;
};

class Graphics {
public:
    static GraphicsBackend& backend();
    // Installs a backend (null restores the headless one). The previous one is destroyed.
    static void SetBackend(std::unique_ptr<GraphicsBackend> backend);
    static bool isNull() { return backend().isNull(); }

    // Counts toward the current frame's statistics.
    static void DrawMesh(const std::shared_ptr<const Mesh>& mesh, int submesh, const Material& material,
                         const MaterialPropertyBlock* block, const Matrix4x4& model);
    static void DrawSky(const Material& material);
    static void DrawDynamic(const DynamicDraw& draw);
    // Copies a render texture onto another or, with destination null, onto the screen.
    static void Blit(const RenderTexture& source, RenderTexture* destination);
    static void DrawShadowCaster(const std::shared_ptr<const Mesh>& mesh, int submesh,
                                 const Matrix4x4& model);

    // Statistics of the frame being drawn, and of the last finished frame.
    static RenderStats& current() { return currentStats; }
    static const RenderStats& lastFrame() { return lastStats; }
    static void BeginFrame();
    static void EndFrame();

    // Called by textures as they die.
    static void ReleaseTexture(uint64_t textureId);

private:
    static inline RenderStats currentStats;
    static inline RenderStats lastStats;
    static inline const Material* lastMaterial = nullptr;
};

}  // namespace engine
