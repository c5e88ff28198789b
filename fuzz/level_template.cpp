// libFuzzer target: arbitrary bytes as a normal level file, read through the game's level
// loader (the asset database with every shipped prop, shape and material) and, when it
// loads, built into a running scene for a few frames, where every platform sweeps its
// mesh. Whatever the file says, the game must refuse it with an error or play it, in
// bounded time and memory, never crash.
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

#include "FuzzAssetRoot.h"
#include "engine/assets/AssetDatabase.h"
#include "engine/assets/Prefab.h"
#include "engine/render/Material.h"
#include "engine/runtime/Runtime.h"
#include "engine/scene/GameObject.h"
#include "game/flow/AssetsLoader.h"
#include "game/track/PlatformShape.h"

namespace {

std::string root;
std::vector<std::shared_ptr<engine::Asset>> kept;

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    root = cirrus::fuzz::MakeAssetRoot({"Levels"});
    std::filesystem::create_directories(root + "/Levels/Normal");
    // The props, shapes and materials levels use stay loaded, so each run reads only its
    // own file.
    namespace fs = std::filesystem;
    auto& db = engine::AssetDatabase::Main();
    for (const char* folder : {"prefabs", "shapes", "materials"}) {
        for (const auto& entry : fs::recursive_directory_iterator(fs::path(root) / folder)) {
            if (entry.path().extension() != ".json") continue;
            std::string path = fs::relative(entry.path(), root).replace_extension().string();
            if (folder[0] == 'p') {
                if (auto prefab = db.Load<engine::Prefab>(path)) kept.push_back(prefab.shared());
            } else if (folder[0] == 's') {
                if (auto shape = db.Load<com::quivo::BezierCurve::PlatformShape>(path))
                    kept.push_back(shape.shared());
            } else if (auto material = db.Load<engine::Material>(path)) {
                kept.push_back(material.shared());
            }
        }
    }
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    // The previous input's level is dropped, so the file is read again.
    engine::AssetDatabase::Main().UnloadUnusedAssets();
    cirrus::fuzz::WriteFile(root + "/Levels/Normal/Level_1.json", data, size);
    com::quivo::game::LevelReferance level = com::quivo::game::AssetsLoader::GetLevelNormal(1);
    if (!level) return 0;
    engine::Runtime runtime;
    engine::GameObject* copy = level.asset()->Instantiate(runtime.scene());
    if (!copy) return 0;
    for (int i = 0; i < 3; ++i) runtime.Frame();
    return 0;
}
