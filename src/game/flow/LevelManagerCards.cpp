// The extra level offered next to each normal level: the card cycle and the player's
// stored pick for the upcoming normal level.
#include "engine/prefs/PlayerPrefs.h"
#include "game/flow/LevelManager.h"
#include "game/services/AppMetrica.h"

namespace com::quivo::game {

using engine::PlayerPrefs;

// Numbers past the cycle wrap onto 1..cycle, not 0..cycle-1, because cards count from 1. With the
// last card at 10, level 23 looks up 3, while level 20 leaves remainder 0 and so looks up 10.
int LevelManager::CardIndexOf(int levelNumber) const {
    if (cards.empty()) return -1;
    int cycle = cards.back().levelId;
    if (levelNumber > cycle && cycle != 0) {
        levelNumber %= cycle;
        if (levelNumber == 0) levelNumber = cycle;
    }
    for (size_t i = 0; i < cards.size(); ++i)
        if (cards[i].levelId == levelNumber) return static_cast<int>(i);
    return -1;
}

int LevelManager::currentCardId() { return CardIndexOf(levelId() + 1); }

// The result points into cards, so it must not be held across a change to that vector.
const Card* LevelManager::currentCard() {
    int i = currentCardId();
    return i < 0 ? nullptr : &cards[static_cast<size_t>(i)];
}

// cardFirstLevel means the record has been read. Reading again would undo the resets the getters
// make in memory only.
void LevelManager::ReadCardRecord() {
    if (cardFirstLevel) return;
    cardFirstLevel = true;
    cardLevelId = PlayerPrefs::GetInt(CARD_LEVEL_ID_KEY, 0);
    cardExtraLevelId = PlayerPrefs::GetInt(CARD_LEVEL_EXTRA_ID_KEY, 0);
    cardExtraLevelType = PlayerPrefs::GetInt(CARD_LEVEL_TYPE_KEY, 0);
}

void LevelManager::WriteCardRecord() {
    PlayerPrefs::SetInt(CARD_LEVEL_ID_KEY, cardLevelId);
    PlayerPrefs::SetInt(CARD_LEVEL_EXTRA_ID_KEY, cardExtraLevelId);
    PlayerPrefs::SetInt(CARD_LEVEL_TYPE_KEY, cardExtraLevelType);
    PlayerPrefs::Save();
}

// A pick counts only while its 1-based level number matches the upcoming level; 0 stands for no
// pick.
int LevelManager::GetCardExtraLevelType() {
    ReadCardRecord();
    if (cardLevelId == levelId() + 1) return cardExtraLevelType;
    // A pick made for another level is forgotten here; the store keeps it.
    cardExtraLevelType = 0;
    return 0;
}

int LevelManager::GetCardExtraLevelId() {
    ReadCardRecord();
    if (cardLevelId == levelId() + 1) return cardExtraLevelId;
    cardExtraLevelId = 0;
    return 0;
}

void LevelManager::SetCardExtraLevelType(int levelType) {
    ReadCardRecord();
    cardLevelId = levelId() + 1;
    // An extra id of 0 leaves the type chosen with no particular level recorded, so
    // currentCardLevelType() returns it without consulting the manager.
    cardExtraLevelId = 0;
    cardExtraLevelType = levelType;
    WriteCardRecord();
    if (AppMetrica* metrica = AppMetrica::Instance())
        metrica->LogUnlockLevelExtra(
            std::to_string(cardLevelId),
            IsLevelType(levelType) ? LevelTypeName(static_cast<LevelType>(levelType)) : "normal");
}

void LevelManager::SetCardExtraLevelId(int extralevelId, int levelType) {
    ReadCardRecord();
    cardLevelId = levelId() + 1;
    cardExtraLevelId = extralevelId;
    cardExtraLevelType = levelType;
    WriteCardRecord();
}

LevelType LevelManager::currentCardLevelType() {
    const Card* card = currentCard();
    if (!card) return LevelType::NORMAL;
    LevelType t = card->levelType;
    // The player's pick overrides the authored type, but only at levels that have a card.
    int picked = GetCardExtraLevelType();
    if (picked > 0 && IsLevelType(picked)) t = static_cast<LevelType>(picked);
    if (GetCardExtraLevelId() <= 0) return t;
    levelExtraManager* manager = ExtraManager(t);
    if (!manager) return t;
    // Once an extra id is recorded, the offer falls back to NORMAL if the manager's current level
    // has status 3 or is the one it reports as open.
    int g = manager->getLevelId();
    if (manager->GetLevelStatus(g) == 3) return LevelType::NORMAL;
    if (manager->levelOpenId() == g) return LevelType::NORMAL;
    return t;
}

// The stored pick affects the upcoming level alone; other numbers get their card's authored type.
LevelType LevelManager::GetLevelType(int levelNumber) {
    int i = CardIndexOf(levelNumber);
    if (i < 0) return LevelType::NORMAL;
    if (levelNumber == levelId() + 1) return currentCardLevelType();
    return cards[static_cast<size_t>(i)].levelType;
}

}  // namespace com::quivo::game
