#pragma once
// The player's keys, at most three, spent in the chest room; kept under "KEYS".
#include <string>

#include "engine/runtime/Event.h"
#include "game/foundation/SceneSingleton.h"
#include "game/foundation/StoredInt.h"

namespace com::quivo::game {

class KeyManager : public SceneSingleton<KeyManager> {
public:
    static inline const std::string KEYS_KEY = "KEYS";
    static inline engine::RunEvent<int> KeysUpdated{[](int) {}};

    static constexpr int kMaxKeys = 3;
    int initialKeys = 0;  // authored

    int keys();
    // Clamped to 0..3 silently.
    void keys(int value);
    void AddKeys(int amount) { keys(SaturatingAdd(keys(), amount)); }
    void RemoveKeys(int amount) { keys(SaturatingAdd(keys(), -amount)); }
    void Restart() { keys(initialKeys); }

private:
    int _keys = -1;
};

}  // namespace com::quivo::game
