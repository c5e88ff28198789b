/*
 * Renders a scene offscreen and saves its last frame as a PNG. RunScreenshot opens a host, lets
 * the caller's booter fill the runtime or falls back to the render sandbox, runs the frames and
 * passes the graphics context to WriteScreenshot. Failures end up in the log and in exit code 1.
 */
#include "harness/Screenshot.h"

#include <cstdio>
#include <filesystem>
#include <memory>

#include "app/RenderStatsText.h"
#include "app/RunHost.h"
#include "engine/core/Log.h"
#include "engine/render/Graphics.h"
#include "engine/render/GraphicsContext.h"
#include "engine/render/Texture2D.h"
#include "engine/runtime/Runtime.h"
#include "harness/RenderSandbox.h"

namespace cirrus {

bool WriteScreenshot(engine::GraphicsContext& graphics, const std::string& path, std::string* error) {
    auto image = graphics.ReadScreen();
    if (!image) {
        if (error) *error = "the frame could not be read back";
        return false;
    }
    std::error_code ec;
    auto parent = std::filesystem::path(path).parent_path();
    // A bare file name has no parent to create. The error code is not examined, because a missing
    // folder shows up as a failed write just below.
    if (!parent.empty()) std::filesystem::create_directories(parent, ec);
    if (!image->EncodeToPNG(path)) {
        if (error) *error = "cannot write " + path;
        return false;
    }
    return true;
}

int RunScreenshot(const ScreenshotRequest& request, const SceneBooter& boot) {
    std::string error;
    RunSettings run;
    run.surface = RunSurface::Offscreen;
    run.width = request.width;
    run.height = request.height;
    run.frameTime = 1.0 / 60.0;  // the same picture every run
    run.input = false;
    run.frameTasks = false;
    run.interface = true;  // the screens are part of the picture
    std::unique_ptr<RunHost> host = RunHost::Open(run, error);
    if (!host) {
        engine::Log::Error("cirrus: no offscreen GL context for the screenshot (" + error + ")");
        return 1;
    }
    engine::Runtime& runtime = host->runtime();
    // An empty booter is tested first, since calling an empty std::function throws.
    if (!boot || !boot(runtime)) {
        engine::Log::Info("cirrus: screenshot of the render sandbox");
        RenderSandboxOptions options;
        // A negative id leaves the sandbox's own default sky untouched.
        if (request.skyId >= 0) options.skyId = request.skyId;
        options.platformStyle = request.platformStyle;
        options.rolling = request.frames > 1;
        BuildRenderSandbox(runtime.scene(), options);
    }
    // A request for zero or fewer frames still runs one, so there is a picture to read.
    for (int i = 0; i < std::max(1, request.frames); ++i) host->Frame();
    bool ok = WriteScreenshot(*host->graphics(), request.path, &error);
    // Printed after the last frame, and even when writing the PNG failed.
    if (request.stats) std::printf("%s\n", FormatRenderStats().c_str());
    if (!ok) {
        engine::Log::Error("cirrus: screenshot failed: " + error);
        return 1;
    }
    engine::Log::Info("cirrus: wrote " + request.path + " (" + std::to_string(request.width) + "x" +
                      std::to_string(request.height) + ")");
    return 0;
}

}  // namespace cirrus
