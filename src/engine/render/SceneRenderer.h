#pragma once
// Draws a scene: every enabled camera in increasing depth, each one through its pre-render
// hooks, the sun's shadow map, the clear (sky, colour or depth only), then the visible
// renderers sorted by render queue — opaque ones grouped by material, transparent ones back
// to front. Plugs into the frame loop as its render system. Counts go to Graphics.
#include <vector>

#include "engine/render/DrawItem.h"
#include "engine/runtime/FrameSystems.h"

namespace engine {

class Camera;
class RenderTexture;
class Scene;

class SceneRenderer : public RenderSystem {
public:
    // One frame: every enabled camera of the scene, then pending screen captures.
    void Render(Scene& scene) override;

    // Renders one camera now into its target (Camera::Render lands here).
    static void RenderCamera(Camera& camera);

    // Copies the screen into texture once the current frame is drawn (the texture is
    // resized to the screen). With no frame being drawn it happens after the next one.
    static void CaptureScreenIntoRenderTexture(RenderTexture& texture);
    // Forgets texture's waiting captures (a texture going away before the next drawn frame,
    // as in headless runs that draw nothing).
    static void CancelCapture(const RenderTexture& texture);

    // Merge still opaque draws that share a material (on by default).
    static inline bool batching = true;
    // Frames drawn by Render so far.
    static long long frameNumber();

    // Size of the screen target (the window's drawable, or the headless frame size).
    static int screenWidth();
    static int screenHeight();
};

}  // namespace engine
