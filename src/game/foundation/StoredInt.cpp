/*
 * Reads one integer from the preference store and pulls it into the range the caller gives,
 * logging any correction.
 */
#include "game/foundation/StoredInt.h"

#include <algorithm>

#include "engine/core/Log.h"
#include "engine/prefs/PlayerPrefs.h"

namespace com::quivo::game {

int ReadStoredInt(const std::string& key, int defaultValue, int lo, int hi) {
    const int stored = engine::PlayerPrefs::GetInt(key, defaultValue);
    // Needs lo <= hi. The default is clamped too: -5 with 0..100 gives 0 and an error line.
    const int valid = std::clamp(stored, lo, hi);
    if (valid != stored) {
        std::string line = "Stored \"";
        line.append(key)
            .append("\" = ")
            .append(std::to_string(stored))
            .append(" is outside ")
            .append(std::to_string(lo))
            .append("..")
            .append(std::to_string(hi))
            .append("; using ")
            .append(std::to_string(valid));
        engine::Log::Error(line);
    }
    return valid;
}

}  // namespace com::quivo::game
