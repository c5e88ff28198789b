/*
 * Watches a store's dirty flag and change count on each tick and saves when either of two timers
 * runs out.
 */
#include "engine/prefs/FlushPolicy.h"

#include "engine/prefs/PreferenceStore.h"

namespace engine {

bool FlushPolicy::Tick(PreferenceStore& store, double nowSeconds) {
    if (!store.dirty()) {
        _pending = false;
        _seenChanges = store.changeCount();
        return false;
    }
    if (!_pending) {
        _pending = true;
        _firstChange = _lastChange = nowSeconds;
    } else if (store.changeCount() != _seenChanges) {
        _lastChange = nowSeconds;
    }
    _seenChanges = store.changeCount();
    // By default a lone change at 0 s is saved at 2 s, and steady changes at 10 s.
    if (nowSeconds - _lastChange < quietSeconds && nowSeconds - _firstChange < maxSeconds) return false;
    if (store.Save()) {
        _pending = false;
        return true;
    }
    // Restarting both timers delays the retry instead of saving on every tick.
    _firstChange = _lastChange = nowSeconds;
    return false;
}

}  // namespace engine
