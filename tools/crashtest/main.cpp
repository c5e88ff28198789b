// crashtest: kills the real program again and again while it plays and saves, and checks
// after every kill that the save loads, nothing went backwards and no payout is half saved
// (see crashtest/CrashCampaign.h). scripts/crash-test runs it; the test suite runs a
// short campaign.
//   crashtest --cirrus build/release/cirrus --kills 10000 [--seconds S] [--workers 4]
// Ends with "crash-test: kills=... failures=F" and "N passed, M failed"; exit code 0 when
// every kill passed.
#include <CLI/CLI.hpp>
#include <algorithm>
#include <cstdio>

#include "crashtest/CrashCampaign.h"
#include "engine/core/Log.h"

int main(int argc, char** argv) {
    cirrus::crashtest::CampaignOptions o;
    o.workDir = "build/crashtest";
    CLI::App app{"Kills the game while it saves and checks every save it leaves"};
    app.add_option("--cirrus", o.program, "The cirrus program")->required()->check(CLI::ExistingFile);
    app.add_option("--work", o.workDir, "Folder for the runs' data (emptied first)");
    app.add_option("--assets", o.assets, "Content for the program (default: its own)");
    app.add_option("--kills", o.kills, "Kills in total")->check(CLI::Range(1L, 100'000'000L));
    app.add_option("--seconds", o.seconds, "Stop after this much wall time")->check(CLI::Range(0.0, 1.0e6));
    app.add_option("--workers", o.workers, "Runs in parallel, each on its own folder")
        ->check(CLI::Range(1, 64));
    app.add_option("--seed", o.seed, "Seed of the kill moments");
    app.add_option("--max-delay", o.maxDelaySeconds, "Random kills strike within this many seconds")
        ->check(CLI::Range(0.001, 60.0));
    app.add_flag("--verbose", o.verbose, "One line per kill");
    CLI11_PARSE(app, argc, argv);
    engine::Log::SetStderr(false);
    const cirrus::crashtest::CampaignResult r = cirrus::crashtest::RunCampaign(o);
    for (const std::string& f : r.failures) std::printf("FAIL %s\n", f.c_str());
    std::printf("%s\n", r.Summary().c_str());
    const long failed = static_cast<long>(r.failures.size());
    std::printf("%ld passed, %ld failed\n", r.kills - std::min(r.kills, failed), failed);
    return r.passed() ? 0 : 1;
}
