/*
 * Runs a program again and again, kills it and checks that its save folder is still consistent.
 * Worker threads each own a folder and loop through Spawn, a wait or kill, PaidLevels, ReadSave
 * and Judge, comparing the folder with what the same worker read after its previous run. The
 * folder is kept between runs, so progress builds up. Workers share the kill counter, which is
 * atomic, the result, guarded by resultMutex, and the log sinks, guarded by checkMutex.
 */
#include "crashtest/CrashCampaign.h"

#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <mutex>
#include <random>
#include <sstream>
#include <thread>

#include "engine/core/Log.h"
#include "engine/prefs/AtomicFile.h"
#include "engine/prefs/PreferenceStore.h"

// POSIX leaves it to the program to declare this variable.
extern char** environ;

namespace cirrus::crashtest {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

namespace {

// The smallest payout of a finished level.
constexpr int kMinimumPayout = 10;

// The zeros match the defaults ReadSave passes to GetInt, so a worker's first run is compared with
// an empty save.
struct Snapshot {
    int level = 0, coins = 0, keys = 0;
};

// What one worker has seen so far on its folder.
struct Worker {
    int id = 0;
    std::string dir, data, out;
    Snapshot last;
    std::mt19937 rng;
};

// The run loop picks an entry with rng() % 5, so that divisor has to follow the length of this
// list.
const char* const kSteps[] = {"write", "fsync", "rename", "syncdir", "any"};

// Collects the error and warning lines a check's store reports (log sinks are shared by
// all threads: one check at a time).
std::mutex checkMutex;

struct Check {
    Snapshot values;
    std::vector<std::string> errors;
    bool restored = false;
};

// Opens a copy of the save folder with a real PreferenceStore and gathers both the values and the
// complaints logged on the way. The old copy is removed first, since fs::copy fails on files that
// already exist. If the program was killed before it made its data folder, nothing is copied.
Check ReadSave(const Worker& w) {
    Check c;
    // The store moves a damaged file aside: read a copy, so the folder stays as the kill left it.
    const std::string copy = w.dir + "/check";
    fs::remove_all(copy);
    if (fs::exists(w.data)) fs::copy(w.data, copy);
    std::lock_guard<std::mutex> lock(checkMutex);
    int sink = engine::Log::AddSink([&](engine::LogLevel level, const std::string& text) {
        if (level == engine::LogLevel::Error) c.errors.push_back(text);
        if (level == engine::LogLevel::Warning && text.find("restored") != std::string::npos)
            c.restored = true;
    });
    {
        // The inner scope destroys the store while the sink is still in place, so lines logged
        // during its destruction are collected too.
        engine::PreferenceStore store(copy);
        c.values.level = store.GetInt("LEVEL", 0);
        c.values.coins = store.GetInt("COINS", 0);
        c.values.keys = store.GetInt("KEYS", 0);
    }
    engine::Log::RemoveSink(sink);
    return c;
}

// Levels the run reported as paid ("soak: ... result=finished" lines).
long PaidLevels(const std::string& out) {
    std::ifstream in(out);
    std::string line;
    long n = 0;
    while (std::getline(in, line))
        if (line.rfind("soak: loop=", 0) == 0 && line.find("result=finished") != std::string::npos) ++n;
    return n;
}

// Starts the program with its output in w.out and returns its pid, or -1 with error filled. The
// huge loop count keeps the run going until it is killed. The pointer arrays refer into args and
// env, so neither vector may change once its pointers are taken.
pid_t Spawn(const CampaignOptions& o, const Worker& w, const std::string& killAt, std::string& error) {
    std::vector<std::string> args = {o.program, "--headless",  "--autoplay", "--levels",
                                     "current", "--loops",     "1000000000", "--data-dir",
                                     w.data,    "--log-level", "off"};
    if (!o.assets.empty()) args.insert(args.end(), {"--assets", o.assets});
    std::vector<char*> argv;
    for (auto& a : args) argv.push_back(a.data());
    argv.push_back(nullptr);
    std::vector<std::string> env;
    // An inherited kill point is dropped, so a run meant for a random kill doesn't end at a save
    // step.
    for (char** e = environ; *e; ++e)
        if (std::strncmp(*e, "CIRRUS_KILL_AT=", 15) != 0) env.emplace_back(*e);
    env.push_back("SDL_AUDIODRIVER=dummy");
    if (!killAt.empty()) env.push_back(std::string(engine::AtomicFile::kKillAtVariable) + "=" + killAt);
    std::vector<char*> envp;
    for (auto& e : env) envp.push_back(e.data());
    envp.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    // O_TRUNC empties the file at each start, so PaidLevels counts only the latest run.
    posix_spawn_file_actions_addopen(&actions, 1, w.out.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
    pid_t pid = -1;
    int rc = posix_spawn(&pid, o.program.c_str(), &actions, nullptr, argv.data(), envp.data());
    posix_spawn_file_actions_destroy(&actions);
    if (rc != 0) {
        error = "cannot start " + o.program + ": " + std::strerror(rc);
        return -1;
    }
    return pid;
}

// A wait status in words: "exit code 1", "signal 2 (Interrupt)".
std::string DescribeStatus(int status) {
    if (WIFEXITED(status)) return "exit code " + std::to_string(WEXITSTATUS(status));
    if (WIFSIGNALED(status))
        return "signal " + std::to_string(WTERMSIG(status)) + " (" + strsignal(WTERMSIG(status)) + ")";
    return "wait status " + std::to_string(status);
}

// Waits for pid up to seconds; true when it ended (status filled).
bool WaitFor(pid_t pid, double seconds, int& status) {
    // The process is polled before the clock is checked, so even a wait of 0 seconds notices one
    // that has already ended. On false it is still running and the caller has to kill and reap it.
    const auto until = Clock::now() + std::chrono::duration<double>(seconds);
    for (;;) {
        pid_t r = ::waitpid(pid, &status, WNOHANG);
        if (r == pid) return true;
        if (Clock::now() >= until) return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
}

std::string Describe(const Snapshot& s) {
    return "LEVEL " + std::to_string(s.level) + ", COINS " + std::to_string(s.coins) + ", KEYS " +
           std::to_string(s.keys);
}

// What must hold between the folder before a run and after its kill.
void Judge(const Snapshot& before, const Check& after, long paid, const std::string& how,
           std::vector<std::string>& failures) {
    const Snapshot& now = after.values;
    auto fail = [&](const std::string& what) {
        failures.push_back(how + ": " + what + " (before " + Describe(before) + ", after " + Describe(now) +
                           ")");
    };
    for (const std::string& e : after.errors) fail("the save did not load cleanly: " + e);
    if (now.level < before.level) fail("progress went backwards");
    if (now.coins < before.coins) fail("coins went backwards");
    // With level 5 before and 2 levels paid, at least 7 must be on disk. More is fine: the kill
    // can fall between the save and the report line.
    if (now.level < before.level + paid)
        fail("a level the run reported as paid is not on disk (" + std::to_string(paid) + " paid)");
    if (now.keys < 0 || now.keys > 3) fail("keys outside 0..3");
    // Bouncing coins pay the wallet as the ball touches them, four to a row and at most two
    // rows a level: fewer coins than any payout, so a gain that small is a pickup.
    const long gained = static_cast<long>(now.coins) - before.coins;
    // With the level unchanged, a gain of 8 coins (two rows of four) passes, while 10 or any
    // change of keys fails.
    if (now.level == before.level && (gained >= kMinimumPayout || now.keys != before.keys))
        fail("coins or keys moved without the progress index: a half-saved payout");
    // Going from level 5 to 7 needs at least 20 more coins.
    if (now.level > before.level && static_cast<long>(now.coins) - before.coins <
                                        static_cast<long>(kMinimumPayout) * (now.level - before.level))
        fail("the progress index moved without its payout: a half-saved payout");
}

}  // namespace

std::string CampaignResult::Summary() const {
    std::ostringstream s;
    s << "crash-test: kills=" << kills << " random=" << randomKills << " injected=" << injectedKills
      << " levels_paid=" << levelsPaid << " backups_restored=" << restoredBackups
      << " failures=" << failures.size();
    return s.str();
}

// Empties workDir, runs the workers and returns once they have all finished. The threads use this
// function's locals by reference, so the joins must come before the return.
CampaignResult RunCampaign(const CampaignOptions& o) {
    CampaignResult result;
    fs::remove_all(o.workDir);
    fs::create_directories(o.workDir);
    std::mutex resultMutex;
    std::atomic<long> kills{0};
    const auto start = Clock::now();
    auto timeUp = [&] {
        return o.seconds > 0 && std::chrono::duration<double>(Clock::now() - start).count() >= o.seconds;
    };

    auto work = [&](int id) {
        Worker w;
        w.id = id;
        w.dir = o.workDir + "/worker" + std::to_string(id);
        w.data = w.dir + "/data";
        w.out = w.dir + "/out.txt";
        // Gives workers different random sequences that repeat for the same seed: with seed 1,
        // worker 0 gets 7919 and worker 1 gets 7920.
        w.rng.seed(o.seed * 7919u + static_cast<uint32_t>(id));
        fs::create_directories(w.dir);
        std::uniform_real_distribution<double> unit(0.0, 1.0);
        while (!timeUp()) {
            // A run is claimed before it starts, so the workers together never start more than
            // o.kills runs.
            if (kills.fetch_add(1) >= o.kills) break;
            const bool injected = unit(w.rng) < o.injectedShare;
            std::string killAt, how;
            if (injected) {
                const char* step = kSteps[w.rng() % 5];
                // Yields a step and a count from 1 to 40, such as "rename:7".
                killAt = std::string(step) + ":" + std::to_string(1 + w.rng() % 40);
                how = "worker " + std::to_string(id) + " killed after " + killAt;
            }
            std::string error;
            const pid_t pid = Spawn(o, w, killAt, error);
            if (pid < 0) {
                std::lock_guard<std::mutex> lock(resultMutex);
                result.failures.push_back(error);
                return;
            }
            int status = 0;
            bool ended;
            if (injected) {
                // It kills itself at the step; a run that never gets there is killed late.
                ended = WaitFor(pid, 30.0, status);
            } else {
                const double delay = unit(w.rng) * o.maxDelaySeconds;
                char at[32];
                std::snprintf(at, sizeof at, "%.3f", delay);
                how = "worker " + std::to_string(id) + " killed at " + at + " s";
                ended = WaitFor(pid, delay, status);
            }
            // A process that outlived its wait is killed and then reaped with a blocking waitpid,
            // so it can no longer write when the folder is read. One that ended by SIGKILL is the
            // expected injected kill.
            if (!ended) {
                ::kill(pid, SIGKILL);
                ::waitpid(pid, &status, 0);
            } else if (!(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL)) {
                // The program ended by itself: a crash, or a run that gave up.
                std::lock_guard<std::mutex> lock(resultMutex);
                // This is recorded as a failure, yet the folder is still read and judged below.
                result.failures.push_back(how + ": the program ended on its own (" + DescribeStatus(status) +
                                          ") before the kill");
            }
            // Read before the next Spawn empties the output file.
            const long paid = PaidLevels(w.out);
            const Check check = ReadSave(w);
            std::vector<std::string> failures;
            Judge(w.last, check, paid, how, failures);
            if (o.verbose)
                std::printf("%s: paid %ld, %s%s\n", how.c_str(), paid, Describe(check.values).c_str(),
                            check.restored ? " (backup restored)" : "");
            // The values just read become the baseline for this worker's next run.
            w.last = check.values;
            std::lock_guard<std::mutex> lock(resultMutex);
            ++result.kills;
            ++(injected ? result.injectedKills : result.randomKills);
            result.levelsPaid += paid;
            result.restoredBackups += check.restored ? 1 : 0;
            // Moving the strings out leaves the vector's size as it was, so the empty() test below
            // still tells whether Judge found anything.
            for (auto& f : failures) result.failures.push_back(std::move(f));
            // A broken folder stops this worker: later checks would only repeat the failure.
            if (!failures.empty()) return;
        }
    };
    std::vector<std::thread> threads;
    // Zero or a negative worker count still gives one worker.
    for (int i = 0; i < std::max(1, o.workers); ++i) threads.emplace_back(work, i);
    for (auto& t : threads) t.join();
    return result;
}

}  // namespace cirrus::crashtest
