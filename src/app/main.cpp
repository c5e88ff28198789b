// The cirrus program: command line, then the game in a window or headless. The developer
// modes (sandbox, bot, screenshots, screens) are cirrus-dev's: cirrus hands such a command
// line to the cirrus-dev beside it.
#include "app/AppOptions.h"
#include "app/DeveloperProgram.h"
#include "app/GameApp.h"

int main(int argc, char** argv) {
    cirrus::AppOptions options;
    int code = cirrus::ParseAppOptions(argc, argv, options);
    if (code >= 0) return code;
    if (cirrus::WantsDeveloperProgram(options)) return cirrus::StartDeveloperProgram(argv);
    return cirrus::RunGame(options);
}
