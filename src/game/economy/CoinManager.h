#pragma once
// The player's coins, spent on skins; kept under "COINS". Spenders check the balance
// themselves and assign coins = coins - price; a negative balance is refused (logged, 0 kept)
// and sums stop at INT_MAX instead of wrapping.
#include <string>

#include "engine/runtime/Event.h"
#include "game/foundation/SceneSingleton.h"

namespace com::quivo::game {

class CoinManager : public SceneSingleton<CoinManager> {
public:
    static inline const std::string COINS_KEY = "COINS";
    static inline engine::RunEvent<int> CoinsUpdated{[](int) {}};

    int initialCoins = 0;  // authored: a fresh install's coins, and what Restart sets

    int coins();
    void coins(int value);
    void AddCoins(int amount);
    void Restart() { coins(initialCoins); }

private:
    int _coins = -1;  // negative: not read from the store yet
};

}  // namespace com::quivo::game
