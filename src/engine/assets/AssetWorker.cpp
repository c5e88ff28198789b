/*
 * Runs file reads on one background thread. Submit queues a job and starts the thread the first
 * time, Run reads it with the lock released, and TakeFinished hands over the whole finished batch.
 * The mutex guards both lists and the stop flag. A failed job also ends up in the finished list,
 * carrying its message in error.
 */
#include "engine/assets/AssetWorker.h"

#include <fstream>
#include <sstream>

#include "engine/assets/AssetError.h"
#include "engine/assets/JsonReader.h"
#include "engine/core/RegularFile.h"

namespace engine {

AssetWorker::~AssetWorker() {
    {
        std::lock_guard<std::mutex> lock(_mutex);
        _stop = true;
        // Waiting jobs are dropped and never reach _finished; one already being read runs to its
        // end before join returns.
        _queue.clear();
    }
    _wake.notify_all();
    if (_thread.joinable()) _thread.join();
}

void AssetWorker::Submit(std::shared_ptr<AssetJob> job) {
    {
        std::lock_guard<std::mutex> lock(_mutex);
        _queue.push_back(std::move(job));
        if (!_thread.joinable()) _thread = std::thread([this] { Run(); });
    }
    _wake.notify_one();
}

std::vector<std::shared_ptr<AssetJob>> AssetWorker::TakeFinished() {
    std::lock_guard<std::mutex> lock(_mutex);
    std::vector<std::shared_ptr<AssetJob>> out;
    out.swap(_finished);
    return out;
}

void AssetWorker::ReadAndPrepare(const AssetKind& kind, AssetSource& source, std::atomic<float>* progress) {
    std::string why;
    if (!RegularFile::Read(source.file, source.bytes, &why, RegularFile::kMaxAssetBytes))
        throw AssetError(why);
    if (progress) *progress = 0.4f;
    if (kind.parseJson) source.json = JsonReader::Parse(source.bytes);
    if (progress) *progress = 0.7f;
    if (kind.prepare) kind.prepare(source);
    if (progress) *progress = 0.9f;
}

namespace {
thread_local bool onWorkerThread = false;
}  // namespace

bool AssetWorker::OnWorkerThread() { return onWorkerThread; }

void AssetWorker::Run() {
    onWorkerThread = true;
    for (;;) {
        std::shared_ptr<AssetJob> job;
        {
            std::unique_lock<std::mutex> lock(_mutex);
            // The condition is tested before sleeping, so a job queued earlier is not missed.
            _wake.wait(lock, [this] { return _stop || !_queue.empty(); });
            if (_stop) return;
            auto next = _queue.begin();
            // Strict > keeps the earliest among equals: priorities 0, 2, 2 pick the second job.
            for (auto it = _queue.begin(); it != _queue.end(); ++it)
                if ((*it)->priority.load() > (*next)->priority.load()) next = it;
            job = std::move(*next);
            _queue.erase(next);
        }
        // An exception leaving the thread's function would terminate the program, so it becomes
        // text in the job.
        try {
            ReadAndPrepare(job->kind, job->source, &job->progress);
        } catch (const std::exception& e) {
            job->error = e.what();
        } catch (...) {
            job->error = "unknown failure while reading";
        }
        std::lock_guard<std::mutex> lock(_mutex);
        _finished.push_back(std::move(job));
    }
}

}  // namespace engine
