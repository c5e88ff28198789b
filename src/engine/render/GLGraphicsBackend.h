#pragma once
// The GL ES 3.0 / GL 3.3 core backend. Needs a current GL context (engine::Window) for its
// whole life: uninstall it (Graphics::SetBackend(nullptr)) before the window closes.
// Shaders come from <shaderDirectory>/<name>.vert and .frag, each prefixed with the
// context's GLSL header; '#include "file"' lines pull in files from the same folder. A
// shader that is missing or does not compile is logged once and drawn in magenta. Given a
// program cache folder, linked programs are kept there between runs (GLProgramCache).
#include <epoxy/gl.h>

#include <map>
#include <memory>
#include <string>
#include <unordered_map>

#include "engine/core/MemoryTally.h"
#include "engine/render/GLProgram.h"
#include "engine/render/GLProgramCache.h"
#include "engine/render/GraphicsBackend.h"

namespace engine {

class GLGraphicsBackend final : public GraphicsBackend {
public:
    GLGraphicsBackend(std::string shaderHeader, std::string shaderDirectory,
                      std::string programCacheFolder = {});
    ~GLGraphicsBackend() override;

    bool isNull() const override { return false; }
    void BeginFrame() override;
    void EndFrame() override;
    void SetRenderTarget(RenderTexture* target, int screenWidth, int screenHeight) override;
    void SetViewport(int x, int y, int w, int h) override;
    void Clear(bool color, bool depth, Color background) override;
    void SetFrame(const FrameUniforms& frame) override;
    void DrawMesh(const std::shared_ptr<const Mesh>& mesh, int submesh, const Material& material,
                  const MaterialPropertyBlock* block, const Matrix4x4& model) override;
    void DrawSky(const Material& material) override;
    void DrawDynamic(const DynamicDraw& draw) override;
    void BeginShadowPass(int size, const Matrix4x4& lightViewProjection) override;
    void DrawShadowCaster(const std::shared_ptr<const Mesh>& mesh, int submesh,
                          const Matrix4x4& model) override;
    void EndShadowPass() override;
    bool ReadPixels(const RenderTexture* source, int x, int y, int w, int h,
                    std::vector<uint8_t>& rgba) override;
    void CopyToTexture(RenderTexture& destination, int x, int y, int w, int h) override;
    void Blit(const RenderTexture& source, RenderTexture* destination, int screenWidth,
              int screenHeight) override;
    void ReleaseTexture(uint64_t textureId) override;

private:
    struct MeshEntry {
        GLuint vao = 0, vbo = 0, ibo = 0;
        std::weak_ptr<const Mesh> owner;  // a dead owner means the address may be reused
        uint64_t version = 0;
        std::vector<std::pair<size_t, size_t>> submeshes;  // (first index, count)
        uint64_t lastUsedFrame = 0;
        MemoryCharge bytes{MemoryKind::MeshBuffers};
    };
    struct TextureEntry {
        GLuint texture = 0, fbo = 0, depth = 0;
        uint64_t version = 0;
        int width = 0, height = 0;
        MemoryCharge bytes{MemoryKind::Textures};
    };

    GLProgram* Program(const std::string& name);
    std::string ReadSource(const std::string& file, int depth, std::string* error) const;
    void UploadFrame(GLProgram& program);
    void UseMaterial(GLProgram& program, const Material& material, const MaterialPropertyBlock* block,
                     const Texture* mainOverride);
    void ApplyRenderState(const Material& material);
    GLuint TextureObject(const Texture& texture);
    TextureEntry* RenderTargetEntry(RenderTexture& texture);
    MeshEntry* MeshBuffers(const std::shared_ptr<const Mesh>& mesh);
    void SetModel(GLProgram& program, const Matrix4x4& model);

    std::string header;
    std::string shaderDirectory;
    std::map<std::string, std::unique_ptr<GLProgram>> programs;
    std::unique_ptr<GLProgramCache> programCache;
    std::unordered_map<const Mesh*, MeshEntry> meshes;
    std::unordered_map<uint64_t, TextureEntry> textures;
    FrameUniforms frame;
    Matrix4x4 invViewProj;
    uint64_t frameSerial = 1;
    uint64_t frameCount = 0;
    // The last material setup, so consecutive draws of one material skip it.
    struct DrawKey {
        const GLProgram* program = nullptr;
        uint64_t material = 0, version = 0;
        const void* block = nullptr;
        const Texture* mainOverride = nullptr;
        bool operator==(const DrawKey&) const = default;
    } lastDraw;
    RenderTexture* target = nullptr;
    int screenWidth = 0, screenHeight = 0;
    GLuint skyVao = 0;
    GLuint dynamicVao = 0, dynamicVbo = 0, dynamicIbo = 0;
    MemoryCharge dynamicBytes{MemoryKind::MeshBuffers};
    GLuint shadowTexture = 0, shadowFbo = 0;
    int shadowSize = 0;
    MemoryCharge shadowBytes{MemoryKind::RenderTargets};
    Matrix4x4 shadowViewProj;
};

}  // namespace engine
