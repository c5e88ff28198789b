#pragma once
// When the engine writes unsaved preferences on its own: once the values have been quiet
// for quietSeconds after the last change, or at the latest maxSeconds after the first
// unsaved change (a value that changes every frame still reaches the disk). Application
// pause and quit flush at once (PlayerPrefs wires that up).
#include <cstdint>

namespace engine {

class PreferenceStore;

class FlushPolicy {
public:
    double quietSeconds = 2.0;  // seconds without a change before a flush
    double maxSeconds = 10.0;   // longest time a change stays unsaved while values keep moving

    // Called by the frame loop with real (unscaled) seconds. Saves store when the policy
    // says so; returns true when it saved. A failed save is retried quietSeconds later.
    bool Tick(PreferenceStore& store, double nowSeconds);

private:
    std::uint64_t _seenChanges = 0;
    bool _pending = false;
    double _firstChange = 0.0, _lastChange = 0.0;
};

}  // namespace engine
