// GameManager: the completion payout and the coin counters that the level, the complete
// screen and its reward offers change.
#include "engine/core/Log.h"
#include "engine/ui/Text.h"
#include "game/economy/CoinManager.h"
#include "game/economy/KeyManager.h"
#include "game/flow/GameManager.h"
#include "game/presentation/SoundManager.h"

namespace com::quivo::game {

namespace {

// "+N" (built by appending: GCC 12 warns falsely on "+" + std::to_string).
std::string Plus(int n) {
    std::string s = std::to_string(n);
    s.insert(s.begin(), '+');
    return s;
}

}  // namespace

void GameManager::CoinsAddManegerOrUI(int coin, bool ui, bool skins) {
    if (skins) {
        if (CoinManager* wallet = CoinManager::Instance()) coins = wallet->coins();
        RedrawCoins();
    } else if (ui) {
        coins += coin;
        RedrawCoins();
        if (SoundManager* sound = SoundManager::Instance()) sound->PlaySound(sound->score, false, true, 0.5f);
    } else if (_gameState != GameState::Complete) {
        // Coins touched after the finish are not counted.
        coinsCollected += coin;
        if (coinCollectedText) coinCollectedText->text(Plus(coinsCollected));
        ShowExelentMenuUIWait(coin);
    }
}

void GameManager::SaveGameCompleteData() {
    skipLevelMenuActive(false);
    switch (levelType) {
        case LevelType::NORMAL: levelId(levelId() + 1); break;
        case LevelType::SUPER_BONUS:
            coinsCollected *= superBonusRewardMultiply;
            break;
        case LevelType::CHALLENGE:
            coinsCollected += 500;
            ExtraLevelComplete();
            break;
        case LevelType::PORTAL:
            coinsCollected += 100 * portalCollected;
            if (coinsCollected == 0) coinsCollected = 50;
            break;
        default: break;  // the race prize by finishing place comes with the ghost race
    }
    if (levelType != LevelType::NORMAL && levelType != LevelType::CHALLENGE) ExtraLevelComplete();
    gamePause(false);
    gameState(GameState::Complete);

    CoinManager* wallet = CoinManager::Instance();
    if (coinsCollected < 0) {
        engine::Log::Error("anaaa " + std::to_string(coins) + " " + std::to_string(wallet ? wallet->coins() : 0));
        coinsCollected = 0;
    } else if (coinsCollected < 10) {
        coinsCollected = 10;
    }
    if (KeyManager* keys = KeyManager::Instance(); keys && _keysCurrent > keys->keys())
        keys->AddKeys(_keysCurrent - keys->keys());
    for (auto& text : levelCompleteCollectedTexts)
        if (text) text->text(std::to_string(coinsCollected));
    if (wallet) wallet->AddCoins(coinsCollected);
    if (SoundManager* sound = SoundManager::Instance()) sound->PlaySound(sound->rewarded, false, true, 1.5f);

    CloseAttempt("win");
    engine::Log::Info("level " + std::to_string(levelId()) + " Time: " + std::to_string(static_cast<int>(levelTime)));
}

}  // namespace com::quivo::game
