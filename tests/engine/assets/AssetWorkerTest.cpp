/*
 * Drives AssetWorker through a prepare hook that parks the worker on its first job while four more
 * queue up, then compares the order in which the hook saw the paths with the expected priority
 * order.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <future>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "engine/assets/AssetWorker.h"
#include "support/TempDir.h"

using namespace engine;

namespace {

// While the worker is held inside a first read, later jobs queue up; once it is let go it
// takes the queued jobs by priority, in submission order among equals.
TEST(AssetWorker, QueuedJobsAreReadHighestPriorityFirst) {
    cirrus::test::TempDir dir;
    std::promise<void> started, release;
    std::shared_future<void> gate = release.get_future().share();
    std::mutex mutex;
    std::vector<std::string> order;

    AssetKind kind;
    kind.name = "Blob";
    kind.prepare = [&](AssetSource& source) {
        // A promise can be fulfilled only once, so just the path "first" signals and waits. The
        // later jobs go straight to recording.
        if (source.path == "first") {
            started.set_value();
            gate.wait();
        }
        std::lock_guard<std::mutex> lock(mutex);
        order.push_back(source.path);
    };
    // Declared after everything the hook captures by reference, so it is destroyed before the
    // mutex, the vector and the directory.
    AssetWorker worker;
    auto submit = [&](const std::string& name, int priority) {
        dir.Write(name + ".bin", name);
        auto job = std::make_shared<AssetJob>();
        job->kind = kind;
        job->source.path = name;
        job->source.file = dir.File(name + ".bin");
        job->priority = priority;
        worker.Submit(job);
    };
    submit("first", 0);
    // Without this wait "level" could be queued before the worker had picked anything, and its 100
    // would beat the 0 of "first".
    started.get_future().wait();
    submit("low", 0);
    submit("level", 100);
    submit("low2", 0);
    submit("scene", 100);
    release.set_value();

    std::vector<std::shared_ptr<AssetJob>> finished;
    // Polling is bounded at 2000 rounds of at least 1 ms, so a stuck worker fails the size check
    // instead of hanging the test.
    for (int i = 0; i < 2000 && finished.size() < 5; ++i) {
        for (auto& job : worker.TakeFinished()) finished.push_back(job);
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    ASSERT_EQ(finished.size(), 5u);
    EXPECT_EQ(order, (std::vector<std::string>{"first", "level", "scene", "low", "low2"}));
}

}  // namespace
