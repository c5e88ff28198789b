#pragma once
// Numbers the authored levels of one extra type, remembers each level's status in the
// preference store (0 not played, 1 opened, 2 left, 3 completed) and picks the next one.
#include <string>
#include <unordered_map>

#include "game/flow/LevelReferance.h"
#include "game/foundation/LevelType.h"

namespace com::quivo::game {

class LevelManager;

class levelExtraManager {
public:
    levelExtraManager(LevelManager* levelManager, LevelType levelType, int levelCount);

    int GetLevelStatus(int id);
    // Stores and flushes at once: statuses are progress.
    void SetLevelStatus(int id, int status);
    // The level to play next (see the card rules in LevelManager).
    int getLevelId();
    int levelOpenId() const { return _levelOpenId; }
    void levelOpenId(int v) { _levelOpenId = v; }
    void LevelOpen(int id);
    void LevelExit();
    void LevelComplete();
    // The template of extra level id (1-based; wrapped into the authored count).
    LevelReferance getlevel(int id);

    const std::string LEVEL_STATUS_KEY;
    LevelType levelType;
    int levelCount;

private:
    std::string Key(int id) const { return LEVEL_STATUS_KEY + "_" + std::to_string(id); }

    LevelManager* levelManager;
    std::unordered_map<std::string, int> statusList;
    int _levelOpenId = 0;  // opened last in this run; not persisted
};

}  // namespace com::quivo::game
