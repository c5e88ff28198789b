// The cirrus program: command line, then the game in a window or headless. The developer
// harnesses (sandbox, bot, screenshots, screens) are handed in as extra modes.
#include "app/AppOptions.h"
#include "app/GameApp.h"
#include "harness/HarnessModes.h"

int main(int argc, char** argv) {
    const cirrus::DeveloperModes modes = cirrus::HarnessModes();
    cirrus::AppOptions options;
    int code = cirrus::ParseAppOptions(argc, argv, options, modes.screens);
    if (code >= 0) return code;
    return cirrus::RunGame(options, modes);
}
