#pragma once
// How one kind of asset is made from its file. Kinds are registered once, by name, in
// the AssetRegistry; the database probes their extensions under the asset root.
//
// A load runs in up to three steps: the file is read (and parsed as JSON when
// parseJson is set), then prepare() runs, both on a worker thread for background loads;
// create() always runs on the main thread and builds the asset (it may load other
// assets through the context). Steps report bad content by throwing (AssetError or any
// std::exception); the database turns that into an error line with the path and file.
#include <any>
#include <functional>
#include <memory>
#include <nlohmann/json.hpp>
#include <string>
#include <typeindex>
#include <vector>

#include "engine/assets/Asset.h"

namespace engine {

class AssetDatabase;
template <class T>
class AssetHandle;

// What the loading steps see of one file.
struct AssetSource {
    std::string path;     // under the asset root, without extension
    std::string file;     // full file name
    std::string bytes;    // the file's contents
    nlohmann::json json;  // parsed contents when the kind parses JSON
    std::any prepared;    // whatever prepare() left for create()
};

// Handed to create(): the source plus the database, for dependencies.
class AssetLoadContext {
public:
    AssetLoadContext(AssetSource& source, AssetDatabase& database) : _source(source), _database(database) {}
    AssetSource& source() { return _source; }
    const std::string& path() const { return _source.path; }
    const std::string& file() const { return _source.file; }
    AssetDatabase& database() { return _database; }
    // Loads another asset now; throws AssetError naming both paths when it cannot.
    template <class T>
    AssetHandle<T> Dependency(const std::string& path);

private:
    AssetSource& _source;
    AssetDatabase& _database;
};

struct AssetKind {
    std::string name;                     // "DataAsset", "Prefab", "PlatformShape", "Texture"
    std::type_index type = typeid(void);  // C++ type create() returns (derived from Asset)
    std::vector<std::string> extensions;  // probed in order: {".json"}, {".png", ".json"}
    bool parseJson = false;
    std::function<void(AssetSource&)> prepare;  // optional, worker thread: no GL, no scene
    std::function<std::shared_ptr<Asset>(AssetLoadContext&)> create;
};

}  // namespace engine
