#pragma once
// `cirrus --screenshot FILE.png [--width W --height H] [--frames N]`: runs the game scene
// (or, when it cannot be loaded, the render sandbox, whose ball rolls when N > 1) offscreen through SDL's
// offscreen video driver with Mesa EGL for N frames of 1/60 s and writes the last frame as a PNG. For tests,
// bug reports and the gallery in docs/gallery/.
#include <functional>
#include <string>

namespace engine {
class GraphicsContext;
class Runtime;
}  // namespace engine

namespace cirrus {

struct ScreenshotRequest {
    std::string path;  // PNG file to write
    int width = 540;   // pixels
    int height = 960;
    int frames = 1;         // frames run before the capture (at least 1)
    int skyId = -1;         // sandbox only: the sky to show (-1: the sandbox's default)
    int platformStyle = 1;  // sandbox only: materials/Platform<n>
    bool stats = false;     // print the last frame's draw calls and triangles
};

// Builds the scene to photograph into the runtime; false when it cannot (the sandbox is
// used instead).
using SceneBooter = std::function<bool(engine::Runtime&)>;

// Returns the process exit code: 0 when the PNG was written.
int RunScreenshot(const ScreenshotRequest& request, const SceneBooter& boot);

// Reads the screen of the context and writes it to path. False (error filled) on failure.
bool WriteScreenshot(engine::GraphicsContext& graphics, const std::string& path,
                     std::string* error = nullptr);

}  // namespace cirrus
