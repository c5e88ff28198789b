#pragma once
// Base of everything the asset database loads. Assets are shared, read-only data: the
// database keeps one per (type, path) while anything holds a handle to it, and
// UnloadUnusedAssets releases the rest.
#include <string>

namespace engine {

class Asset {
public:
    virtual ~Asset() = default;
    // Path under the asset root, without extension ("shapes/TopBordered").
    const std::string& path() const { return _path; }
    // Name of the kind that loaded it ("DataAsset", "Prefab", "Texture" ...).
    const std::string& kind() const { return _kind; }
    // The file it came from.
    const std::string& file() const { return _file; }

private:
    friend class AssetDatabase;
    std::string _path, _kind, _file;
};

}  // namespace engine

// Asset fields' kind, wherever an asset type is seen (after the class it needs).
#include "engine/assets/AssetFields.h"
