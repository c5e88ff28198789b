#pragma once
// Turns a level type and number into a level file path and loads it, at once or in the
// background. Every completed load releases the assets nothing references any more, so only
// the levels being held stay in memory.
#include <functional>
#include <string>

#include "engine/runtime/Routine.h"
#include "game/flow/LevelReferance.h"
#include "game/flow/LevelType.h"

namespace com::quivo::game {

class AssetsLoader {
public:
    // (progress 0..1, done, the level when done)
    using Progress = std::function<void(float, bool, const LevelReferance&)>;

    // "Levels/Normal/Level_" + levelId and the like (1-based).
    static std::string LevelPath(LevelType type, int levelId);

    static LevelReferance GetLevelNormal(int levelId) { return GetLevel(LevelPath(LevelType::NORMAL, levelId)); }
    static LevelReferance GetLevelBonus(int levelId) { return GetLevel(LevelPath(LevelType::BONUS, levelId)); }
    static LevelReferance GetLevelSuperBonus(int levelId) { return GetLevel(LevelPath(LevelType::SUPER_BONUS, levelId)); }
    static LevelReferance GetLevelChallenge(int levelId) { return GetLevel(LevelPath(LevelType::CHALLENGE, levelId)); }
    static LevelReferance GetLevelRace(int levelId) { return GetLevel(LevelPath(LevelType::RACE, levelId)); }
    static LevelReferance GetLevelPortal(int levelId) { return GetLevel(LevelPath(LevelType::PORTAL, levelId)); }
    static LevelReferance GetExLevel(int levelId) { return GetLevel(LevelPath(LevelType::EX_LEVEL, levelId)); }
    // Loads the level file at path; an empty reference (logged) when it is missing or broken.
    static LevelReferance GetLevel(const std::string& path, bool async = false);

    // Background load as a routine: progress(p, false, {}) each frame, then progress(p, true, level).
    static engine::Routine GetLevelAsync(std::string path, Progress progress);
    static engine::Routine GetLevelNormalAsync(int levelId, Progress progress) {
        return GetLevelAsync(LevelPath(LevelType::NORMAL, levelId), std::move(progress));
    }
};

}  // namespace com::quivo::game
