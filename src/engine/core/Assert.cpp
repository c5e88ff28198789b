#include "engine/core/Assert.h"

#include <cstdio>
#include <cstdlib>
#include <string>

#include "engine/core/Log.h"

namespace engine {

void AssertFailed(const char* file, int line, const char* condition, const char* message) {
    const std::string text = std::string("assert failed: ") + file + ":" + std::to_string(line) + ": " +
                             condition + ": " + message;
    // To the run's log file and sinks through the log, and to stderr once, whatever the log's
    // level and stderr setting.
    Log::SetStderr(false);
    Log::Error(text);
    std::fprintf(stderr, "%s\n", text.c_str());
    std::fflush(stderr);
    std::abort();
}

}  // namespace engine
