/*
 * Finds, loads and caches assets by type and path, either at once or through a worker. Load does
 * the whole job on the calling thread. LoadAsync queues the file work, and Poll later creates the
 * asset on its own caller's thread and answers the requests, so asynchronous results arrive only
 * while someone polls. Both routes clean the path first and end in Create, which runs the kind's
 * loader and fills the cache. The cache holds a shared pointer to each asset until
 * UnloadUnusedAssets finds no other holder.
 */
#include "engine/assets/AssetDatabase.h"

#include <cxxabi.h>
#include <sys/stat.h>

#include <chrono>
#include <cstdlib>
#include <thread>

#include "engine/assets/AssetPath.h"
#include "engine/assets/AssetRegistry.h"
#include "engine/core/Log.h"
#include "engine/platform/Application.h"

namespace engine {

namespace {

// Built on first use, so it doesn't depend on the initialisation order of other globals. The
// reference lets ResetMain empty the slot.
std::unique_ptr<AssetDatabase>& MainSlot() {
    static std::unique_ptr<AssetDatabase> db;
    return db;
}

bool IsRegularFile(const std::string& file) {
    struct stat st {};
    // stat follows symbolic links, so a link to a file counts and a directory doesn't.
    return ::stat(file.c_str(), &st) == 0 && S_ISREG(st.st_mode);
}

std::string ReadableName(std::type_index type) {
    int status = 0;
    // The result is allocated with malloc, so it must go to free, which accepts null. If
    // demangling fails, the raw type name is used.
    char* name = abi::__cxa_demangle(type.name(), nullptr, nullptr, &status);
    std::string out = status == 0 && name ? name : type.name();
    std::free(name);
    return out;
}

bool EndsWith(const std::string& s, const std::string& suffix) {
    // The strict comparison refuses a string that is nothing but the suffix, which also keeps
    // CanonicalPath's look at the preceding character in range.
    return s.size() > suffix.size() && s.compare(s.size() - suffix.size(), suffix.size(), suffix) == 0;
}

// Checks path and gives the name the cache knows it by: clean, and without an extension
// one of the type's kinds would add ("ui/Logo.png" -> "ui/Logo").
bool CanonicalPath(std::type_index type, const std::string& path, std::string& out, std::string& error) {
    if (!AssetPath::Normalize(path, out, error)) return false;
    for (auto& kind : AssetRegistry::KindsFor(type)) {
        for (auto& ext : kind.extensions) {
            // "ui/.png" keeps its ending, since cutting it would leave no file name. At most one
            // extension is removed: "a.png.png" becomes "a.png".
            if (EndsWith(out, ext) && out[out.size() - ext.size() - 1] != '/') {
                out.resize(out.size() - ext.size());
                return true;
            }
        }
    }
    return true;
}

}  // namespace

// Locate adds its own slash after the root. A root of "/" is kept, as the loop stops at one
// character.
AssetDatabase::AssetDatabase(std::string root) : _root(std::move(root)) {
    while (_root.size() > 1 && _root.back() == '/') _root.pop_back();
}

AssetDatabase::~AssetDatabase() = default;

// The asset root is read when the database is first needed; a later change of it has no effect
// until ResetMain.
AssetDatabase& AssetDatabase::Main() {
    auto& db = MainSlot();
    if (!db) db = std::make_unique<AssetDatabase>(Application::assetRoot());
    return *db;
}

// Invalidates references obtained from Main. Assets held elsewhere live on, but the next database
// doesn't know them and would load them again.
void AssetDatabase::ResetMain() { MainSlot().reset(); }

// Logs the line and hands it back twice: Load passes on `error`, while the asynchronous route uses
// the return value.
std::string AssetDatabase::Fail(const std::string& path, const std::string& file, const std::string& message,
                                std::string* error) const {
    std::string line =
        "Cannot load asset '" + path + "'" + (file.empty() ? "" : " from " + file) + ": " + message;
    Log::Error(line);
    if (error) *error = line;
    return line;
}

void AssetDatabase::ReportWrongType(const Asset& asset, const std::string& expected,
                                    std::string* error) const {
    Fail(asset.path(), asset.file(),
         "the " + asset.kind() + " loader made something that is not a " + expected, error);
}

// The order of kinds and of their extensions decides which file wins when several exist. `kind`
// and `file` are set on success; otherwise `message` lists the names tried, such as "ui/Logo.png,
// ui/Logo.jpg".
bool AssetDatabase::Locate(std::type_index type, const std::string& path, AssetKind& kind, std::string& file,
                           std::string& message) const {
    std::vector<AssetKind> kinds = AssetRegistry::KindsFor(type);
    if (kinds.empty()) {
        message = "no asset kind is registered for " + ReadableName(type);
        return false;
    }
    std::string base = _root + "/" + path, tried;
    for (auto& k : kinds) {
        for (auto& ext : k.extensions) {
            if (IsRegularFile(base + ext)) {
                kind = k;
                file = base + ext;
                return true;
            }
            tried += (tried.empty() ? "" : ", ") + path + ext;
        }
    }
    message = "not found under " + _root + " (looked for " + tried + ")";
    return false;
}

std::shared_ptr<Asset> AssetDatabase::Create(const Key& key, const AssetKind& kind, AssetSource& source,
                                             std::string& message) {
    // An asset enters the cache after its loader returns, so a dependency leading back to it would
    // start the same load again. With A needing B and B needing A, the second request for A is
    // refused here.
    if (_creating.count(key)) {
        message = "it refers to itself through its dependencies";
        return nullptr;
    }
    _creating.insert(key);
    std::shared_ptr<Asset> asset;
    try {
        // The loader gets this database to fetch dependencies, so Create can be entered again for
        // other keys before it returns.
        AssetLoadContext context(source, *this);
        asset = kind.create(context);
        if (!asset) message = "the " + kind.name + " loader made nothing";
    } catch (const std::exception& e) {
        message = e.what();
    } catch (...) {
        message = "unknown failure in the " + kind.name + " loader";
    }
    _creating.erase(key);
    if (!asset) return nullptr;
    // The path, kind and file are filled in after the loader has run, so an asset can't read its
    // own path() while it is being made.
    asset->_path = source.path;
    asset->_kind = kind.name;
    asset->_file = source.file;
    // Failures aren't cached, so the next request tries again.
    _cache[key] = asset;
    return asset;
}

std::shared_ptr<Asset> AssetDatabase::Load(std::type_index type, const std::string& path,
                                           std::string* error) {
    std::string clean, message;
    if (!CanonicalPath(type, path, clean, message)) {
        Fail(path, "", "path refused: " + message, error);
        return nullptr;
    }
    // The type is part of the key: one path loaded as two types gives two entries.
    Key key{type, clean};
    if (auto it = _cache.find(key); it != _cache.end()) return it->second;

    // A load of the same key already on the worker isn't waited for. This one does the work
    // itself, and Poll then finds the cached result.
    AssetKind kind;
    AssetSource source;
    source.path = clean;
    if (!Locate(type, clean, kind, source.file, message)) {
        Fail(clean, "", message, error);
        return nullptr;
    }
    try {
        AssetWorker::ReadAndPrepare(kind, source, nullptr);
    } catch (const std::exception& e) {
        Fail(clean, source.file, e.what(), error);
        return nullptr;
    }
    std::shared_ptr<Asset> asset = Create(key, kind, source, message);
    if (!asset) Fail(clean, source.file, message, error);
    return asset;
}

// onDone doesn't run inside this call, even for a cached asset or a refused path; the answer waits
// for Poll. Callers thus have the request in hand before the callback comes.
std::shared_ptr<AssetRequest> AssetDatabase::LoadAsync(
    std::type_index type, const std::string& path, std::function<void(const std::shared_ptr<Asset>&)> onDone,
    std::function<void(float)> onProgress) {
    auto request = std::make_shared<AssetRequest>();
    request->_path = path;
    request->_onDone = std::move(onDone);
    request->_onProgress = std::move(onProgress);

    std::string clean, message;
    if (!CanonicalPath(type, path, clean, message)) {
        request->_error = Fail(path, "", "path refused: " + message, nullptr);
        _answered.emplace_back(request, nullptr);
        return request;
    }
    request->_path = clean;
    Key key{type, clean};
    if (auto it = _cache.find(key); it != _cache.end()) {
        // The queued pointer is a second holder, so UnloadUnusedAssets can't drop the asset before
        // it is delivered.
        _answered.emplace_back(request, it->second);
        return request;
    }
    // Requests for a key already in flight join its job, so the file is read once and each
    // callback still gets its answer.
    if (auto it = _inFlight.find(key); it != _inFlight.end()) {
        request->_job = it->second.job;
        it->second.requests.push_back(request);
        return request;
    }
    auto job = std::make_shared<AssetJob>();
    job->source.path = clean;
    // The search for the file runs on the calling thread, and a missing one never reaches the
    // worker.
    if (!Locate(type, clean, job->kind, job->source.file, message)) {
        request->_error = Fail(clean, "", message, nullptr);
        _answered.emplace_back(request, nullptr);
        return request;
    }
    request->_job = job;
    _inFlight[key] = Pending{job, {request}};
    _worker.Submit(job);
    return request;
}

// Result, error and done flag are set before the callbacks, so these see a finished request.
// Progress jumps to 1 on failure too, and is reported before onDone.
void AssetDatabase::Finish(const std::shared_ptr<AssetRequest>& request, std::shared_ptr<Asset> asset,
                           const std::string& error) {
    request->_asset = std::move(asset);
    // A refusal stored its error at request time, and that text is kept.
    if (!request->_asset && request->_error.empty()) request->_error = error;
    request->_done = true;
    if (request->_progress < 1.0f) {
        request->_progress = 1.0f;
        if (request->_onProgress) request->_onProgress(1.0f);
    }
    if (request->_onDone) request->_onDone(request->_asset);
}

// Returns the number of requests answered, not of jobs: three requests sharing one job count as 3.
int AssetDatabase::Poll() {
    int completed = 0;
    // Answers known at request time (cache hits, refusals) are delivered here, like any other.
    auto answered = std::move(_answered);
    // The list was moved out because a callback may call LoadAsync and append to _answered; such
    // new answers wait for the next Poll.
    _answered.clear();
    for (auto& [request, asset] : answered) {
        Finish(request, asset, request->_error);
        ++completed;
    }

    std::vector<std::shared_ptr<AssetJob>> finished = _worker.TakeFinished();
    for (auto& job : finished) {
        Key key{job->kind.type, job->source.path};
        auto it = _inFlight.find(key);
        if (it == _inFlight.end()) continue;
        Pending pending = std::move(it->second);
        // Erased before the asset is made and the callbacks run, since either may start loads that
        // change _inFlight.
        _inFlight.erase(it);
        std::shared_ptr<Asset> asset;
        std::string error;
        if (!job->error.empty()) {
            // Logged once per job, and the same text goes to the requests that shared it.
            error = Fail(job->source.path, job->source.file, job->error, nullptr);
        } else if (auto cached = _cache.find(key); cached != _cache.end()) {
            asset = cached->second;  // a synchronous load got there first
        } else {
            std::string message;
            asset = Create(key, job->kind, job->source, message);
            if (!asset) error = Fail(job->source.path, job->source.file, message, nullptr);
        }
        for (auto& request : pending.requests) {
            Finish(request, asset, error);
            ++completed;
        }
    }

    // Progress of loads still on the worker; the last tenth is the main thread's part.
    for (auto& [key, pending] : _inFlight) {
        float p = pending.job->progress.load();
        for (auto& request : pending.requests) {
            // Reports increases only, so a load that has not moved since the last Poll stays
            // quiet.
            if (p > request->_progress) {
                request->_progress = p;
                if (request->_onProgress) request->_onProgress(p);
            }
        }
    }
    return completed;
}

// Callbacks run from here, and loads they start are waited for too. The short sleep, taken when
// nothing completed, keeps the loop from using a full core.
void AssetDatabase::WaitForAll() {
    while (pendingCount() > 0) {
        if (Poll() == 0) std::this_thread::sleep_for(std::chrono::microseconds(200));
    }
}

size_t AssetDatabase::pendingCount() const {
    size_t n = _answered.size();
    for (auto& [key, pending] : _inFlight) n += pending.requests.size();
    return n;
}

// True once the asset is in the cache; one still in flight doesn't count. A refused path gives
// false without a log line.
bool AssetDatabase::IsLoaded(std::type_index type, const std::string& path) const {
    std::string clean, message;
    if (!CanonicalPath(type, path, clean, message)) return false;
    return _cache.count(Key{type, clean}) != 0;
}

int AssetDatabase::UnloadUnusedAssets() {
    int released = 0;
    // Repeats until a pass releases nothing, because dropping one asset can free another. If a
    // texture is visited before the prefab that holds it, the first pass drops the prefab, the
    // second the texture, and the third finds nothing: the result is 2.
    for (bool again = true; again;) {
        again = false;
        for (auto it = _cache.begin(); it != _cache.end();) {
            // A count of 1 means the cache is the sole holder.
            if (it->second.use_count() == 1) {
                it = _cache.erase(it);  // may release handles this asset held on others
                ++released;
                again = true;
            } else {
                ++it;
            }
        }
    }
    return released;
}

}  // namespace engine
