// The cirrus program: command line, then the game in a window or headless.
#include "app/AppOptions.h"
#include "app/GameApp.h"

int main(int argc, char** argv) {
    cirrus::AppOptions options;
    int code = cirrus::ParseAppOptions(argc, argv, options);
    if (code >= 0) return code;
    return cirrus::RunGame(options);
}
