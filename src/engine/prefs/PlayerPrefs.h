#pragma once
// The game's persistent preferences: a static facade over one PreferenceStore.
//
// The store opens on first use in Application::persistentDataPath() (or the folder given
// to Open). Set* changes memory only; Save() writes at once when anything changed (a
// clean store has nothing to write). Without Save the engine flushes unsaved values
// itself: Update() from the frame loop (FlushPolicy), and at once when the application
// is paused or quits (Application::NotifyPause / NotifyQuit). Tests give each case its own store with
// Open(tempDir) or UseMemoryStore(). Main thread only.
//
// Changes that must reach disk together go inside one PlayerPrefs::Batch:
//
//     {
//         engine::PlayerPrefs::Batch batch;   // nothing is written while it is open
//         levels->levelId(index + 1);         // its Save() waits for the batch
//         wallet->AddCoins(payout);
//     }                                       // one atomic save of all of it here
//
// A kill at any moment leaves either every change of the batch on disk or none.
#include <memory>
#include <string>

#include "engine/prefs/FlushPolicy.h"
#include "engine/prefs/PreferenceStore.h"

namespace engine {

class PlayerPrefs {
public:
    static int GetInt(const std::string& key, int defaultValue = 0);
    static float GetFloat(const std::string& key, float defaultValue = 0.0f);
    static std::string GetString(const std::string& key, const std::string& defaultValue = "");
    static void SetInt(const std::string& key, int value);
    static void SetFloat(const std::string& key, float value);
    static void SetString(const std::string& key, const std::string& value);
    static bool HasKey(const std::string& key);
    static void DeleteKey(const std::string& key);
    static void DeleteAll();
    // Explicit flush; false when the write failed (logged).
    static bool Save();
    // Saves only when something changed; false when a needed write failed.
    static bool FlushIfDirty();
    // Frame-loop hook with real seconds since start; flushes per the policy.
    static void Update(double realtimeSeconds);

    // Groups every change made while it lives into one atomic save at its close (see
    // above). Batches nest: the outermost one writes. Close it in the function that
    // opened it; never hold one across frames or a routine's wait.
    class Batch {
    public:
        Batch();
        ~Batch() { Commit(); }
        Batch(const Batch&) = delete;
        Batch& operator=(const Batch&) = delete;
        // Closes the batch now; false when its save failed (logged, values stay unsaved).
        bool Commit();

    private:
        bool _open = true;
    };

    // The current store (opened on first use).
    static PreferenceStore& Store();
    static FlushPolicy& Policy();
    // Flushes the current store, then uses the one kept in dir.
    static void Open(const std::string& dir);
    // Flushes the current store, then keeps values in memory only.
    static void UseMemoryStore();
    // Drops the current store without saving and starts an empty one in memory (the test
    // runner does this before every test, so no test writes into another's folder).
    static void Reset();
};

}  // namespace engine
