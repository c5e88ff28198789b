/*
 * Runs at most one harness mode chosen by the options and returns its exit code. HarnessModes
 * fills a table with the screen names, the screen driver and RunHarness; RunHarness copies the
 * options into the chosen runner's own struct and calls it. A sandbox file wins over autoplay, and
 * autoplay over a screenshot.
 */
#include "harness/HarnessModes.h"

#include <algorithm>
#include <filesystem>

#include "engine/runtime/Runtime.h"
#include "harness/AutoplayRunner.h"
#include "harness/Sandbox.h"
#include "harness/ScreenShowcase.h"
#include "harness/Screenshot.h"
#include "harness/ThemeShowcase.h"

namespace cirrus {

namespace {

std::optional<int> RunHarness(const AppOptions& options, const DeveloperModes& modes) {
    if (!options.sandbox.empty()) {
        SandboxOptions sandbox;
        sandbox.file = options.sandbox;
        sandbox.input = options.sandboxInput;
        sandbox.telemetry = options.sandboxTelemetry;
        sandbox.seconds = options.sandboxSeconds;
        sandbox.headless = options.headless;
        sandbox.width = options.width;
        sandbox.height = options.height;
        return RunSandbox(sandbox);
    }
    if (options.autoplay) {
        AutoplayOptions autoplay;
        autoplay.type = options.autoplayType;
        autoplay.level = options.autoplayLevel;
        // Without a given seed the bot gets 0, its default tuning, whatever options.seed holds.
        autoplay.seed = options.seedGiven ? options.seed : 0;
        autoplay.width = options.width;
        autoplay.height = options.height;
        autoplay.headless = options.headless;
        autoplay.frameRate = options.autoplayFps;
        if (options.soak) {
            autoplay.stopAfterSeconds = options.soakSeconds;
            return RunSoak(autoplay, options.soakFirst, options.soakLast, options.soakLoops);
        }
        return RunAutoplay(autoplay);
    }
    if (!options.screenshot.empty()) {
        ScreenshotRequest shot{
            options.screenshot, options.width, options.height, std::max(options.frames, 1), options.sky, 1,
            options.stats};
        // "--scene sandbox" photographs the render sandbox instead of a game scene.
        bool booted = false;
        // booted is captured by reference because the check after the call needs it; it stays
        // false for the "sandbox" scene, with or without a theme.
        const int code = RunScreenshot(shot, [&options, &modes, &booted](engine::Runtime& r) {
            if (options.scene == "sandbox" && options.theme >= 0)
                return BuildThemeShowcase(r.scene(), options.theme, options.sky);
            booted = options.scene != "sandbox" && BootScene(r, options, modes);
            return booted;
        });
        // A screen asked for and not reached is a failure, not a picture of the sandbox.
        if (!options.screen.empty() && !booted) {
            // With an error code, remove does not throw on a file system error; the result is 1
            // even when RunScreenshot returned 0.
            std::error_code ec;
            std::filesystem::remove(options.screenshot, ec);
            return 1;
        }
        return code;
    }
    // Empty means no mode was asked for, which a caller can tell apart from exit code 0.
    return std::nullopt;
}

}  // namespace

DeveloperModes HarnessModes() {
    DeveloperModes modes;
    modes.screens = ScreenShowcase::Names();
    modes.driveScreen = &ScreenShowcase::Drive;
    modes.run = &RunHarness;
    return modes;
}

}  // namespace cirrus
