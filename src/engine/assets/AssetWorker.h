#pragma once
// The background thread of the asset database: reads files and parses them (JSON and a
// kind's prepare step) so the main thread only has to create the objects.
#include <atomic>
#include <condition_variable>
#include <deque>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "engine/assets/AssetKind.h"

namespace engine {

// One file to read and parse. The worker owns it until it appears in TakeFinished().
struct AssetJob {
    AssetKind kind;
    AssetSource source;
    std::atomic<float> progress{0.0f};  // 0 .. 1 through reading, parsing and preparing
    std::atomic<int> priority{0};       // queued jobs with a higher priority are read first
    std::string error;                  // set when a step threw
};

class AssetWorker {
public:
    AssetWorker() = default;
    ~AssetWorker();
    AssetWorker(const AssetWorker&) = delete;
    AssetWorker& operator=(const AssetWorker&) = delete;

    // Queues a job; among queued jobs the worker takes the highest priority first, in
    // submission order among equals.
    void Submit(std::shared_ptr<AssetJob> job);
    // Jobs finished since the last call, in the order they finished.
    std::vector<std::shared_ptr<AssetJob>> TakeFinished();

    // Reads source.file into source.bytes, parses it and runs prepare, as the kind asks;
    // throws on any failure. Also used by synchronous loads on the calling thread.
    static void ReadAndPrepare(const AssetKind& kind, AssetSource& source, std::atomic<float>* progress);
    // True on a worker's own thread: a prepare step may do more there (decode a picture)
    // than when a synchronous load runs it on the caller's.
    static bool OnWorkerThread();

private:
    void Run();

    std::mutex _mutex;
    std::condition_variable _wake;
    std::deque<std::shared_ptr<AssetJob>> _queue;
    std::vector<std::shared_ptr<AssetJob>> _finished;
    bool _stop = false;
    std::thread _thread;  // started by the first Submit
};

}  // namespace engine
