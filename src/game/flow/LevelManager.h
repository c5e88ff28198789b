#pragma once
// Knows which normal level the player is on (the progress index, kept under "LEVEL"), maps
// it to a level file through the play-order lists, counts the loops, decides which extra
// level is offered next to a normal level (the cards), owns one levelExtraManager per extra
// type and draws the row of progress dots on the start menu.
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Ref.h"
#include "engine/runtime/Event.h"
#include "engine/scene/GameObject.h"
#include "game/flow/LevelIdList.h"
#include "game/flow/LevelReferance.h"
#include "game/flow/levelExtraManager.h"
#include "game/foundation/SceneSingleton.h"

namespace com::quivo::game {

class LevelManager : public SceneSingleton<LevelManager> {
public:
    static inline const std::string LEVEL_KEY = "LEVEL";
    static inline const std::string CARD_LEVEL_TYPE_KEY = "CARD_LEVEL_TYPE";
    static inline const std::string CARD_LEVEL_ID_KEY = "CARD_LEVEL_ID";
    static inline const std::string CARD_LEVEL_EXTRA_ID_KEY = "CARD_LEVEL_EXTRA_ID";
    // Raised with the new progress index whenever it changes.
    static inline engine::RunEvent<int> LevelUpdated{[](int) {}};

    // Authored.
    int initialLevel = 0;                   // progress index of a fresh install
    int loopStartLevel = 6;                 // not read by the game
    std::vector<LevelIdList> levelIdLists;  // the first list plays once, the others loop
    std::vector<int> exLevelIdList{8, 12, 17, 18, 22, 19, 23, 13, 20, 39};
    std::vector<Card> cards;  // ordered by levelId; the last one's levelId is the cycle
    int _levelCount = -1;     // levels per loop, for loopCount and analytics
    int levelBonusCount = -1, levelSuperBonusCount = -1, levelPortalCount = -1, levelRaceCount = -1,
        levelChallengeCount = -1;
    engine::Ref<engine::GameObject> levelInfoParent;
    engine::Ref<engine::GameObject> levelExtraInfoParent;

    // Highest progress index: a million levels, far beyond any player, and far enough
    // from INT_MAX that levelId() + a few never overflows.
    static constexpr int kMaxLevelId = 1'000'000;
    // Most authored levels of one extra type (the per-type counts are loop bounds).
    static constexpr int kMaxExtraLevels = 1000;
    // Progress index (0-based), 0..kMaxLevelId; a stored value outside is logged and
    // clamped. Writing clamps too, saves the store (with the open PlayerPrefs::Batch, if
    // any) and raises LevelUpdated.
    int levelId();
    void levelId(int value);
    int levelCount() const { return _levelCount; }
    void levelCount(int v) { _levelCount = v; }
    int loopCount();
    // 0-based authored number of the current normal level (logs "Level: N").
    int currentLevelId();
    // The current normal level's template, loaded on first use and kept until the index moves.
    Level* currentLevel();
    void currentLevel(LevelReferance reference) { _currentLevel = std::move(reference); }

    levelExtraManager* levelBonusManager();
    levelExtraManager* levelSuperBonusManager();
    levelExtraManager* levelChallengeManager();
    levelExtraManager* levelRaceManager();
    levelExtraManager* levelPortalManager();
    levelExtraManager* levelExlevelManager();
    // The manager of an extra type, null for NORMAL.
    levelExtraManager* ExtraManager(LevelType type);
    int levelExLevelCount() const { return static_cast<int>(exLevelIdList.size()); }

    int currentCardId();
    const Card* currentCard();
    LevelType currentCardLevelType();
    LevelType GetLevelType(int levelId);
    int GetCardExtraLevelType();
    int GetCardExtraLevelId();
    void SetCardExtraLevelId(int extralevelId, int levelType);
    void SetCardExtraLevelType(int levelType);

    void UpdateLevelInfoDots();

private:
    // Index of the card of 1-based level number L in the card cycle, or -1.
    int CardIndexOf(int levelNumber) const;
    void ReadCardRecord();
    void WriteCardRecord();

    int _levelId = -1;
    LevelReferance _currentLevel;
    bool cardFirstLevel = false;
    int cardLevelId = -1, cardExtraLevelId = -1, cardExtraLevelType = -1;
    std::unique_ptr<levelExtraManager> _levelBonusManager, _levelSuperBonusManager, _levelExLevelManager,
        _levelPortalManager, _levelReceManager, _levelChallengeManager;
    std::vector<engine::Ref<engine::GameObject>> levelInfoDots;
};

}  // namespace com::quivo::game
