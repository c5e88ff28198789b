#pragma once
// A small scene that shows the look without a level: a gently curving track with striped
// borders, the ball on it, the sun, fog and a sky, seen from where the follow camera sits
// in play. Used by `cirrus --screenshot` when there is no game scene, by the render tests
// and by the render benchmark.
#include "engine/core/Vector.h"

namespace engine {
class Camera;
class GameObject;
class Light;
class Scene;
}  // namespace engine

namespace cirrus {

struct RenderSandboxOptions {
    int skyId = 2;          // assets/skies/Sky_<id>
    int platformStyle = 1;  // materials/Platform<n>, 1..3
    int trackPieces = 6;    // consecutive platforms of 8 to 12 units each
    bool shadows = true;
    // The game's swept platforms from assets/shapes (simple strips when they are missing).
    bool sweptTrack = true;
    // The ball rolls along the track at 6 units per second leaving its trail, the camera
    // following (off: everything stands still, as the render tests want).
    bool rolling = false;
};

struct RenderSandbox {
    engine::Camera* camera = nullptr;
    engine::Light* sun = nullptr;
    engine::GameObject* ball = nullptr;
    engine::GameObject* track = nullptr;  // parent of the platforms
    // Points on the track for tests: the top of the track ahead of the ball, clear of its
    // shadow, and a point inside the ball's shadow.
    engine::Vector3 trackPoint;
    engine::Vector3 shadowPoint;
};

// Builds the sandbox into scene and sets the sky, fog and ambient of RenderSettings.
// Missing materials fall back to plain colours (logged by the asset database).
RenderSandbox BuildRenderSandbox(engine::Scene& scene, const RenderSandboxOptions& options = {});

}  // namespace cirrus
