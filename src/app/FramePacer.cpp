#include "app/FramePacer.h"

#include <thread>

namespace cirrus {

void FramePacer::Wait(int targetFps) {
    using clock = std::chrono::steady_clock;
    const clock::time_point now = clock::now();
    if (targetFps <= 0) {
        _next = now;
        return;
    }
    const auto period =
        std::chrono::duration_cast<clock::duration>(std::chrono::duration<double>(1.0 / targetFps));
    // A frame that ran late starts the schedule again instead of rushing to catch up.
    if (_next < now - period) _next = now;
    _next += period;
    if (_next > now) std::this_thread::sleep_until(_next);
}

}  // namespace cirrus
