/*
 * Turns the player's stored progress index into an authored level number and keeps the matching
 * template loaded. The index is read from PlayerPrefs once and then cached; currentLevelId() maps
 * it through the play-order lists, and currentLevel() asks AssetsLoader for the resulting file.
 * Writing a new index saves it and then raises LevelUpdated. The managers of the extra level types
 * are built on first request and owned here.
 */
#include "game/flow/LevelManager.h"

#include <algorithm>

#include "engine/core/Log.h"
#include "engine/prefs/PlayerPrefs.h"
#include "engine/reflect/TypeRegistry.h"
#include "game/flow/AssetsLoader.h"
#include "game/foundation/StoredInt.h"

namespace com::quivo::game {

using engine::PlayerPrefs;

CIRRUS_REFLECT(LevelIdList) { t.Field("levelIdList", &LevelIdList::levelIdList); }
CIRRUS_REFLECT(Card) { t.Field("levelId", &Card::levelId).Field("levelType", &Card::levelType); }

// The authored name levelCount is bound to _levelCount, since the plain name belongs to the
// accessor pair. The ranges admit -1 because that is the default of these counts.
CIRRUS_REFLECT(LevelManager) {
    t.Field("initialLevel", &LevelManager::initialLevel)
        .Field("levelCount", &LevelManager::_levelCount)
        .Range(-1, LevelManager::kMaxLevelId)
        .Field("loopStartLevel", &LevelManager::loopStartLevel)
        .Field("levelIdLists", &LevelManager::levelIdLists)
        .Field("exLevelIdList", &LevelManager::exLevelIdList)
        .Field("cards", &LevelManager::cards)
        .Field("levelBonusCount", &LevelManager::levelBonusCount)
        .Range(-1, LevelManager::kMaxExtraLevels)
        .Field("levelSuperBonusCount", &LevelManager::levelSuperBonusCount)
        .Range(-1, LevelManager::kMaxExtraLevels)
        .Field("levelPortalCount", &LevelManager::levelPortalCount)
        .Range(-1, LevelManager::kMaxExtraLevels)
        .Field("levelRaceCount", &LevelManager::levelRaceCount)
        .Range(-1, LevelManager::kMaxExtraLevels)
        .Field("levelChallengeCount", &LevelManager::levelChallengeCount)
        .Range(-1, LevelManager::kMaxExtraLevels)
        .Field("levelInfoParent", &LevelManager::levelInfoParent)
        .Field("levelExtraInfoParent", &LevelManager::levelExtraInfoParent)
        .Method("UpdateLevelInfoDots", &LevelManager::UpdateLevelInfoDots)
        .Method("SetCardExtraLevelType", &LevelManager::SetCardExtraLevelType);
}

int LevelManager::levelId() {
    // Valid indexes start at 0, so -1 can mark one that has not been read yet.
    if (_levelId < 0) _levelId = ReadStoredInt(LEVEL_KEY, initialLevel, 0, kMaxLevelId);
    return _levelId;
}

void LevelManager::levelId(int value) {
    if (value == _levelId) return;
    // The cached template must go before listeners run: currentLevel() keeps a loaded reference
    // and would go on returning the previous level.
    _currentLevel = LevelReferance();
    _levelId = std::clamp(value, 0, kMaxLevelId);
    PlayerPrefs::SetInt(LEVEL_KEY, _levelId);
    PlayerPrefs::Save();
    LevelUpdated.Raise(_levelId);
}

// With 50 levels per loop, index 120 is in loop 2. A count of 0 gives 0 instead of dividing by
// zero.
int LevelManager::loopCount() { return _levelCount == 0 ? 0 : levelId() / _levelCount; }

int LevelManager::currentLevelId() {
    int a = levelId();
    int total = 0;
    for (const auto& list : levelIdLists) total += static_cast<int>(list.levelIdList.size());
    // Without this exit a total of 0 would reach the modulo below as a divisor. The 0 returned
    // makes currentLevel() load level 1.
    if (levelIdLists.empty() || total == 0) {
        engine::Log::Error("LevelManager has no play order (levelIdLists is empty)");
        return 0;
    }
    // With lists of 10 and 20 numbers, index 35 becomes 10 + (35 - 10) % 20 = 15, the sixth entry
    // of the second list. If nothing follows the first list, the index wraps within it.
    int first = static_cast<int>(levelIdLists.front().levelIdList.size());
    // The first list plays once; the rest cycle forever.
    if (a >= total) a = total > first ? first + (a - first) % (total - first) : a % total;
    // start is the play-order position of the list's first entry, so a - start is the offset
    // inside that list.
    int start = 0;
    for (const auto& list : levelIdLists) {
        int n = static_cast<int>(list.levelIdList.size());
        if (a < start + n) {
            int number = list.levelIdList[static_cast<size_t>(a - start)];
            engine::Log::Info("Level: " + std::to_string(number));
            return number - 1;
        }
        start += n;
    }
    return 0;
}

Level* LevelManager::currentLevel() {
    // A reference without a Level tests false, so a load that failed is tried again on the next
    // call.
    if (!_currentLevel) _currentLevel = AssetsLoader::GetLevelNormal(currentLevelId() + 1);
    return _currentLevel.level();
}

// The authored count is read here, at the first call, and the manager is then reused; the getters
// below follow the same pattern.
levelExtraManager* LevelManager::levelBonusManager() {
    if (!_levelBonusManager)
        _levelBonusManager = std::make_unique<levelExtraManager>(this, LevelType::BONUS, levelBonusCount);
    return _levelBonusManager.get();
}
levelExtraManager* LevelManager::levelSuperBonusManager() {
    if (!_levelSuperBonusManager)
        _levelSuperBonusManager =
            std::make_unique<levelExtraManager>(this, LevelType::SUPER_BONUS, levelSuperBonusCount);
    return _levelSuperBonusManager.get();
}
levelExtraManager* LevelManager::levelChallengeManager() {
    if (!_levelChallengeManager)
        _levelChallengeManager =
            std::make_unique<levelExtraManager>(this, LevelType::CHALLENGE, levelChallengeCount);
    return _levelChallengeManager.get();
}
levelExtraManager* LevelManager::levelRaceManager() {
    if (!_levelReceManager)
        _levelReceManager = std::make_unique<levelExtraManager>(this, LevelType::RACE, levelRaceCount);
    return _levelReceManager.get();
}
levelExtraManager* LevelManager::levelPortalManager() {
    if (!_levelPortalManager)
        _levelPortalManager = std::make_unique<levelExtraManager>(this, LevelType::PORTAL, levelPortalCount);
    return _levelPortalManager.get();
}
// This type has no authored count: the size of exLevelIdList at the first call is used.
levelExtraManager* LevelManager::levelExlevelManager() {
    if (!_levelExLevelManager)
        _levelExLevelManager =
            std::make_unique<levelExtraManager>(this, LevelType::EX_LEVEL, levelExLevelCount());
    return _levelExLevelManager.get();
}

// Goes through the getters, so asking for a type may create its manager. Callers must handle null.
levelExtraManager* LevelManager::ExtraManager(LevelType type) {
    switch (type) {
        case LevelType::BONUS:
            return levelBonusManager();
        case LevelType::SUPER_BONUS:
            return levelSuperBonusManager();
        case LevelType::CHALLENGE:
            return levelChallengeManager();
        case LevelType::RACE:
            return levelRaceManager();
        case LevelType::PORTAL:
            return levelPortalManager();
        case LevelType::EX_LEVEL:
            return levelExlevelManager();
        default:
            return nullptr;
    }
}

}  // namespace com::quivo::game
