#pragma once
// Turns a level type and number into a level file path and loads it, at once or in the
// background. Every completed load releases the assets nothing references any more, so only
// the levels being held stay in memory.
//
// Level templates live in the prefab's dormant scene: they are never woken where they are
// loaded, only copied into play by the level build, so a background load never switches
// anything on by itself.
#include <functional>
#include <memory>
#include <string>

#include "engine/assets/AssetRequest.h"
#include "engine/time/Routine.h"
#include "game/flow/LevelReferance.h"
#include "game/foundation/LevelType.h"

namespace com::quivo::game {

class AssetsLoader {
public:
    // (progress 0..1, done, the level file when done: empty when it is missing or broken)
    using Progress = std::function<void(float, bool, const LevelReferance&)>;

    // Background level loads go ahead of other queued background reads.
    static constexpr int LOAD_PRIORITY = 100;

    // "Levels/Normal/Level_" + levelId and the like (1-based).
    static std::string LevelPath(LevelType type, int levelId);

    static LevelReferance GetLevelNormal(int levelId) {
        return GetLevel(LevelPath(LevelType::NORMAL, levelId));
    }
    static LevelReferance GetLevelBonus(int levelId) {
        return GetLevel(LevelPath(LevelType::BONUS, levelId));
    }
    static LevelReferance GetLevelSuperBonus(int levelId) {
        return GetLevel(LevelPath(LevelType::SUPER_BONUS, levelId));
    }
    static LevelReferance GetLevelChallenge(int levelId) {
        return GetLevel(LevelPath(LevelType::CHALLENGE, levelId));
    }
    static LevelReferance GetLevelRace(int levelId) { return GetLevel(LevelPath(LevelType::RACE, levelId)); }
    static LevelReferance GetLevelPortal(int levelId) {
        return GetLevel(LevelPath(LevelType::PORTAL, levelId));
    }
    static LevelReferance GetExLevel(int levelId) {
        return GetLevel(LevelPath(LevelType::EX_LEVEL, levelId));
    }
    // Loads the level file at path, then releases unused assets; an empty reference (logged)
    // when it is missing or broken. async is accepted for the callers' sake and ignored.
    static LevelReferance GetLevel(const std::string& path, bool async = false);

    // Background load as a routine (run it with StartCoroutine or co_await it): every frame
    // until the file is ready progress(p, false, {}), then progress(p, true, level), then the
    // unused assets are released (keep the reference inside the callback to keep the level).
    static engine::Routine GetLevelAsync(std::string path, Progress progress);
    static engine::Routine GetLevelNormalAsync(int levelId, Progress progress) {
        return GetLevelAsync(LevelPath(LevelType::NORMAL, levelId), std::move(progress));
    }
    static engine::Routine GetLevelBonusAsync(int levelId, Progress progress) {
        return GetLevelAsync(LevelPath(LevelType::BONUS, levelId), std::move(progress));
    }
    static engine::Routine GetLevelSuperBonusAsync(int levelId, Progress progress) {
        return GetLevelAsync(LevelPath(LevelType::SUPER_BONUS, levelId), std::move(progress));
    }
    static engine::Routine GetLevelChallengeAsync(int levelId, Progress progress) {
        return GetLevelAsync(LevelPath(LevelType::CHALLENGE, levelId), std::move(progress));
    }
    static engine::Routine GetLevelRaceAsync(int levelId, Progress progress) {
        return GetLevelAsync(LevelPath(LevelType::RACE, levelId), std::move(progress));
    }
    static engine::Routine GetLevelPortalAsync(int levelId, Progress progress) {
        return GetLevelAsync(LevelPath(LevelType::PORTAL, levelId), std::move(progress));
    }
    static engine::Routine GetExLevelAsync(int levelId, Progress progress) {
        return GetLevelAsync(LevelPath(LevelType::EX_LEVEL, levelId), std::move(progress));
    }

    // The pieces the routines above (and the loading screen) are made of.
    // Starts a background read of the level file at path, ahead of other queued reads.
    static std::shared_ptr<engine::AssetRequest> StartLevelLoad(const std::string& path);
    // One frame's worth of waiting on a background load: delivers finished reads, so the
    // load advances under any frame loop (a second delivery in a frame only answers sooner).
    static void PollLoads();
    // The level file a finished request produced (empty when it failed).
    static LevelReferance LevelOf(const engine::AssetRequest& request);
    // Drops every loaded asset that nothing holds any more.
    static void ReleaseUnused();
};

}  // namespace com::quivo::game
