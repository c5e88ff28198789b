#pragma once
// For fuzz targets that read files through the real asset database: an asset root in a
// fresh temporary folder whose subfolders link to the shipped assets, except those the
// target writes its input into. Quiet logging, set up once per process.
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <initializer_list>
#include <string>

#include "engine/assets/AssetDatabase.h"
#include "engine/core/Log.h"
#include "engine/platform/Application.h"
#include "engine/platform/BuildInfo.h"

namespace cirrus::fuzz {

inline std::string MakeAssetRoot(std::initializer_list<const char*> ownFolders) {
    namespace fs = std::filesystem;
    engine::Log::SetStderr(false);
    const char* tmp = std::getenv("TMPDIR");
    std::string base = fs::exists("/dev/shm") ? "/dev/shm" : (tmp ? tmp : "/tmp");
    std::string root = base + "/cirrus-fuzz-" + std::to_string(::getpid());
    fs::remove_all(root);
    fs::create_directories(root);
    // CIRRUS_FUZZ_ASSETS: another copy of the content (long runs keep a frozen one).
    const char* from = std::getenv("CIRRUS_FUZZ_ASSETS");
    const fs::path shipped(from ? from : engine::BuildInfo::defaultAssets());
    for (const auto& entry : fs::directory_iterator(shipped)) {
        bool own = false;
        for (const char* f : ownFolders) own = own || entry.path().filename() == f;
        if (!own) fs::create_directory_symlink(entry.path(), fs::path(root) / entry.path().filename());
    }
    for (const char* f : ownFolders) fs::create_directories(fs::path(root) / f);
    engine::Application::SetAssetRootOverride(root);
    engine::AssetDatabase::ResetMain();
    return root;
}

inline void WriteFile(const std::string& path, const uint8_t* data, size_t size) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
}

}  // namespace cirrus::fuzz
