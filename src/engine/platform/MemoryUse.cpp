/*
 * Sums this process's memory by walking the kernel's text listing of its mappings, then reads the
 * peak from the status file. Each mapping has a header line followed by detail lines, so the flags
 * set by a header apply to the Rss line after it. A file that cannot be opened leaves its figures
 * at zero.
 */
#include "engine/platform/MemoryUse.h"

#include <cstdio>
#include <cstring>
#include <string>

namespace engine {

namespace {

bool IsLibrary(const std::string& path) { return path.find(".so") != std::string::npos; }

// Matches by parts of the path; the caller asks only for libraries, so driverMB stays a subset of
// librariesMB.
bool IsDriver(const std::string& path) {
    for (const char* part :
         {"LLVM", "gallium", "/dri/", "mesa", "glapi", "GLX", "EGL", "gbm", "drm", "swrast"})
        if (path.find(part) != std::string::npos) return true;
    return false;
}

}  // namespace

MemoryUse MemoryUse::Read() {
    MemoryUse use;
    if (FILE* f = std::fopen("/proc/self/smaps", "r")) {
        char line[4096];
        bool library = false, driver = false;
        while (std::fgets(line, sizeof line, f)) {
            unsigned long kb = 0;
            if (std::sscanf(line, "Rss: %lu kB", &kb) == 1) {
                const double mb = static_cast<double>(kb) / 1024.0;
                use.residentMB += mb;
                if (library) use.librariesMB += mb;
                if (driver) use.driverMB += mb;
                continue;
            }
            // A mapping's first line: "start-end perms offset dev inode [path]".
            unsigned long start = 0, end = 0;
            int pathAt = 0;
            // The %n stores where the path begins. An anonymous mapping has none, so the path ends
            // up empty and both flags turn false.
            if (std::sscanf(line, "%lx-%lx %*s %*s %*s %*s %n", &start, &end, &pathAt) >= 2 && pathAt > 0) {
                std::string path(line + pathAt);
                while (!path.empty() && (path.back() == '\n' || path.back() == ' ')) path.pop_back();
                library = IsLibrary(path);
                driver = library && IsDriver(path);
            }
        }
        std::fclose(f);
    }
    if (FILE* f = std::fopen("/proc/self/status", "r")) {
        char line[256];
        unsigned long kb = 0;
        while (std::fgets(line, sizeof line, f))
            if (std::sscanf(line, "VmHWM: %lu kB", &kb) == 1) use.peakMB = static_cast<double>(kb) / 1024.0;
        std::fclose(f);
    }
    return use;
}

}  // namespace engine
