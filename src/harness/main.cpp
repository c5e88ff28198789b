// cirrus-dev: the cirrus program with the developer harnesses handed in as its modes
// (--sandbox, --autoplay, --screenshot, --screen NAME). cirrus starts it for those options;
// without them it plays the game like cirrus.
#include "app/AppOptions.h"
#include "app/GameApp.h"
#include "harness/HarnessModes.h"

int main(int argc, char** argv) {
    const cirrus::DeveloperModes modes = cirrus::HarnessModes();
    cirrus::AppOptions options;
    int code = cirrus::ParseAppOptions(argc, argv, options, &modes.screens);
    if (code >= 0) return code;
    return cirrus::RunGame(options, modes);
}
