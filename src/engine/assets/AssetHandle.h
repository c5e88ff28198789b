#pragma once
// A shared, typed reference to an asset, also storable in component fields: it keeps the
// asset's path (written in content as "asset:<path>") and, once resolved, the asset
// itself. Copies share the asset; while any handle holds it, UnloadUnusedAssets keeps it.
#include <memory>
#include <string>

#include "engine/assets/AssetPath.h"

namespace engine {

class AssetDatabase;

template <class T>
class AssetHandle {
public:
    AssetHandle() = default;
    explicit AssetHandle(std::shared_ptr<T> asset) : _asset(std::move(asset)) {
        if (_asset) _path = _asset->path();
    }
    // Names an asset without loading it; Resolve() loads it later.
    static AssetHandle FromPath(std::string path) {
        AssetHandle h;
        h._path = std::move(path);
        return h;
    }
    // "asset:shapes/Top" (or a bare path) -> an unresolved handle.
    static AssetHandle FromReference(std::string_view text) {
        return FromPath(std::string(AssetPath::StripReference(text)));
    }

    const std::string& path() const { return _path; }
    std::string reference() const { return _path.empty() ? std::string() : AssetPath::ToReference(_path); }
    bool empty() const { return _path.empty() && !_asset; }
    bool resolved() const { return _asset != nullptr; }

    T* get() const { return _asset.get(); }
    T* operator->() const { return _asset.get(); }
    T& operator*() const { return *_asset; }
    explicit operator bool() const { return _asset != nullptr; }
    const std::shared_ptr<T>& shared() const { return _asset; }

    // Loads the named asset if it is not loaded yet; false (and an error line) when it
    // cannot be. Defined in AssetDatabase.h.
    bool Resolve(AssetDatabase& database);
    bool Resolve();
    void Reset() {
        _asset.reset();
        _path.clear();
    }

    bool operator==(const AssetHandle& o) const { return _asset == o._asset && _path == o._path; }

private:
    std::string _path;
    std::shared_ptr<T> _asset;
};

}  // namespace engine

// Asset fields' kind, wherever an asset type is seen (after the class it needs).
#include "engine/assets/AssetFields.h"
