/*
 * Keeps the play status of one type's extra levels, and chooses, opens and loads them. Statuses
 * are read from the preference store on first request and cached in statusList; writes go to both.
 * LevelOpen records the id whose status LevelExit and LevelComplete later change, so it has to
 * come before them.
 */
#include "game/flow/levelExtraManager.h"

#include "engine/core/Log.h"
#include "engine/prefs/PlayerPrefs.h"
#include "game/flow/AssetsLoader.h"
#include "game/flow/LevelManager.h"
#include "game/foundation/StoredInt.h"

namespace com::quivo::game {

namespace {

// The prefix is part of the stored key, for example LR_STATUS_3 for race level 3, so changing one
// would cut players off from the statuses saved under it.
std::string StatusKeyPrefix(LevelType t) {
    switch (t) {
        case LevelType::BONUS:
            return "LB_STATUS";
        case LevelType::SUPER_BONUS:
            return "LSB_STATUS";
        case LevelType::CHALLENGE:
            return "LC_STATUS";
        case LevelType::RACE:
            return "LR_STATUS";
        case LevelType::PORTAL:
            return "LP_STATUS";
        case LevelType::EX_LEVEL:
            return "LE_STATUS";
        default:
            return "LN_STATUS";
    }
}

const char* LogName(LevelType t) {
    switch (t) {
        case LevelType::BONUS:
            return "Level Bonus: ";
        case LevelType::SUPER_BONUS:
            return "Level SuperBonus: ";
        case LevelType::CHALLENGE:
            return "Level Challenge: ";
        case LevelType::RACE:
            return "Level Race: ";
        case LevelType::PORTAL:
            return "Level Portal: ";
        case LevelType::EX_LEVEL:
            return "Level ExLevel: ";
        default:
            return "";
    }
}

}  // namespace

// The owner is kept as a plain pointer and used without a null check, so it must outlive this
// object.
levelExtraManager::levelExtraManager(LevelManager* owner, LevelType type, int count)
    : LEVEL_STATUS_KEY(StatusKeyPrefix(type)), levelType(type), levelCount(count), levelManager(owner) {}

int levelExtraManager::GetLevelStatus(int id) {
    std::string key = Key(id);
    auto it = statusList.find(key);
    if (it != statusList.end()) return it->second;
    int v = ReadStoredInt(key, 0, 0, 3);
    // Cached even when nothing was stored, so later reads of this id skip the store.
    statusList[key] = v;
    return v;
}

void levelExtraManager::SetLevelStatus(int id, int status) {
    std::string key = Key(id);
    engine::PlayerPrefs::SetInt(key, status);
    engine::PlayerPrefs::Save();
    statusList[key] = status;
}

int levelExtraManager::getLevelId() {
    // A level pinned by the card for this type wins over the statuses, whatever its own status is.
    // An id of 0 or less counts as no pin.
    if (levelManager->GetCardExtraLevelType() == static_cast<int>(levelType) &&
        levelManager->GetCardExtraLevelId() > 0)
        return levelManager->GetCardExtraLevelId();
    if (levelCount <= 0) return 1;
    for (int id = 1; id <= levelCount; ++id) {
        int s = GetLevelStatus(id);
        // A level opened but neither left nor completed still counts as the next one: with
        // statuses 3, 2, 1, 0 the answer is level 3.
        if (s == 0 || s == 1) return id;
    }
    // Every level was left or completed: the type starts over, in one save.
    engine::PlayerPrefs::Batch reset;
    for (int id = 1; id <= levelCount; ++id) SetLevelStatus(id, 0);
    return 1;
}

void levelExtraManager::LevelOpen(int id) {
    // The level's status and the offer it is pinned to are saved together.
    engine::PlayerPrefs::Batch open;
    SetLevelStatus(id, 1);
    _levelOpenId = id;
    levelManager->SetCardExtraLevelId(id, static_cast<int>(levelType));
}

void levelExtraManager::LevelExit() { SetLevelStatus(_levelOpenId, 2); }
void levelExtraManager::LevelComplete() { SetLevelStatus(_levelOpenId, 3); }

LevelReferance levelExtraManager::getlevel(int id) {
    if (levelType == LevelType::NORMAL) return {};
    // The id is 1-based and k is 0-based. With 10 levels, id 12 gives k 11, which wraps to 1 and
    // loads level 2. Ids below 1 give the first level, and a count of 0 turns the wrapping off.
    int k = id - 1;
    if (k < 0) k = 0;
    if (levelCount != 0 && k >= levelCount) k %= levelCount;
    engine::Log::Info(LogName(levelType) + std::to_string(k + 1));
    if (levelType == LevelType::EX_LEVEL) {
        // Here k is an index into a list of normal level ids, whose size is checked separately
        // because it need not match levelCount.
        const auto& ex = levelManager->exLevelIdList;
        if (k >= static_cast<int>(ex.size())) return {};
        return AssetsLoader::GetLevelNormal(ex[static_cast<size_t>(k)]);
    }
    return AssetsLoader::GetLevel(AssetsLoader::LevelPath(levelType, k + 1));
}

}  // namespace com::quivo::game
