/*
 * Builds level paths and loads their prefabs through the main AssetDatabase, either in one call or
 * as a routine that polls once per frame. Both ways wrap the prefab in a LevelReferance, log a
 * root without a Level, and finish by unloading unused assets. That last step is why each path
 * keeps hold of its result until the caller has had a chance to take it.
 */
#include "game/flow/AssetsLoader.h"

#include "engine/assets/AssetDatabase.h"
#include "engine/assets/Prefab.h"
#include "engine/core/Log.h"

namespace com::quivo::game {

using engine::AssetDatabase;
using engine::AssetHandle;
using engine::Prefab;

std::string AssetsLoader::LevelPath(LevelType type, int levelId) {
    // Indexed by the numeric value of LevelType, so the order here must follow the enum and a new
    // type needs its folder added. Value 0 with level 12 gives "Levels/Normal/Level_12".
    static const char* kFolders[] = {"Normal", "Bonus",  "SuperBonus", "Challenge",
                                     "Race",   "Portal", "ExLevel"};
    return std::string("Levels/") + kFolders[static_cast<int>(type)] + "/Level_" + std::to_string(levelId);
}

namespace {

void ReportMissingLevel(const LevelReferance& reference, const std::string& path) {
    // Covers only a prefab that loaded but lacks the component; one that did not load at all is
    // not reported here.
    if (reference.asset() && !reference.level())
        engine::Log::Error("Level file " + path + " has no Level component on its root");
}

}  // namespace

LevelReferance AssetsLoader::GetLevel(const std::string& path, bool /*async*/) {
    LevelReferance reference(AssetDatabase::Main().Load<Prefab>(path));
    // Runs while reference already holds the new prefab, so the level just loaded counts as used.
    ReleaseUnused();
    ReportMissingLevel(reference, path);
    return reference;
}

std::shared_ptr<engine::AssetRequest> AssetsLoader::StartLevelLoad(const std::string& path) {
    auto request = AssetDatabase::Main().LoadAsync<Prefab>(path);
    request->priority(LOAD_PRIORITY);
    return request;
}

void AssetsLoader::PollLoads() { AssetDatabase::Main().Poll(); }

LevelReferance AssetsLoader::LevelOf(const engine::AssetRequest& request) {
    // The cast yields null when the request has no asset or one that is not a Prefab, which leaves
    // the reference empty.
    LevelReferance reference(AssetHandle<Prefab>(std::dynamic_pointer_cast<Prefab>(request.asset())));
    ReportMissingLevel(reference, request.path());
    return reference;
}

void AssetsLoader::ReleaseUnused() { AssetDatabase::Main().UnloadUnusedAssets(); }

// Both parameters are taken by value because the routine outlives the call that starts it and
// still needs them after each suspension.
engine::Routine AssetsLoader::GetLevelAsync(std::string path, Progress progress) {
    // Held here until the callback has seen it, so the release below cannot take it first.
    std::shared_ptr<engine::AssetRequest> request = StartLevelLoad(path);
    while (!request->isDone()) {
        if (progress) progress(request->progress(), false, LevelReferance());
        co_await engine::NextFrame();
        PollLoads();
    }
    // The reference passed here is a temporary, so a callback that wants the level must copy it
    // before returning.
    if (progress) progress(request->progress(), true, LevelOf(*request));
    // Dropped before the release, or the request itself would keep a level alive that the callback
    // chose not to keep.
    request.reset();
    ReleaseUnused();
}

}  // namespace com::quivo::game
