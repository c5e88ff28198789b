#pragma once
// What a renderer backend does: the GL backend issues GL ES 3.0 / GL 3.3 calls, the null
// backend (headless) does nothing. The front end (Renderer, cameras, particles, UI) decides
// what to draw in which order and counts draw calls; the backend only executes.
#include <cstdint>
#include <memory>
#include <vector>

#include "engine/core/Color.h"
#include "engine/core/Matrix4x4.h"
#include "engine/core/Rect.h"
#include "engine/core/Vector.h"

namespace engine {

class Mesh;
class Material;
class MaterialPropertyBlock;
class RenderTexture;
class Texture;

// What every shader may read about the view and the scene's light for one camera.
struct FrameUniforms {
    Matrix4x4 view, projection, viewProjection;
    Vector3 cameraPosition;
    Vector3 sunDirection{0, -1, 0};  // the direction sunlight travels, world space, unit
    Color sunColor{1, 1, 1, 1};      // already multiplied by the light's intensity
    Color ambient{0.5f, 0.5f, 0.5f, 1};
    bool fog = false;
    Color fogColor{1, 1, 1, 1};
    float fogStart = 0, fogEnd = 1;
    bool shadows = false;
    Matrix4x4 shadowMatrix;  // world → shadow map texture space [0,1]³
    float shadowStrength = 0.75f;
    float time = 0;  // seconds, for animated skies
};

// One vertex of geometry built on the CPU each frame (particles, UI quads).
struct DynamicVertex {
    Vector3 position;
    Vector2 uv;
    Color color{1, 1, 1, 1};
};

struct DynamicDraw {
    const DynamicVertex* vertices = nullptr;
    int vertexCount = 0;
    const uint32_t* indices = nullptr;
    int indexCount = 0;
    const Material* material = nullptr;
    const Texture* mainTexture = nullptr;  // overrides the material's "_MainTex" when set
    Matrix4x4 model;
    const Matrix4x4* viewProjection = nullptr;  // overrides the camera's (UI: an ortho matrix)
    const Rect* scissor = nullptr;              // pixels, lower-left origin
};

class GraphicsBackend {
public:
    virtual ~GraphicsBackend() = default;
    virtual bool isNull() const = 0;
    // Once per rendered frame, before the first camera / after the last one.
    virtual void BeginFrame() {}
    virtual void EndFrame() {}

    // Null target: the window's back buffer, of size (screenWidth, screenHeight).
    virtual void SetRenderTarget(RenderTexture* target, int screenWidth, int screenHeight) = 0;
    virtual void SetViewport(int x, int y, int w, int h) = 0;
    virtual void Clear(bool color, bool depth, Color background) = 0;
    virtual void SetFrame(const FrameUniforms& frame) = 0;

    virtual void DrawMesh(const std::shared_ptr<const Mesh>& mesh, int submesh, const Material& material,
                          const MaterialPropertyBlock* block, const Matrix4x4& model) = 0;
    // A full-screen pass behind everything (depth test off, no depth writes).
    virtual void DrawSky(const Material& material) = 0;
    virtual void DrawDynamic(const DynamicDraw& draw) = 0;

    // Shadow map pass for the sun: Begin, casters, End. The map is then sampled by lit
    // shaders through FrameUniforms::shadowMatrix while FrameUniforms::shadows is set.
    virtual void BeginShadowPass(int size, const Matrix4x4& lightViewProjection) = 0;
    virtual void DrawShadowCaster(const std::shared_ptr<const Mesh>& mesh, int submesh,
                                  const Matrix4x4& model) = 0;
    virtual void EndShadowPass() = 0;

    // Copies pixels of the current target (or of source when given) into rgba, bottom row
    // first. Returns false when there is nothing to read (null backend).
    virtual bool ReadPixels(const RenderTexture* source, int x, int y, int w, int h,
                            std::vector<uint8_t>& rgba) = 0;
    // Copies the current target's pixels into destination (screen capture).
    virtual void CopyToTexture(RenderTexture& destination, int x, int y, int w, int h) = 0;
    // Copies source's pixels onto destination (null: the screen, of size screenWidth ×
    // screenHeight), scaled to fill it, with source's filter mode (a render scaler's last step).
    virtual void Blit(const RenderTexture& source, RenderTexture* destination, int screenWidth,
                      int screenHeight) = 0;
    // Frees the GPU copy of a texture that no longer exists.
    virtual void ReleaseTexture(uint64_t textureId) = 0;
};

}  // namespace engine
