/*
 * Opens a run host with no screen size, input, frame tasks or interface, and converts seconds into
 * whole fixed-length frames.
 */
#include "support/SceneTestContext.h"

#include <algorithm>
#include <cmath>
#include <string>

namespace cirrus::test {

// Headless and bare: the tests add the systems they exercise (interface, input) themselves.
SceneTestContext::SceneTestContext(double frameTime) : _frameTime(frameTime) {
    RunSettings run;
    run.width = run.height = 0;
    run.frameTime = frameTime;
    run.input = false;
    run.frameTasks = false;
    run.interface = false;
    std::string error;
    _host = RunHost::Open(run, error);
}

void SceneTestContext::Simulate(double seconds) {
    // Rounds up so the full time passes. Subtracting 1e-9 keeps division noise from adding a
    // frame: 2 s at 1/60 s stays 120 frames.
    int frames = static_cast<int>(std::ceil(seconds / _frameTime - 1e-9));
    StepFrames(std::max(frames, 0));
}

int Journal::IndexOf(const std::string& e) const {
    auto it = std::find(_entries.begin(), _entries.end(), e);
    return it == _entries.end() ? -1 : static_cast<int>(it - _entries.begin());
}

int Journal::Count(const std::string& e) const {
    return static_cast<int>(std::count(_entries.begin(), _entries.end(), e));
}

}  // namespace cirrus::test
