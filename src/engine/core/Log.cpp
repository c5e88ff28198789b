/*
 * Formats log lines and hands them to stderr, an optional file and the registered sinks. One
 * shared state holds the level, the outputs and the sinks, and its mutex guards every access to
 * them. Write does the output under that lock but calls the sinks after letting it go.
 */
#include "engine/core/Log.h"

#include <cstdio>
#include <map>
#include <mutex>

#include "engine/core/RegularFile.h"

namespace engine {

namespace {

struct LogState {
    std::mutex mutex;
    LogLevel level = LogLevel::Info;
    bool toStderr = true;
    std::FILE* file = nullptr;
    std::map<int, Log::Sink> sinks;
    int nextSink = 1;
};

// A local static is built at the first call, so a static initializer elsewhere can log before this
// file's own globals would be ready.
LogState& State() {
    static LogState s;
    return s;
}

const char* Prefix(LogLevel level) {
    switch (level) {
        case LogLevel::Debug:
            return "D ";
        case LogLevel::Info:
            return "I ";
        case LogLevel::Warning:
            return "W ";
        case LogLevel::Error:
            return "E ";
        default:
            return "";
    }
}

}  // namespace

void Log::Write(LogLevel level, std::string_view line) {
    LogState& s = State();
    // The copy lets a sink add or remove sinks without disturbing the loop below. A sink removed
    // by another thread meanwhile can still get this one line.
    std::map<int, Sink> sinks;
    {
        std::lock_guard<std::mutex> lock(s.mutex);
        // With the level at Warning (2), an Info line (1) stops here. The second test drops a line
        // written at Off itself, which would pass 4 >= 4.
        if (level >= s.level && level != LogLevel::Off) {
            if (s.toStderr)
                std::fprintf(stderr, "%s%.*s\n", Prefix(level), static_cast<int>(line.size()), line.data());
            if (s.file) {
                std::fprintf(s.file, "%s%.*s\n", Prefix(level), static_cast<int>(line.size()), line.data());
                // Flushed per line, so the file keeps what was logged before a crash.
                std::fflush(s.file);
            }
        }
        sinks = s.sinks;
    }
    // Sinks run outside the lock so they may log themselves.
    std::string text(line);
    for (auto& [id, sink] : sinks) sink(level, text);
}

void Log::SetLevel(LogLevel level) {
    std::lock_guard<std::mutex> lock(State().mutex);
    State().level = level;
}

LogLevel Log::GetLevel() {
    std::lock_guard<std::mutex> lock(State().mutex);
    return State().level;
}

// Matches the lower-case names exactly; on false, out keeps its value.
bool Log::ParseLevel(std::string_view name, LogLevel& out) {
    static const std::pair<std::string_view, LogLevel> kNames[] = {{"debug", LogLevel::Debug},
                                                                   {"info", LogLevel::Info},
                                                                   {"warning", LogLevel::Warning},
                                                                   {"error", LogLevel::Error},
                                                                   {"off", LogLevel::Off}};
    for (auto& [n, l] : kNames)
        if (n == name) {
            out = l;
            return true;
        }
    return false;
}

void Log::SetFile(const std::string& path) {
    std::lock_guard<std::mutex> lock(State().mutex);
    LogState& s = State();
    if (s.file) std::fclose(s.file);
    s.file = nullptr;
    if (path.empty()) return;
    std::string why;
    s.file = RegularFile::OpenForAppend(path, &why);
    // Goes straight to stderr because Write would lock the mutex already held here and deadlock.
    if (!s.file) std::fprintf(stderr, "E Log file not written: %s\n", why.c_str());
}

int Log::AddSink(Sink sink) {
    std::lock_guard<std::mutex> lock(State().mutex);
    // Ids count up and are not reused, so a stale id cannot remove a later sink.
    int id = State().nextSink++;
    State().sinks[id] = std::move(sink);
    return id;
}

void Log::RemoveSink(int id) {
    std::lock_guard<std::mutex> lock(State().mutex);
    State().sinks.erase(id);
}

void Log::SetStderr(bool enabled) {
    std::lock_guard<std::mutex> lock(State().mutex);
    State().toStderr = enabled;
}

}  // namespace engine
