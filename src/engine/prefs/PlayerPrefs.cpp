#include "engine/prefs/PlayerPrefs.h"

#include "engine/core/RunState.h"
#include "engine/platform/Application.h"

namespace engine {

namespace {

struct Facade {
    std::unique_ptr<PreferenceStore> store;
    FlushPolicy policy;
    int pauseListener = 0, quitListener = 0;
};

Facade& State() {
    static Facade f;
    return f;
}

// Registered anew with every store, so an Application::Reset in between is harmless.
void Listen() {
    Facade& f = State();
    Application::RemoveListener(f.pauseListener);
    Application::RemoveListener(f.quitListener);
    // Going to the background may be the last moment the process lives: flush now.
    // Last in line, so values other listeners write while pausing are saved too.
    f.pauseListener = Application::AddPauseListener(
        [](bool paused) {
            if (paused) PlayerPrefs::FlushIfDirty();
        },
        Application::kFlushOrder);
    f.quitListener =
        Application::AddQuitListener([] { PlayerPrefs::FlushIfDirty(); }, Application::kFlushOrder);
}

void Replace(std::unique_ptr<PreferenceStore> next, bool saveCurrent = true) {
    Facade& f = State();
    // Batches open across the switch close on the new store.
    int depth = f.store ? f.store->batchDepth() : 0;
    if (f.store) {
        while (f.store->batchDepth() > 1) f.store->EndBatch();
        if (depth > 0 && saveCurrent) f.store->EndBatch();
        if (depth == 0 && saveCurrent) f.store->Save();
    }
    for (int i = 0; i < depth; ++i) next->BeginBatch();
    f.store = std::move(next);
    f.policy = FlushPolicy{};
    Listen();
}

}  // namespace

PreferenceStore& PlayerPrefs::Store() {
    Facade& f = State();
    if (!f.store) Replace(std::make_unique<PreferenceStore>(Application::persistentDataPath()));
    return *f.store;
}

FlushPolicy& PlayerPrefs::Policy() { return State().policy; }

void PlayerPrefs::Open(const std::string& dir) {
    if (dir.empty()) {
        UseMemoryStore();
        return;
    }
    Replace(std::make_unique<PreferenceStore>(dir));
}

void PlayerPrefs::UseMemoryStore() { Replace(std::make_unique<PreferenceStore>(std::string())); }

void PlayerPrefs::Reset() { Replace(std::make_unique<PreferenceStore>(std::string()), false); }

namespace {
// A run's changes are saved when it ends; the next run starts with empty preferences in
// memory until it opens its folder.
const int kRunReset = RunState::Register(RunOrder::Preferences, [] {
    PlayerPrefs::FlushIfDirty();
    PlayerPrefs::Reset();
});
}  // namespace

int PlayerPrefs::GetInt(const std::string& key, int defaultValue) {
    return Store().GetInt(key, defaultValue);
}
float PlayerPrefs::GetFloat(const std::string& key, float defaultValue) {
    return Store().GetFloat(key, defaultValue);
}
std::string PlayerPrefs::GetString(const std::string& key, const std::string& defaultValue) {
    return Store().GetString(key, defaultValue);
}
void PlayerPrefs::SetInt(const std::string& key, int value) { Store().SetInt(key, value); }
void PlayerPrefs::SetFloat(const std::string& key, float value) { Store().SetFloat(key, value); }
void PlayerPrefs::SetString(const std::string& key, const std::string& value) {
    Store().SetString(key, value);
}
bool PlayerPrefs::HasKey(const std::string& key) { return Store().HasKey(key); }
void PlayerPrefs::DeleteKey(const std::string& key) { Store().DeleteKey(key); }
void PlayerPrefs::DeleteAll() { Store().DeleteAll(); }
PlayerPrefs::Batch::Batch() { Store().BeginBatch(); }

bool PlayerPrefs::Batch::Commit() {
    if (!_open) return true;
    _open = false;
    return Store().EndBatch();
}

bool PlayerPrefs::Save() { return Store().Save(); }
bool PlayerPrefs::FlushIfDirty() { return Store().Save(); }
void PlayerPrefs::Update(double realtimeSeconds) { State().policy.Tick(Store(), realtimeSeconds); }

}  // namespace engine
