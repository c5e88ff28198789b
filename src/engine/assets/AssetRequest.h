#pragma once
// A background load in progress. Progress runs from 0 to 1 and reaches 1 when the asset
// exists (or the load failed); callbacks and the final state change only on the main
// thread, inside AssetDatabase::Poll().
#include <atomic>
#include <functional>
#include <memory>
#include <string>

#include "engine/assets/Asset.h"
#include "engine/assets/AssetWorker.h"

namespace engine {

class AssetRequest {
public:
    const std::string& path() const { return _path; }
    // Last progress published on the main thread (0 .. 1).
    float progress() const { return _progress; }
    bool isDone() const { return _done; }
    bool failed() const { return _done && !_asset; }
    // The loaded asset once done; empty when the load failed.
    const std::shared_ptr<Asset>& asset() const { return _asset; }
    const std::string& error() const { return _error; }
    // Loads still queued behind others are read first when their priority is higher
    // (default 0). Raising it after the request started still counts while it waits.
    int priority() const { return _priority; }
    void priority(int value) {
        _priority = value;
        if (auto job = _job.lock())
            if (value > job->priority.load()) job->priority = value;
    }

private:
    friend class AssetDatabase;
    std::string _path;
    float _progress = 0.0f;
    bool _done = false;
    std::shared_ptr<Asset> _asset;
    std::string _error;
    int _priority = 0;
    std::weak_ptr<AssetJob> _job;  // the read it waits for, while on the worker
    std::function<void(float)> _onProgress;
    std::function<void(const std::shared_ptr<Asset>&)> _onDone;
};

}  // namespace engine
