// The three wallets: read-through caches over one preference each, written through on every
// change (flushing is left to the engine), with a change event raised on every write.
#include <algorithm>

#include "engine/prefs/PlayerPrefs.h"
#include "engine/reflect/TypeRegistry.h"
#include "game/economy/BallManager.h"
#include "game/economy/CoinManager.h"
#include "game/economy/KeyManager.h"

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
    if (_coins < 0) _coins = PlayerPrefs::GetInt(COINS_KEY, initialCoins);
    return _coins;
}

void CoinManager::coins(int value) {
    _coins = value;
    PlayerPrefs::SetInt(COINS_KEY, value);
    CoinsUpdated.Raise(_coins);
}

int KeyManager::keys() {
    if (_keys < 0) _keys = PlayerPrefs::GetInt(KEYS_KEY, initialKeys);
    return _keys;
}

void KeyManager::keys(int value) {
    _keys = std::clamp(value, 0, 3);
    PlayerPrefs::SetInt(KEYS_KEY, keys());
    KeysUpdated.Raise(keys());
}

int BallManager::balls() {
    if (_balls < 0) _balls = PlayerPrefs::GetInt(BALLS_KEY, initialBalls);
    return _balls;
}

void BallManager::balls(int value) {
    _balls = value;
    // Reading back re-reads the store when the value was negative, so the old count stays.
    PlayerPrefs::SetInt(BALLS_KEY, balls());
    BallsUpdated.Raise(balls());
}

}  // namespace com::quivo::game
