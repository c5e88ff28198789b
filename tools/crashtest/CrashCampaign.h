#pragma once
// A crash-consistency campaign against the real program: workers play the game's levels
// one after another (cirrus --headless --autoplay --levels current) on their own data
// folders and kill it with SIGKILL, at random moments or right after the N-th write, fsync
// or rename of a save (CIRRUS_KILL_AT). After every kill the folder is read as the next
// start reads it, and must hold:
//   - a save that loads without an error (a kill between the two renames of a save leaves
//     only the backup, which is restored with a warning);
//   - nothing gone backwards: progress index and coins at least what the previous check saw,
//     and at least every level the killed run reported as paid;
//   - no half payout: coins and keys move only together with the progress index, and each
//     level adds at least its minimum payout.
#include <cstdint>
#include <string>
#include <vector>

namespace cirrus::crashtest {

struct CampaignOptions {
    std::string program;  // the cirrus executable
    std::string workDir;  // emptied and used for the workers' data folders
    std::string assets;   // --assets for the program (empty: its built-in content)
    long kills = 100;     // stop after this many kills in total ...
    double seconds = 0;   // ... or after this much wall time (0: no time limit)
    int workers = 2;
    uint32_t seed = 1;
    double injectedShare = 0.4;    // share of kills placed at a save step instead of a random time
    double maxDelaySeconds = 1.0;  // random kills strike within this long after the start
    bool verbose = false;
};

struct CampaignResult {
    long kills = 0, randomKills = 0, injectedKills = 0;
    long levelsPaid = 0;       // levels the killed runs reported as paid
    long restoredBackups = 0;  // checks that found only the backup (a kill between renames)
    std::vector<std::string> failures;
    bool passed() const { return failures.empty() && kills > 0; }
    std::string Summary() const;
};

CampaignResult RunCampaign(const CampaignOptions& options);

}  // namespace cirrus::crashtest
