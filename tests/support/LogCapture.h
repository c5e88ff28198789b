#pragma once
// Collects engine log lines while alive, for tests that assert what was reported.
#include <mutex>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Log.h"

namespace cirrus::test {

class LogCapture {
public:
    struct Line {
        engine::LogLevel level;
        std::string text;
    };

    LogCapture() {
        _sink = engine::Log::AddSink([this](engine::LogLevel level, const std::string& text) {
            std::lock_guard<std::mutex> lock(_mutex);
            _lines.push_back({level, text});
        });
    }
    ~LogCapture() { engine::Log::RemoveSink(_sink); }
    LogCapture(const LogCapture&) = delete;
    LogCapture& operator=(const LogCapture&) = delete;

    std::vector<Line> lines() const {
        std::lock_guard<std::mutex> lock(_mutex);
        return _lines;
    }
    // Lines at exactly this level.
    std::vector<std::string> At(engine::LogLevel level) const {
        std::vector<std::string> out;
        for (auto& l : lines())
            if (l.level == level) out.push_back(l.text);
        return out;
    }
    std::vector<std::string> errors() const { return At(engine::LogLevel::Error); }
    std::vector<std::string> warnings() const { return At(engine::LogLevel::Warning); }
    // Whether some line at this level contains every given piece.
    bool Has(engine::LogLevel level, std::initializer_list<std::string> pieces) const {
        for (auto& text : At(level)) {
            bool all = true;
            for (auto& p : pieces) all = all && text.find(p) != std::string::npos;
            if (all) return true;
        }
        return false;
    }
    // Some line at or above minLevel contains text.
    bool Contains(std::string_view text, engine::LogLevel minLevel = engine::LogLevel::Debug) const {
        return Count(text, minLevel) > 0;
    }
    int Count(std::string_view text, engine::LogLevel minLevel = engine::LogLevel::Debug) const {
        int n = 0;
        for (auto& l : lines())
            if (l.level >= minLevel && l.text.find(text) != std::string::npos) ++n;
        return n;
    }
    // Every line, one per row, for failure messages.
    std::string Dump() const {
        std::string out;
        for (auto& l : lines()) out += l.text + "\n";
        return out;
    }
    void Clear() {
        std::lock_guard<std::mutex> lock(_mutex);
        _lines.clear();
    }

private:
    mutable std::mutex _mutex;
    std::vector<Line> _lines;
    int _sink = 0;
};

}  // namespace cirrus::test
