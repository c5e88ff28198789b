// The cirrus program: command line, then the game in a window or headless.
#include <cstdio>
#include <string_view>

int main(int argc, char** argv) {
    for (int i = 1; i < argc; ++i) {
        if (std::string_view(argv[i]) == "--version") {
            std::printf("cirrus %s\n", CIRRUS_VERSION);
            return 0;
        }
    }
    return 0;
}
