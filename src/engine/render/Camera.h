#pragma once
// A camera: how the scene is projected and where the picture goes. Cameras look along
// their object's local +Z (left-handed world, +Y up); worldToCameraMatrix converts to GL's
// right-handed eye space (Scale(1, 1, -1) · inverse(TRS)). Works headless: matrices and
// conversions need no GL, and the null backend draws nothing.
//
// Coordinates: screen points are pixels with the origin at the lower left of the screen
// (or of the target texture); viewport points are 0..1 across the camera's rect; in both,
// z is the distance in world units in front of the camera.
#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

#include "engine/core/Color.h"
#include "engine/core/Matrix4x4.h"
#include "engine/core/Ray.h"
#include "engine/core/Rect.h"
#include "engine/scene/Behaviour.h"

namespace engine {

class RenderTexture;

enum class CameraClearFlags { Skybox = 1, SolidColor = 2, Depth = 3, Nothing = 4 };

class Camera : public Behaviour {
public:
    Camera();
    ~Camera() override;

    // Vertical field of view in degrees. Default 60.
    float fieldOfView() const { return _fieldOfView; }
    void fieldOfView(float degrees);
    // Clip planes in world units. Defaults 0.3 and 1000.
    float nearClipPlane() const { return _near; }
    void nearClipPlane(float v) { _near = v; }
    float farClipPlane() const { return _far; }
    void farClipPlane(float v) { _far = v; }

    // What is behind everything: the sky material (RenderSettings::skybox; the background
    // colour when there is none), the background colour, or only a depth clear (the picture
    // of earlier cameras stays). Default Skybox.
    CameraClearFlags clearFlags() const { return _clearFlags; }
    void clearFlags(CameraClearFlags f) { _clearFlags = f; }
    Color backgroundColor() const { return _backgroundColor; }
    void backgroundColor(Color c) { _backgroundColor = c; }

    // Render into this texture instead of the screen (null: the screen). Shared with
    // materials that show it; the camera keeps it alive.
    const std::shared_ptr<RenderTexture>& targetTexture() const { return _targetTexture; }
    void targetTexture(std::shared_ptr<RenderTexture> t) { _targetTexture = std::move(t); }
    // Part of the target drawn into, 0..1 (default the whole target).
    Rect rect() const { return _rect; }
    void rect(Rect r) { _rect = r; }
    // Cameras render in increasing depth. Default 0.
    float depth() const { return _depth; }
    void depth(float d) { _depth = d; }
    // Layers drawn (bit per layer). Default all.
    uint32_t cullingMask() const { return static_cast<uint32_t>(_cullingMask); }
    void cullingMask(uint32_t m) { _cullingMask = static_cast<int>(m); }

    // Width / height of the pixel rect, unless set explicitly (ResetAspect goes back).
    float aspect() const;
    void aspect(float a) { _aspect = a; }
    void ResetAspect() { _aspect = 0.0f; }

    // The pixel rect on the target: rect() scaled by the target's size (targetTexture, or
    // the screen: Input::screenWidth/Height).
    Rect pixelRect() const;
    int pixelWidth() const;
    int pixelHeight() const;

    Matrix4x4 worldToCameraMatrix() const;
    Matrix4x4 cameraToWorldMatrix() const { return worldToCameraMatrix().inverse(); }
    // GL-style perspective from fieldOfView, aspect and the clip planes, unless set
    // explicitly (ResetProjectionMatrix goes back).
    Matrix4x4 projectionMatrix() const;
    void projectionMatrix(const Matrix4x4& m);
    void ResetProjectionMatrix() { _customProjection = false; }
    // What objects are culled against: projection · worldToCamera, unless set explicitly.
    Matrix4x4 cullingMatrix() const;
    void cullingMatrix(const Matrix4x4& m);
    void ResetCullingMatrix() { _customCulling = false; }

    Vector3 WorldToViewportPoint(Vector3 world) const;
    Vector3 ViewportToWorldPoint(Vector3 viewport) const;
    Vector3 WorldToScreenPoint(Vector3 world) const;
    Vector3 ScreenToWorldPoint(Vector3 screen) const;
    Vector3 ScreenToViewportPoint(Vector3 screen) const;
    Vector3 ViewportToScreenPoint(Vector3 viewport) const;
    // Ray from the near plane through the point, direction normalised.
    Ray ScreenPointToRay(Vector3 screen) const;
    Ray ViewportPointToRay(Vector3 viewport) const;

    // Renders this camera now into its target, whether the camera is enabled or not
    // (portal and sky cameras are disabled and rendered by hand).
    void Render();

    // Called just before this camera renders (its own hook) / before any camera renders.
    // Return an id for the matching Remove call.
    using PreRenderHook = std::function<void(Camera&)>;
    int AddPreRenderHook(PreRenderHook hook);
    void RemovePreRenderHook(int id);
    static int AddGlobalPreRenderHook(PreRenderHook hook);
    static void RemoveGlobalPreRenderHook(int id);
    // Runs both kinds of hook for this camera (the renderer calls it).
    void RunPreRenderHooks();

    // The first enabled camera tagged "MainCamera", or null.
    static Camera* main();
    // Enabled cameras in the order they were enabled.
    static const std::vector<Camera*>& allCameras();

    void OnEnable() override;
    void OnDisable() override;

    // Authored values behind the accessors above (public for registration; use the
    // accessors in code).
    float _fieldOfView = 60.0f;
    float _near = 0.3f;
    float _far = 1000.0f;
    CameraClearFlags _clearFlags = CameraClearFlags::Skybox;
    Color _backgroundColor{0.19f, 0.3f, 0.47f, 1.0f};
    float _depth = 0.0f;
    int _cullingMask = -1;  // all 32 layers

private:
    std::shared_ptr<RenderTexture> _targetTexture;
    Rect _rect{0, 0, 1, 1};
    float _aspect = 0.0f;
    bool _customProjection = false;
    Matrix4x4 _projection;
    bool _customCulling = false;
    Matrix4x4 _culling;
    std::vector<std::pair<int, PreRenderHook>> _hooks;
    int _nextHook = 1;
};

}  // namespace engine
