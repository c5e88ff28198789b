/*
 * Turns a scene into backend calls, camera by camera. For each camera it gathers the frame values,
 * culls the renderers into a list of draw items, sorts and batches that list, draws the shadow
 * map, and only then sets the target and draws the items. The frame counter ties the parts
 * together: it marks renderers as visible and tells the batcher how old its entries are. Captures
 * wait in a list of raw pointers until all cameras of the frame are done.
 */
#include "engine/render/SceneRenderer.h"

#include <algorithm>
#include <cmath>

#include "engine/platform/Input.h"
#include "engine/render/Camera.h"
#include "engine/render/Graphics.h"
#include "engine/render/Light.h"
#include "engine/render/Material.h"
#include "engine/render/QualitySettings.h"
#include "engine/render/RenderSettings.h"
#include "engine/render/RenderTexture.h"
#include "engine/render/Renderer.h"
#include "engine/render/StaticBatcher.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Transform.h"
#include "engine/time/Time.h"

namespace engine {

namespace {

long long renderedFrames = 0;

std::vector<RenderTexture*>& PendingCaptures() {
    static std::vector<RenderTexture*> list;
    return list;
}

// Frustum planes (a, b, c, d) with the inside where a·x + b·y + c·z + d >= 0.
struct Frustum {
    Vector4 planes[6];
    // A point is inside when -w <= x, y, z <= w in clip space, so each plane is the last row plus
    // or minus another row. The planes are not normalised, which is fine for a test of sign alone.
    explicit Frustum(const Matrix4x4& m) {
        Vector4 r0 = m.GetRow(0), r1 = m.GetRow(1), r2 = m.GetRow(2), r3 = m.GetRow(3);
        planes[0] = r3 + r0;
        planes[1] = r3 - r0;
        planes[2] = r3 + r1;
        planes[3] = r3 - r1;
        planes[4] = r3 + r2;
        planes[5] = r3 - r2;
    }
    // r is how far the box reaches along the plane's normal. For plane (1, 0, 0, 5) and a centre
    // at x = -7, d is -2: an extent of 1 is rejected, an extent of 3 passes. A box outside near a
    // frustum corner may still pass, which costs a draw but loses nothing.
    bool Intersects(const Bounds& b) const {
        for (const Vector4& p : planes) {
            float r =
                b.extents.x * std::fabs(p.x) + b.extents.y * std::fabs(p.y) + b.extents.z * std::fabs(p.z);
            float d = p.x * b.center.x + p.y * b.center.y + p.z * b.center.z + p.w;
            if (d + r < 0.0f) return false;
        }
        return true;
    }
};

bool IsTransparentQueue(int queue) { return queue > RenderQueue::GeometryLast; }

// Within an opaque queue, items of one material become neighbours, which batching relies on, and
// run from near to far. Transparent items ignore the material, as blending needs the far ones
// first. Ties keep the order of collection.
void SortItems(std::vector<DrawItem>& items) {
    std::stable_sort(items.begin(), items.end(), [](const DrawItem& a, const DrawItem& b) {
        if (a.queue != b.queue) return a.queue < b.queue;
        if (IsTransparentQueue(a.queue)) return a.distance > b.distance;
        if (a.material != b.material) return a.material->id() < b.material->id();
        return a.distance < b.distance;
    });
}

// An orthographic view of the sun around the part of the camera's view within the shadow
// distance, snapped to whole texels so the shadows do not shimmer as the camera moves.
Matrix4x4 SunViewProjection(const Camera& camera, Vector3 sunDir, int mapSize) {
    float distance = std::min(QualitySettings::shadowDistance, camera.farClipPlane());
    float nearZ = camera.nearClipPlane();
    Vector3 corners[8];
    int k = 0;
    // Two depths times four viewport corners fill the eight entries.
    for (float z : {nearZ, distance})
        for (float x : {0.0f, 1.0f})
            for (float y : {0.0f, 1.0f}) corners[k++] = camera.ViewportToWorldPoint({x, y, z});
    Vector3 center;
    for (const Vector3& c : corners) center += c;
    center = center / 8.0f;
    float radius = 0.0f;
    for (const Vector3& c : corners) radius = std::max(radius, Vector3::Distance(c, center));
    // A sphere around the corners keeps its size when the camera turns, and rounding up absorbs
    // small float differences, so the texel size stays steady.
    radius = std::ceil(radius);

    // An almost vertical sun is nearly parallel to the up vector, which would leave the rotation
    // undefined.
    Quaternion look =
        Quaternion::LookRotation(sunDir, std::fabs(sunDir.y) > 0.99f ? Vector3::forward() : Vector3::up());
    // Rotation only, without the camera's position, so the texel grid stays fixed in the world
    // while the sun's direction holds. The Z flip makes points ahead of the light negative, hence
    // the negated c.z in the depth range below.
    Matrix4x4 lightView =
        Matrix4x4::Scale({1, 1, -1}) * Matrix4x4::TRS(Vector3::zero(), look, Vector3::one()).inverse();
    Vector3 c = lightView.MultiplyPoint3x4(center);
    // With radius 32 and a map of 1024, a texel is 0.0625 units, and a centre at x = 3.1 snaps to
    // 49 * 0.0625 = 3.0625.
    float texel = 2.0f * radius / static_cast<float>(mapSize);
    c.x = std::floor(c.x / texel) * texel;
    c.y = std::floor(c.y / texel) * texel;
    // Casters up to 60 units towards the sun still throw shadows into the view.
    float back = 60.0f;
    Matrix4x4 proj = Matrix4x4::Ortho(c.x - radius, c.x + radius, c.y - radius, c.y + radius,
                                      -c.z - radius - back, -c.z + radius);
    return proj * lightView;
}

}  // namespace

long long SceneRenderer::frameNumber() { return renderedFrames; }

int SceneRenderer::screenWidth() { return Input::screenWidth(); }
int SceneRenderer::screenHeight() { return Input::screenHeight(); }

void SceneRenderer::Render(Scene& scene) {
    Graphics::BeginFrame();
    ++renderedFrames;
    // Set before any camera draws, so a renderer last drawn in the previous frame still counts as
    // visible during this one.
    Renderer::lastRenderedFrame = renderedFrames;
    std::vector<Camera*> cameras;
    for (Camera* c : Camera::allCameras())
        if (c->scene() == &scene) cameras.push_back(c);
    std::stable_sort(cameras.begin(), cameras.end(),
                     [](Camera* a, Camera* b) { return a->depth() < b->depth(); });
    // A camera disabled or destroyed by an earlier camera's hook is skipped.
    std::vector<Ref<Camera>> refs(cameras.begin(), cameras.end());
    for (auto& ref : refs)
        if (Camera* c = ref.get(); c && c->isActiveAndEnabled()) RenderCamera(*c);

    GraphicsBackend& backend = Graphics::backend();
    // Runs after every camera so the copy holds the finished picture. The texture takes the
    // screen's size before the copy, and a null target selects the screen as the source.
    for (RenderTexture* rt : PendingCaptures()) {
        rt->Resize(screenWidth(), screenHeight());
        backend.SetRenderTarget(nullptr, screenWidth(), screenHeight());
        backend.CopyToTexture(*rt, 0, 0, screenWidth(), screenHeight());
    }
    PendingCaptures().clear();
    StaticBatcher::Shared().EndFrame(renderedFrames);
    Graphics::EndFrame();
}

void SceneRenderer::CaptureScreenIntoRenderTexture(RenderTexture& texture) {
    PendingCaptures().push_back(&texture);
}

void SceneRenderer::CancelCapture(const RenderTexture& texture) {
    auto& pending = PendingCaptures();
    // Removes every entry for the texture, since it may have been queued more than once.
    pending.erase(std::remove(pending.begin(), pending.end(), &texture), pending.end());
}

void SceneRenderer::RenderCamera(Camera& camera) {
    // Hooks may change the camera or the settings, so they run before anything is read from them.
    camera.RunPreRenderHooks();
    Graphics::current().cameras++;
    GraphicsBackend& backend = Graphics::backend();
    Scene* scene = camera.scene();

    FrameUniforms frame;
    frame.view = camera.worldToCameraMatrix();
    frame.projection = camera.projectionMatrix();
    frame.viewProjection = frame.projection * frame.view;
    frame.cameraPosition = camera.transform()->position();
    frame.ambient = RenderSettings::ambientLight;
    frame.fog = RenderSettings::fog;
    frame.fogColor = RenderSettings::fogColor;
    frame.fogStart = RenderSettings::fogStartDistance;
    frame.fogEnd = RenderSettings::fogEndDistance;
    frame.time = Time::time();
    Light* sun = Light::sun();
    if (sun && sun->scene() == scene) {
        frame.sunDirection = sun->direction().normalized();
        frame.sunColor = sun->color * sun->intensity;
        frame.shadowStrength = std::clamp(sun->shadowStrength, 0.0f, 1.0f);
    } else {
        // Without a sun in this scene its light is black, and the shadow pass below is skipped.
        frame.sunColor = Color::black();
    }

    // Everything this camera may see.
    std::vector<DrawItem> items;
    Frustum frustum(camera.cullingMatrix());
    uint32_t mask = camera.cullingMask();
    std::vector<Renderer*> casters;
    // By index: a pre-render hook or a renderer's Collect may enable or disable renderers.
    const std::vector<Renderer*>& renderers = Renderer::all();
    for (std::size_t i = 0; i < renderers.size(); ++i) {
        Renderer* r = renderers[i];
        if (!r || r->scene() != scene || !r->isActiveAndEnabled()) continue;
        // The mask has one bit per layer: layer 3 is tested with 1 << 3 = 8.
        if (!(mask & (1u << r->gameObject()->layer()))) continue;
        // Added before the frustum test, because an object out of view can still throw its shadow
        // into it.
        if (r->castShadows()) casters.push_back(r);
        if (!frustum.Intersects(r->bounds())) continue;
        r->MarkVisible(renderedFrames);
        r->Collect(camera, items);
    }
    SortItems(items);
    // Must follow the sort, as only neighbouring items are merged.
    if (batching) StaticBatcher::Shared().Batch(items, renderedFrames);

    bool shadows = sun && sun->scene() == scene && sun->shadows != LightShadows::None &&
                   QualitySettings::shadows != ShadowQuality::Disable &&
                   QualitySettings::shadowDistance > 0.0f && frame.shadowStrength > 0.0f;
    if (shadows) {
        int size = QualitySettings::shadowMapSize();
        Matrix4x4 lightViewProj = SunViewProjection(camera, frame.sunDirection, size);
        backend.BeginShadowPass(size, lightViewProj);
        std::vector<DrawItem> casterItems;
        // Collected anew, since the visible list lacks the casters out of view and may already
        // hold merged meshes.
        for (Renderer* r : casters) r->Collect(camera, casterItems);
        for (const DrawItem& item : casterItems)
            if (item.castShadows && item.mesh && !IsTransparentQueue(item.queue))
                Graphics::DrawShadowCaster(item.mesh, item.submesh, item.model);
        backend.EndShadowPass();
        // Clip space [-1, 1] to texture space [0, 1].
        Matrix4x4 bias = Matrix4x4::Translate({0.5f, 0.5f, 0.5f}) * Matrix4x4::Scale({0.5f, 0.5f, 0.5f});
        // The shadow fields must be filled before SetFrame passes the values on.
        frame.shadows = true;
        frame.shadowMatrix = bias * lightViewProj;
    }

    RenderTexture* target = camera.targetTexture().get();
    // The camera's own target wins, then the active texture, then the screen.
    if (!target) target = RenderTexture::active;
    int targetW = target ? target->width() : screenWidth();
    int targetH = target ? target->height() : screenHeight();
    backend.SetRenderTarget(target, targetW, targetH);
    Rect r = camera.pixelRect();
    // For the active texture the viewport is worked out from the normalised rect: (0.5, 0, 0.5, 1)
    // on 512 by 256 gives x 256, width 256 and height 256.
    if (target && !camera.targetTexture())
        r = {camera.rect().x * targetW, camera.rect().y * targetH, camera.rect().width * targetW,
             camera.rect().height * targetH};
    backend.SetViewport(static_cast<int>(r.x), static_cast<int>(r.y), static_cast<int>(r.width + 0.5f),
                        static_cast<int>(r.height + 0.5f));
    backend.SetFrame(frame);

    switch (camera.clearFlags()) {
        case CameraClearFlags::Skybox:
            if (RenderSettings::skybox) {
                // The sky supplies the colour, so only depth is cleared.
                backend.Clear(false, true, camera.backgroundColor());
                Graphics::DrawSky(*RenderSettings::skybox);
            } else {
                backend.Clear(true, true, camera.backgroundColor());
            }
            break;
        case CameraClearFlags::SolidColor:
            backend.Clear(true, true, camera.backgroundColor());
            break;
        case CameraClearFlags::Depth:
            backend.Clear(false, true, camera.backgroundColor());
            break;
        case CameraClearFlags::Nothing:
            break;
    }

    for (const DrawItem& item : items) {
        if (item.dynamic) {
            Graphics::DrawDynamic(item.draw);
        } else if (item.mesh) {
            Graphics::DrawMesh(item.mesh, item.submesh, *item.material, item.block, item.model);
        }
    }
}

}  // namespace engine
