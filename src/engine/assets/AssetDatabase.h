#pragma once
// Loads assets by path under an asset root and caches them while they are referenced.
//
//   auto level = engine::AssetDatabase::Main().Load<Prefab>("Levels/Normal/Level_3");
//
// resolves to <root>/Levels/Normal/Level_3.json through the kinds registered for Prefab.
// One asset exists per (type, path); UnloadUnusedAssets drops those no handle holds.
// A missing or broken asset logs one error line naming the path, the file and, for JSON,
// the line or field, and the load returns an empty handle: bad content never crashes.
//
// Background loads (LoadAsync) read and parse on a worker thread; the main thread calls
// Poll() once per frame, which publishes progress, creates finished assets and runs the
// callbacks. Everything but the worker's reading runs on the main thread.
#include <map>
#include <memory>
#include <set>
#include <string>
#include <typeindex>
#include <utility>
#include <vector>

#include "engine/assets/AssetError.h"
#include "engine/assets/AssetHandle.h"
#include "engine/assets/AssetKind.h"
#include "engine/assets/AssetRequest.h"
#include "engine/assets/AssetWorker.h"
#include "engine/core/TypeName.h"

namespace engine {

class AssetDatabase {
public:
    explicit AssetDatabase(std::string root);
    ~AssetDatabase();
    AssetDatabase(const AssetDatabase&) = delete;
    AssetDatabase& operator=(const AssetDatabase&) = delete;

    // The game's database at Application::assetRoot(), opened on first use.
    static AssetDatabase& Main();
    // Closes the main database; the next Main() opens Application::assetRoot() again.
    static void ResetMain();

    const std::string& root() const { return _root; }

    // Synchronous load. Empty handle on failure (logged; the message also goes to *error).
    template <class T>
    AssetHandle<T> Load(const std::string& path, std::string* error = nullptr) {
        std::shared_ptr<Asset> asset = Load(typeid(T), path, error);
        auto typed = std::dynamic_pointer_cast<T>(asset);
        if (asset && !typed) ReportWrongType(*asset, TypeName<T>(), error);
        return AssetHandle<T>(std::move(typed));
    }
    std::shared_ptr<Asset> Load(std::type_index type, const std::string& path, std::string* error = nullptr);

    // Background load. onDone runs inside a later Poll() with the asset (empty on failure);
    // onProgress runs inside Poll() whenever progress moved, ending with 1.
    template <class T>
    std::shared_ptr<AssetRequest> LoadAsync(const std::string& path,
                                            std::function<void(AssetHandle<T>)> onDone = {},
                                            std::function<void(float)> onProgress = {}) {
        std::function<void(const std::shared_ptr<Asset>&)> done;
        if (onDone)
            done = [onDone = std::move(onDone)](const std::shared_ptr<Asset>& a) {
                onDone(AssetHandle<T>(std::dynamic_pointer_cast<T>(a)));
            };
        return LoadAsync(typeid(T), path, std::move(done), std::move(onProgress));
    }
    std::shared_ptr<AssetRequest> LoadAsync(std::type_index type, const std::string& path,
                                            std::function<void(const std::shared_ptr<Asset>&)> onDone = {},
                                            std::function<void(float)> onProgress = {});

    // Main thread, once per frame. Returns how many requests completed.
    int Poll();
    // Polls until no background load is left (tools, tests and blocking loading screens).
    void WaitForAll();
    // Requests started and not yet completed.
    size_t pendingCount() const;

    template <class T>
    bool IsLoaded(const std::string& path) const {
        return IsLoaded(typeid(T), path);
    }
    bool IsLoaded(std::type_index type, const std::string& path) const;
    size_t loadedCount() const { return _cache.size(); }
    // Releases every cached asset that nothing else holds (repeatedly, so assets only
    // held by released assets go too). Returns how many were released.
    int UnloadUnusedAssets();

private:
    using Key = std::pair<std::type_index, std::string>;
    struct Pending {
        std::shared_ptr<AssetJob> job;  // empty for requests already answered
        std::vector<std::shared_ptr<AssetRequest>> requests;
    };

    // Finds the file for path among the kinds of type; false with a message otherwise.
    bool Locate(std::type_index type, const std::string& path, AssetKind& kind, std::string& file,
                std::string& message) const;
    std::shared_ptr<Asset> Create(const Key& key, const AssetKind& kind, AssetSource& source,
                                  std::string& message);
    std::string Fail(const std::string& path, const std::string& file, const std::string& message,
                     std::string* error) const;
    // A kind registered for T made something else: a programming error, reported once per load.
    void ReportWrongType(const Asset& asset, const std::string& expected, std::string* error) const;
    void Finish(const std::shared_ptr<AssetRequest>& request, std::shared_ptr<Asset> asset,
                const std::string& error);

    std::string _root;
    std::map<Key, std::shared_ptr<Asset>> _cache;
    std::set<Key> _creating;  // catches assets that (indirectly) depend on themselves
    std::map<Key, Pending> _inFlight;
    std::vector<std::pair<std::shared_ptr<AssetRequest>, std::shared_ptr<Asset>>> _answered;
    AssetWorker _worker;
};

template <class T>
bool AssetHandle<T>::Resolve(AssetDatabase& database) {
    if (_asset) return true;
    if (_path.empty()) return false;
    _asset = database.Load<T>(_path).shared();
    return _asset != nullptr;
}

template <class T>
bool AssetHandle<T>::Resolve() {
    return Resolve(AssetDatabase::Main());
}

template <class T>
AssetHandle<T> AssetLoadContext::Dependency(const std::string& path) {
    std::string error;
    AssetHandle<T> h = _database.Load<T>(std::string(AssetPath::StripReference(path)), &error);
    if (!h) throw AssetError("needs '" + path + "', which did not load (" + error + ")");
    return h;
}

}  // namespace engine
