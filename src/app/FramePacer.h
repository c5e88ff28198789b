#pragma once
// Holds the window's frame loop to the frame-rate cap the quality settings chose: after a
// frame is shown it sleeps until the next frame is due. With no cap (−1, the default) or a
// cap above what the machine reaches, it never waits. Vertical sync paces on its own.
#include <chrono>

namespace cirrus {

class FramePacer {
public:
    // Call once per frame after the frame is shown; targetFps <= 0 means no cap.
    void Wait(int targetFps);

private:
    std::chrono::steady_clock::time_point _next{};
};

}  // namespace cirrus
