/*
 * Forwards draws to the installed backend and counts them on the way. BeginFrame clears the
 * running counts, the draw calls add to them, and EndFrame publishes them as the last frame's. The
 * backend sits in a function-local static that is created, as a null backend, on first use.
 */
#include "engine/render/Graphics.h"

#include "engine/mesh/Mesh.h"
#include "engine/platform/Input.h"
#include "engine/render/Material.h"
#include "engine/render/NullGraphicsBackend.h"
#include "engine/render/Texture2D.h"

namespace engine {

namespace {

bool alive = false;  // textures dying during static destruction must not touch the backend

// The flag is raised once the backend exists and lowered before it dies, since a destructor's body
// runs before its members are destroyed.
struct BackendHolder {
    std::unique_ptr<GraphicsBackend> backend = std::make_unique<NullGraphicsBackend>();
    BackendHolder() { alive = true; }
    ~BackendHolder() { alive = false; }
};

std::unique_ptr<GraphicsBackend>& Slot() {
    static BackendHolder holder;
    return holder.backend;
}

int Triangles(const Mesh& mesh, int submesh) {
    return static_cast<int>(mesh.GetTriangles(submesh).size() / 3);
}

}  // namespace

GraphicsBackend& Graphics::backend() { return *Slot(); }

void Graphics::SetBackend(std::unique_ptr<GraphicsBackend> backend) {
    Slot() = backend ? std::move(backend) : std::make_unique<NullGraphicsBackend>();
    // Forgetting the material makes the next draw count as a new batch.
    lastMaterial = nullptr;
}

void Graphics::DrawMesh(const std::shared_ptr<const Mesh>& mesh, int submesh, const Material& material,
                        const MaterialPropertyBlock* block, const Matrix4x4& model) {
    if (!mesh) return;
    currentStats.drawCalls++;
    currentStats.triangles += Triangles(*mesh, submesh);
    // Materials are compared by address, so drawing with A, A, B, A gives three batches.
    if (&material != lastMaterial) currentStats.batches++;
    lastMaterial = &material;
    backend().DrawMesh(mesh, submesh, material, block, model);
}

void Graphics::DrawSky(const Material& material) {
    currentStats.drawCalls++;
    // The sky pass is counted as one triangle and a batch of its own, whatever was drawn before.
    currentStats.triangles += 1;
    currentStats.batches++;
    lastMaterial = &material;
    backend().DrawSky(material);
}

void Graphics::DrawDynamic(const DynamicDraw& draw) {
    if (draw.indexCount <= 0 || !draw.material) return;
    currentStats.drawCalls++;
    currentStats.triangles += draw.indexCount / 3;
    if (draw.material != lastMaterial) currentStats.batches++;
    lastMaterial = draw.material;
    backend().DrawDynamic(draw);
}

void Graphics::Blit(const RenderTexture& source, RenderTexture* destination) {
    backend().Blit(source, destination, Input::screenWidth(), Input::screenHeight());
}

void Graphics::DrawShadowCaster(const std::shared_ptr<const Mesh>& mesh, int submesh,
                                const Matrix4x4& model) {
    if (!mesh) return;
    // Casters have their own counter and leave draw calls, triangles and batches alone.
    currentStats.shadowCasters++;
    backend().DrawShadowCaster(mesh, submesh, model);
}

void Graphics::BeginFrame() {
    currentStats = {};
    lastMaterial = nullptr;
    backend().BeginFrame();
}

void Graphics::EndFrame() {
    backend().EndFrame();
    Texture2D::ForgetUnshownPixels();
    // Copied only now, so lastFrame() stays steady while the next frame is being counted.
    lastStats = currentStats;
}

void Graphics::ReleaseTexture(uint64_t textureId) {
    if (alive) backend().ReleaseTexture(textureId);
}

}  // namespace engine
