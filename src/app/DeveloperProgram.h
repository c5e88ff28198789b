#pragma once
// The developer modes (--sandbox, --autoplay, --screenshot, --screen) live in cirrus-dev,
// the program built on the developer harnesses; cirrus links none of them. For such a
// command line cirrus becomes the cirrus-dev beside its own executable, with the same
// arguments, so every documented command keeps working from either program.
#include <filesystem>

#include "app/AppOptions.h"

namespace cirrus {

// True when the options ask for a developer mode.
bool WantsDeveloperProgram(const AppOptions& options);

// The developer program's path: cirrus-dev in the folder of the running executable (never
// a path from the command line or the environment). Empty when it cannot be found.
std::filesystem::path DeveloperProgramPath();

// Replaces this process with cirrus-dev and the same arguments. Returns only on failure,
// with the exit code to give (2), having said why on stderr.
int StartDeveloperProgram(char** argv);

}  // namespace cirrus
