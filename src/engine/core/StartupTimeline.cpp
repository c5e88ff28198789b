#include "engine/core/StartupTimeline.h"

#include <chrono>
#include <cstdio>
#include <utility>
#include <vector>

#include "engine/core/Log.h"

namespace engine::StartupTimeline {

namespace {

using Clock = std::chrono::steady_clock;

// Set while the program loads, before main: start-up is measured from here.
const Clock::time_point kProgramStart = Clock::now();

struct State {
    bool open = true;
    Clock::time_point last = kProgramStart;
    std::vector<std::pair<std::string, double>> marks;
};

State& state() {
    static State s;
    return s;
}

}  // namespace

double SinceStart() { return std::chrono::duration<double>(Clock::now() - kProgramStart).count(); }

// A run that never reports its first frame (a harness with its own loop) stops recording
// here instead of growing with every frame.
constexpr std::size_t kMaxMarks = 64;

void Mark(std::string_view phase) {
    State& s = state();
    if (!s.open) return;
    if (s.marks.size() >= kMaxMarks) {
        s.open = false;
        return;
    }
    const Clock::time_point now = Clock::now();
    s.marks.emplace_back(std::string(phase), std::chrono::duration<double>(now - s.last).count());
    s.last = now;
}

bool open() { return state().open; }

std::string Summary() {
    std::string text;
    char number[32];
    for (const auto& [name, seconds] : state().marks) {
        if (!text.empty()) text += ", ";
        std::snprintf(number, sizeof number, " %.3f", seconds);
        text += name + number;
    }
    std::snprintf(number, sizeof number, "%.3f", SinceStart());
    return text + " (total " + number + " s)";
}

void Close() {
    if (!state().open) return;
    Log::Debug("start: " + Summary());
    state().open = false;
}

}  // namespace engine::StartupTimeline
