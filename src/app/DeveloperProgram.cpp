/*
 * Hands the developer options over to the cirrus-dev program in the same folder by replacing the
 * current process with it, keeping the arguments; it returns only when that fails, with exit code
 * 2.
 */
#include "app/DeveloperProgram.h"

#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <string>
#include <system_error>

namespace cirrus {

bool WantsDeveloperProgram(const AppOptions& options) {
    return !options.sandbox.empty() || options.autoplay || !options.screenshot.empty() ||
           !options.screen.empty();
}

std::filesystem::path DeveloperProgramPath() {
    std::error_code ec;
    // The link names the running binary whatever argv[0] or the working directory says.
    const std::filesystem::path self = std::filesystem::read_symlink("/proc/self/exe", ec);
    if (ec || self.empty()) return {};
    return self.parent_path() / "cirrus-dev";
}

int StartDeveloperProgram(char** argv) {
    const std::filesystem::path dev = DeveloperProgramPath();
    if (dev.empty() || ::access(dev.c_str(), X_OK) != 0) {
        std::fprintf(stderr,
                     "cirrus: the developer options (--sandbox, --autoplay, --screenshot, --screen) "
                     "run in cirrus-dev, which is not beside this program%s%s; build it with "
                     "cmake --build --preset release --target cirrus-dev\n",
                     dev.empty() ? "" : " at ", dev.c_str());
        return 2;
    }
    // A successful execv discards this process's memory, including output still waiting in stdio
    // buffers.
    std::fflush(nullptr);
    std::string path = dev.string();
    argv[0] = path.data();
    ::execv(path.c_str(), argv);
    // Reached only when execv failed, so errno still holds its reason.
    std::fprintf(stderr, "cirrus: could not start %s: %s\n", path.c_str(), std::strerror(errno));
    return 2;
}

}  // namespace cirrus
