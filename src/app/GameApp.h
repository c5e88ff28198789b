#pragma once
// The cirrus program once its command line is read: applies the settings, opens the window
// (or runs headless), boots the game scene and runs the frame loop until the player quits
// or the asked number of frames has run.
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "app/AppOptions.h"

namespace engine {
class Runtime;
}

namespace cirrus {

// What the developer harnesses add to the program (src/harness): the screens --screen can
// drive into and the modes (--sandbox, --autoplay, --screenshot) that run instead of the
// game. cirrus alone only plays; cirrus-dev's main hands it the harnesses' modes.
struct DeveloperModes {
    std::vector<std::string> screens;
    // Drives a booted game into a named screen; false with error filled when it cannot.
    std::function<bool(engine::Runtime&, const std::string& screen, std::string& error)> driveScreen;
    // Runs the mode the options ask for and returns its exit code; nullopt when they ask
    // for none (the game runs).
    std::function<std::optional<int>(const AppOptions&, const DeveloperModes&)> run;
};

// Returns the process exit code.
int RunGame(const AppOptions& options, const DeveloperModes& modes = {});

// Settings every run shares (log level, data and asset folders, seed). Exposed for tools.
bool ApplyCommonSettings(const AppOptions& options);

// Instantiates the options' scene into the runtime, then drives it into the asked screen.
// False (logged) when the scene cannot be loaded or the screen reached.
bool BootScene(engine::Runtime& runtime, const AppOptions& options, const DeveloperModes& modes);

}  // namespace cirrus
