#pragma once
// One-shot vibration, the way a phone's haptics plugin offers it. On desktop there is no
// motor in the screen: every tap is counted (tests and the stats overlay read the
// counts), and when SDL's game-controller subsystem is up and a pad with rumble is
// plugged in, the pad rumbles for the same time.
#include <cstdint>
#include <functional>

namespace engine {

class Haptics {
public:
    // Starts SDL's game-controller subsystem so taps can rumble a pad (the windowed game
    // calls it at start; headless runs do not, and only count). False when SDL refused.
    static bool Open();

    // Vibrates for `milliseconds` (≤ 0 does nothing). amplitude: 1…255, or −1 for the
    // device's default strength. cancel: stop a running vibration first (a rumble always
    // replaces the running one).
    static void Vibrate(int milliseconds, int amplitude = -1, bool cancel = false);

    // Counters since start or the last Reset.
    static int TapCount();
    static std::int64_t TotalMilliseconds();
    static int LastMilliseconds();
    static int LastAmplitude();
    static void Reset();

    // Called for every tap after it is counted (tests, a debug overlay). Empty clears.
    using Listener = std::function<void(int milliseconds, int amplitude)>;
    static void SetListener(Listener listener);
};

}  // namespace engine
