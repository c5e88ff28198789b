/*
 * Turns the scaled game clock into a minute index and adds one to the stored total when that index
 * changes.
 */
#include "game/foundation/TimeManager.h"

#include <climits>
#include <cmath>

#include "engine/prefs/PlayerPrefs.h"
#include "engine/reflect/TypeRegistry.h"
#include "engine/time/Time.h"
#include "game/foundation/StoredInt.h"

namespace com::quivo::game {

CIRRUS_REFLECT(TimeManager) { t.Method("Restart", &TimeManager::Restart); }

float TimeManager::playTimeSecond() const { return engine::Time::time(); }

// At 60 s the product is 1.00002, so the floor has already reached 1.
int TimeManager::playTimeMinute() const { return static_cast<int>(std::floor(playTimeSecond() * 0.016667f)); }

int TimeManager::playTimeTotal() {
    // A value read here is at least 0, so the -1 marker is gone after the first read.
    if (_playTimeTotal < 0) _playTimeTotal = ReadStoredInt(PLAY_TIME_TOTAL_KEY, 0, 0, INT_MAX);
    return _playTimeTotal;
}

void TimeManager::playTimeTotal(int value) {
    // Cached and stored first, so listeners find the new total in place.
    _playTimeTotal = value;
    engine::PlayerPrefs::SetInt(PLAY_TIME_TOTAL_KEY, value);
    playTimeTotalUpdated.Raise(value);
}

void TimeManager::Restart() { playTimeTotal(0); }

void TimeManager::Update() {
    int m = playTimeMinute();
    if (m != _playTimeMinute) {
        _playTimeMinute = m;
        playTimeTotal(SaturatingAdd(playTimeTotal(), 1));
    }
}

}  // namespace com::quivo::game
