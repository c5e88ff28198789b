// Cost of one crash-safe preferences save with 200 keys (temp file, fsync, two renames,
// folder fsync) in a folder under $TMPDIR or /tmp. The median of the repetitions is the
// number to quote.
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "engine/core/Log.h"
#include "engine/prefs/PreferenceStore.h"

namespace {

void BM_PreferencesSave200Keys(benchmark::State& state) {
    engine::Log::SetStderr(false);
    const char* base = std::getenv("TMPDIR");
    std::string dir = std::string(base && *base ? base : "/tmp") + "/cirrus-bench-prefs-XXXXXX";
    if (!mkdtemp(dir.data())) {
        state.SkipWithError("mkdtemp failed");
        return;
    }
    engine::PreferenceStore store(dir);
    for (int i = 0; i < 150; ++i) store.SetInt("LB_STATUS_" + std::to_string(i), i % 4);
    for (int i = 0; i < 50; ++i)
        store.SetString("SKIN_" + std::to_string(i), "Character_" + std::to_string(i));
    int n = 0;
    for (auto _ : state) {
        store.SetInt("LB_STATUS_0", ++n);  // a save always has something to write
        if (!store.Save()) state.SkipWithError("save failed");
    }
    std::filesystem::remove_all(dir);
}

}  // namespace

BENCHMARK(BM_PreferencesSave200Keys)
    ->Unit(benchmark::kMicrosecond)
    ->Repetitions(7)
    ->ReportAggregatesOnly(true);
