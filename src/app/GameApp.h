#pragma once
// The cirrus program once its command line is read: applies the settings, opens the window
// (or runs headless), boots the game scene and runs the frame loop until the player quits
// or the asked number of frames has run.
#include "app/AppOptions.h"

namespace cirrus {

// Returns the process exit code.
int RunGame(const AppOptions& options);

// Settings every run shares (log level, data and asset folders, seed). Exposed for tools.
bool ApplyCommonSettings(const AppOptions& options);

}  // namespace cirrus
