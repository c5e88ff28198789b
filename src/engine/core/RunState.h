#pragma once
// State that belongs to one run of the game rather than to the process: the clock, input,
// preferences, the application's listeners and requests, random numbers, quality and
// render settings, haptics, the game's caches and its static change events. Each owner
// registers how to put its state back to a fresh run's; engine::Runtime does that when a run
// ends, so a Runtime made after another starts clean, and the test runner does it before
// every test. The static facades (Time::time(), Input::GetMouseButton, PlayerPrefs, ...) stay
// as they are: they read the current run's state.
//
// Process configuration is not run state and stays: the data and asset folders, platform
// and language overrides (the test runner clears those itself), the loaded assets.
#include <functional>

namespace engine {

class RunState {
public:
    // Resets run in ascending order (the application's listeners before the preferences
    // that listen to it again). Returns an id for Unregister. Safe from static initializers.
    static int Register(int order, std::function<void()> reset);
    static void Unregister(int id);

    // The run ended: every registered state goes back to a fresh run's.
    static void EndRun();
};

// Orders of the engine's own resets.
namespace RunOrder {
inline constexpr int Application = 10;
inline constexpr int Preferences = 20;
inline constexpr int Default = 50;
}  // namespace RunOrder

}  // namespace engine
