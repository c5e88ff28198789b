// The three wallets: read-through caches over one preference each, written through on every
// change (flushing is left to the engine), with a change event raised on every write.
// A stored value the wallet cannot hold (negative coins or balls, keys outside 0..3) is
// logged once when read and replaced by the nearest valid one.
#include <algorithm>
#include <climits>

#include "engine/core/Log.h"
#include "engine/prefs/PlayerPrefs.h"
#include "engine/reflect/TypeRegistry.h"
#include "game/economy/BallManager.h"
#include "game/economy/CoinManager.h"
#include "game/economy/KeyManager.h"
#include "game/foundation/StoredInt.h"

namespace com::quivo::game {

using engine::PlayerPrefs;

CIRRUS_REFLECT(CoinManager) {
    t.Field("initialCoins", &CoinManager::initialCoins)
        .Method("AddCoins", &CoinManager::AddCoins)
        .Method("Restart", &CoinManager::Restart);
}
CIRRUS_REFLECT(KeyManager) {
    t.Field("initialKeys", &KeyManager::initialKeys)
        .Method("AddKeys", &KeyManager::AddKeys)
        .Method("RemoveKeys", &KeyManager::RemoveKeys)
        .Method("Restart", &KeyManager::Restart);
}
CIRRUS_REFLECT(BallManager) {
    t.Field("initialBalls", &BallManager::initialBalls)
        .Method("AddBalls", &BallManager::AddBalls)
        .Method("RemoveBalls", &BallManager::RemoveBalls)
        .Method("Restart", &BallManager::Restart);
}

int CoinManager::coins() {
    if (_coins < 0) _coins = ReadStoredInt(COINS_KEY, initialCoins, 0, INT_MAX);
    return _coins;
}

void CoinManager::coins(int value) {
    if (value < 0) {
        engine::Log::Error("Coins cannot go below 0 (asked for " + std::to_string(value) + "); keeping 0");
        value = 0;
    }
    _coins = value;
    PlayerPrefs::SetInt(COINS_KEY, value);
    CoinsUpdated.Raise(_coins);
}

void CoinManager::AddCoins(int amount) { coins(SaturatingAdd(coins(), amount)); }

int KeyManager::keys() {
    if (_keys < 0) _keys = ReadStoredInt(KEYS_KEY, initialKeys, 0, kMaxKeys);
    return _keys;
}

void KeyManager::keys(int value) {
    _keys = std::clamp(value, 0, kMaxKeys);
    PlayerPrefs::SetInt(KEYS_KEY, keys());
    KeysUpdated.Raise(keys());
}

int BallManager::balls() {
    if (_balls < 0) _balls = ReadStoredInt(BALLS_KEY, initialBalls, 0, INT_MAX);
    return _balls;
}

void BallManager::balls(int value) {
    _balls = value;
    // Reading back re-reads the store when the value was negative, so the old count stays.
    PlayerPrefs::SetInt(BALLS_KEY, balls());
    BallsUpdated.Raise(balls());
}

}  // namespace com::quivo::game
