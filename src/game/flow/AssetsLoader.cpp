#include "game/flow/AssetsLoader.h"

#include <memory>

#include "engine/assets/AssetDatabase.h"
#include "engine/core/Log.h"

namespace com::quivo::game {

using engine::AssetDatabase;
using engine::AssetHandle;
using engine::Prefab;

std::string AssetsLoader::LevelPath(LevelType type, int levelId) {
    static const char* kFolders[] = {"Normal", "Bonus", "SuperBonus", "Challenge", "Race", "Portal", "ExLevel"};
    return std::string("Levels/") + kFolders[static_cast<int>(type)] + "/Level_" + std::to_string(levelId);
}

LevelReferance AssetsLoader::GetLevel(const std::string& path, bool /*async*/) {
    LevelReferance reference(AssetDatabase::Main().Load<Prefab>(path));
    AssetDatabase::Main().UnloadUnusedAssets();
    if (reference.asset() && !reference.level())
        engine::Log::Error("Level file " + path + " has no Level component on its root");
    return reference;
}

engine::Routine AssetsLoader::GetLevelAsync(std::string path, Progress progress) {
    auto result = std::make_shared<LevelReferance>();
    auto done = std::make_shared<bool>(false);
    auto request = AssetDatabase::Main().LoadAsync<Prefab>(
        path, [result, done](AssetHandle<Prefab> asset) {
            *result = LevelReferance(std::move(asset));
            *done = true;
        });
    while (!*done) {
        if (progress) progress(request->progress(), false, LevelReferance());
        co_await engine::NextFrame();
    }
    if (progress) progress(1.0f, true, *result);
    AssetDatabase::Main().UnloadUnusedAssets();
}

}  // namespace com::quivo::game
