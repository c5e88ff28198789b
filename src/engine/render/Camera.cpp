/*
 * Projects the scene for one view and converts points between world, viewport and screen space.
 * Enabled cameras sit in a shared list that OnEnable and OnDisable maintain, and the main camera
 * is searched for there. The conversions are built from two matrices, worldToCameraMatrix and
 * projectionMatrix, plus pixelRect for the step to pixels. Render hands the camera to
 * SceneRenderer, and hooks run through RunPreRenderHooks.
 */
#include "engine/render/Camera.h"

#include <algorithm>

#include "engine/platform/Input.h"
#include "engine/render/RenderTexture.h"
#include "engine/render/SceneRenderer.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Transform.h"

namespace engine {

namespace {

// Holds plain pointers in the order of enabling and owns none of them.
std::vector<Camera*>& Enabled() {
    static std::vector<Camera*> cameras;
    return cameras;
}

struct GlobalHooks {
    std::vector<std::pair<int, Camera::PreRenderHook>> hooks;
    int next = 1;
};
GlobalHooks& Globals() {
    static GlobalHooks g;
    return g;
}

// The scene asks the render layer for its main camera through this hook.
const bool lookupInstalled = [] {
    // Set while statics are initialised. Unlike main(), this lookup accepts a camera of the given
    // scene only.
    Scene::SetMainCameraLookup([](const Scene& scene) -> Component* {
        for (Camera* c : Enabled())
            if (c->scene() == &scene && c->CompareTag("MainCamera")) return c;
        return nullptr;
    });
    return true;
}();

}  // namespace

Camera::Camera() = default;

Camera::~Camera() {
    auto& list = Enabled();
    // Removes the camera again in case it is destroyed while still listed; when it is absent,
    // nothing is erased.
    list.erase(std::remove(list.begin(), list.end(), this), list.end());
}

void Camera::OnEnable() { Enabled().push_back(this); }

void Camera::OnDisable() {
    auto& list = Enabled();
    list.erase(std::remove(list.begin(), list.end(), this), list.end());
}

void Camera::fieldOfView(float degrees) { _fieldOfView = std::clamp(degrees, 0.00001f, 179.0f); }

Camera* Camera::main() {
    for (Camera* c : Enabled())
        if (c->CompareTag("MainCamera")) return c;
    return nullptr;
}

const std::vector<Camera*>& Camera::allCameras() { return Enabled(); }

Rect Camera::pixelRect() const {
    float w = static_cast<float>(_targetTexture ? _targetTexture->width() : Input::screenWidth());
    float h = static_cast<float>(_targetTexture ? _targetTexture->height() : Input::screenHeight());
    float x0 = std::clamp(_rect.x, 0.0f, 1.0f), y0 = std::clamp(_rect.y, 0.0f, 1.0f);
    // Clamping the edges instead of the size cuts off what hangs outside the target: x -0.25 with
    // width 0.5 on 800 pixels leaves 0 .. 0.25, which is 200 pixels.
    float x1 = std::clamp(_rect.x + _rect.width, 0.0f, 1.0f),
          y1 = std::clamp(_rect.y + _rect.height, 0.0f, 1.0f);
    return {x0 * w, y0 * h, (x1 - x0) * w, (y1 - y0) * h};
}

// Adding 0.5 rounds to the nearest pixel, and an empty rect still reports 1.
int Camera::pixelWidth() const { return std::max(1, static_cast<int>(pixelRect().width + 0.5f)); }
int Camera::pixelHeight() const { return std::max(1, static_cast<int>(pixelRect().height + 0.5f)); }

float Camera::aspect() const {
    // Zero stands for "not set", which is what ResetAspect stores.
    if (_aspect > 0.0f) return _aspect;
    Rect r = pixelRect();
    return r.height > 0.0f ? r.width / r.height : 1.0f;
}

Matrix4x4 Camera::worldToCameraMatrix() const {
    const Transform* t = transform();
    // Takes a scale of one, not the object's own, so a scaled object does not distort the view.
    Matrix4x4 trs = Matrix4x4::TRS(t->position(), t->rotation(), Vector3::one());
    // A point 5 units ahead has z 5 after the inverse and -5 after the flip, since eye space looks
    // along -Z.
    return Matrix4x4::Scale({1, 1, -1}) * trs.inverse();
}

Matrix4x4 Camera::projectionMatrix() const {
    if (_customProjection) return _projection;
    return Matrix4x4::Perspective(_fieldOfView, aspect(), _near, _far);
}

void Camera::projectionMatrix(const Matrix4x4& m) {
    _projection = m;
    _customProjection = true;
}

Matrix4x4 Camera::cullingMatrix() const {
    if (_customCulling) return _culling;
    // Goes through projectionMatrix(), so a custom projection changes culling too unless a culling
    // matrix is set.
    return projectionMatrix() * worldToCameraMatrix();
}

void Camera::cullingMatrix(const Matrix4x4& m) {
    _culling = m;
    _customCulling = true;
}

Vector3 Camera::WorldToViewportPoint(Vector3 world) const {
    Vector4 eye = worldToCameraMatrix() * Vector4(world, 1.0f);
    Vector4 clip = projectionMatrix() * eye;
    float w = clip.w != 0.0f ? clip.w : 1e-20f;
    return {clip.x / w * 0.5f + 0.5f, clip.y / w * 0.5f + 0.5f, -eye.z};
}

Vector3 Camera::ViewportToWorldPoint(Vector3 viewport) const {
    // The eye-space ray through the point, scaled to the asked distance in front.
    Vector4 ndc{viewport.x * 2.0f - 1.0f, viewport.y * 2.0f - 1.0f, 1.0f, 1.0f};
    Vector4 e = projectionMatrix().inverse() * ndc;
    Vector3 dir = e.xyz() / (e.w != 0.0f ? e.w : 1e-20f);
    if (dir.z == 0.0f) dir.z = -1e-20f;
    // Stretches the ray until its depth matches: dir (100, 0, -1000) with viewport.z 10 is scaled
    // by 0.01 to (1, 0, -10).
    Vector3 eye = dir * (viewport.z / -dir.z);
    return cameraToWorldMatrix().MultiplyPoint3x4(eye);
}

Vector3 Camera::ScreenToViewportPoint(Vector3 screen) const {
    Rect r = pixelRect();
    return {(screen.x - r.x) / std::max(r.width, 1e-6f), (screen.y - r.y) / std::max(r.height, 1e-6f),
            screen.z};
}

Vector3 Camera::ViewportToScreenPoint(Vector3 viewport) const {
    Rect r = pixelRect();
    return {r.x + viewport.x * r.width, r.y + viewport.y * r.height, viewport.z};
}

Vector3 Camera::WorldToScreenPoint(Vector3 world) const {
    return ViewportToScreenPoint(WorldToViewportPoint(world));
}

Vector3 Camera::ScreenToWorldPoint(Vector3 screen) const {
    return ViewportToWorldPoint(ScreenToViewportPoint(screen));
}

Ray Camera::ViewportPointToRay(Vector3 viewport) const {
    Vector3 nearPoint = ViewportToWorldPoint({viewport.x, viewport.y, _near});
    // A second point one unit deeper on the same line of sight gives the direction.
    Vector3 farPoint = ViewportToWorldPoint({viewport.x, viewport.y, _near + 1.0f});
    return Ray(nearPoint, farPoint - nearPoint);
}

Ray Camera::ScreenPointToRay(Vector3 screen) const {
    return ViewportPointToRay(ScreenToViewportPoint(screen));
}

void Camera::Render() {
    if (!gameObject()) return;
    SceneRenderer::RenderCamera(*this);
}

int Camera::AddPreRenderHook(PreRenderHook hook) {
    _hooks.emplace_back(_nextHook, std::move(hook));
    // Returns the id just stored and then advances, so ids are not handed out twice and an old id
    // removes nothing.
    return _nextHook++;
}

void Camera::RemovePreRenderHook(int id) {
    std::erase_if(_hooks, [id](const auto& h) { return h.first == id; });
}

int Camera::AddGlobalPreRenderHook(PreRenderHook hook) {
    GlobalHooks& g = Globals();
    g.hooks.emplace_back(g.next, std::move(hook));
    return g.next++;
}

void Camera::RemoveGlobalPreRenderHook(int id) {
    std::erase_if(Globals().hooks, [id](const auto& h) { return h.first == id; });
}

void Camera::RunPreRenderHooks() {
    // Copies: a hook may add or remove hooks, or render another camera.
    auto global = Globals().hooks;
    for (auto& [id, hook] : global) hook(*this);
    // Copied after the global hooks have run, so a hook they add to this camera still runs now,
    // while one added by its own hooks waits for the next render.
    auto own = _hooks;
    for (auto& [id, hook] : own) hook(*this);
}

}  // namespace engine

#include "engine/reflect/TypeRegistry.h"

namespace engine {

// Members not listed here, such as the rect, the target texture and the hooks, are left alone by
// CopyFields.
CIRRUS_REFLECT(Camera) {
    t.Field("fieldOfView", &Camera::_fieldOfView)
        .Field("nearClipPlane", &Camera::_near)
        .Field("farClipPlane", &Camera::_far)
        .Field("clearFlags", &Camera::_clearFlags)
        .Field("backgroundColor", &Camera::_backgroundColor)
        .Field("depth", &Camera::_depth)
        .Field("cullingMask", &Camera::_cullingMask)
        .Method("Render", &Camera::Render);
}

}  // namespace engine
