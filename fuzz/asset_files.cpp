// libFuzzer target: arbitrary bytes as an asset file of every other kind the game reads
// from disk, through the real asset database: pictures (PNG), sounds (Ogg, WAV, decoded
// as a device would), and the JSON kinds (track shapes, materials, physic materials,
// animation clips, animator controllers, texture recipes, theme containers). Each must
// load or be refused with an error, never crash or run away with time or memory.
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <filesystem>
#include <string>

#include "FuzzAssetRoot.h"
#include "engine/anim/AnimationClip.h"
#include "engine/anim/AnimatorController.h"
#include "engine/assets/AssetDatabase.h"
#include "engine/audio/AudioClip.h"
#include "engine/physics/PhysicMaterial.h"
#include "engine/render/Material.h"
#include "engine/render/Texture2D.h"
#include "game/presentation/LevelTheme.h"
#include "game/track/PlatformShape.h"

namespace {

std::string root;

bool Starts(const uint8_t* data, size_t size, const char* magic) {
    size_t n = std::strlen(magic);
    return size >= n && std::memcmp(data, magic, n) == 0;
}

template <class T>
void LoadAs(const std::string& path) {
    auto& db = engine::AssetDatabase::Main();
    { auto asset = db.Load<T>(path); }
    db.UnloadUnusedAssets();  // the next input is read from its file again
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    root = cirrus::fuzz::MakeAssetRoot({"fuzz"});
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    namespace fs = std::filesystem;
    for (const char* ext : {".png", ".ogg", ".wav", ".json"}) fs::remove(root + "/fuzz/in" + ext);
    const std::string path = "fuzz/in";
    if (Starts(data, size, "\x89PNG")) {
        cirrus::fuzz::WriteFile(root + "/fuzz/in.png", data, size);
        LoadAs<engine::Texture2D>(path);
    } else if (Starts(data, size, "OggS") || Starts(data, size, "RIFF")) {
        cirrus::fuzz::WriteFile(root + (Starts(data, size, "OggS") ? "/fuzz/in.ogg" : "/fuzz/in.wav"), data,
                                size);
        LoadAs<engine::AudioClip>(path);
        // What a real device does at the first play.
        std::string error;
        engine::AudioClip::Decode(std::string(reinterpret_cast<const char*>(data), size), "in.ogg", error);
    } else {
        cirrus::fuzz::WriteFile(root + "/fuzz/in.json", data, size);
        LoadAs<com::quivo::BezierCurve::PlatformShape>(path);
        LoadAs<engine::Material>(path);
        LoadAs<engine::PhysicMaterial>(path);
        LoadAs<engine::AnimationClip>(path);
        LoadAs<engine::AnimatorController>(path);
        LoadAs<engine::Texture2D>(path);  // a texture recipe
        LoadAs<com::quivo::game::LevelThemeContainer>(path);
    }
    return 0;
}
