// A child process saves preferences in a loop and is killed with SIGKILL at random
// moments; after every kill the file must load and hold at least the last value the child
// reported as saved, as one consistent snapshot.
//
// The child is this same test program, re-executed with CIRRUS_PREFS_CRASH_CHILD set: a
// static initialiser below turns it into the saving loop before any test runs.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <random>
#include <string>
#include <thread>

#include "engine/core/Log.h"
#include "engine/prefs/PreferenceStore.h"
#include "support/LogCapture.h"
#include "support/TempDir.h"

using namespace engine;

namespace {

constexpr const char* kChildDirVar = "CIRRUS_PREFS_CRASH_CHILD";
constexpr const char* kChildFdVar = "CIRRUS_PREFS_CRASH_FD";
constexpr int kFillerKeys = 40;

// Every key is derived from COUNT, so a torn or mixed file shows up as a mismatch.
void Fill(PreferenceStore& store, int n) {
    store.SetInt("COUNT", n);
    store.SetString("COUNT_TEXT", std::to_string(n));
    store.SetFloat("COUNT_FLOAT", static_cast<float>(n));
    for (int i = 0; i < kFillerKeys; ++i) store.SetInt("LB_STATUS_" + std::to_string(i), n + i);
}

[[noreturn]] void RunChild(const char* dir, int fd) {
    Log::SetStderr(false);
    PreferenceStore store(dir);
    int n = store.GetInt("COUNT");
    for (;;) {
        Fill(store, ++n);
        if (!store.Save()) _exit(2);
        // Reported only after Save returned: the parent may rely on it being on disk.
        if (write(fd, &n, sizeof n) != sizeof n) _exit(3);
    }
}

const bool kIsChild = [] {
    const char* dir = std::getenv(kChildDirVar);
    const char* fd = std::getenv(kChildFdVar);
    if (dir && fd) RunChild(dir, std::atoi(fd));
    return false;
}();

struct Child {
    pid_t pid = -1;
    int readFd = -1;
};

Child Spawn(const std::string& dir) {
    int fds[2];
    if (pipe(fds) != 0) return {};
    // Everything the child needs is built before fork: only exec runs in between.
    std::string dirVar = std::string(kChildDirVar) + "=" + dir;
    std::string fdVar = std::string(kChildFdVar) + "=" + std::to_string(fds[1]);
    char* argv[] = {const_cast<char*>("prefs-crash-child"), nullptr};
    char* envp[] = {dirVar.data(), fdVar.data(), nullptr};
    pid_t pid = fork();
    if (pid == 0) {
        close(fds[0]);
        execve("/proc/self/exe", argv, envp);
        _exit(127);
    }
    close(fds[1]);
    return {pid, fds[0]};
}

// Reads whole ints until EOF; returns how many arrived and keeps the last.
int DrainLast(int fd, int& last) {
    int count = 0, value = 0;
    while (read(fd, &value, sizeof value) == sizeof value) {
        last = value;
        ++count;
    }
    return count;
}

}  // namespace

TEST(PreferenceCrashSafety, KilledWhileSavingNeverLosesAReportedValue) {
    ASSERT_FALSE(kIsChild);
    cirrus::test::TempDir tmp;
    std::mt19937 rng(20261223);
    std::uniform_int_distribution<int> delayMicros(0, 8000);
    constexpr int kKills = 60;
    int lastLoaded = 0, restoredFromBackup = 0;
    for (int kill = 0; kill < kKills; ++kill) {
        SCOPED_TRACE("kill " + std::to_string(kill));
        Child child = Spawn(tmp.path());
        ASSERT_GT(child.pid, 0);
        // Let the child report one save, so every kill lands inside the saving loop.
        int reported = 0;
        ASSERT_EQ(read(child.readFd, &reported, sizeof reported), static_cast<ssize_t>(sizeof reported))
            << "child did not start saving";
        std::this_thread::sleep_for(std::chrono::microseconds(delayMicros(rng)));
        ::kill(child.pid, SIGKILL);
        int status = 0;
        waitpid(child.pid, &status, 0);
        DrainLast(child.readFd, reported);
        close(child.readFd);
        ASSERT_TRUE(WIFSIGNALED(status)) << "child exited by itself with " << WEXITSTATUS(status);

        cirrus::test::LogCapture log;
        PreferenceStore store(tmp.path());
        EXPECT_TRUE(log.errors().empty()) << log.errors().front();
        ASSERT_TRUE(store.source() == PreferenceStore::Source::MainFile ||
                    store.source() == PreferenceStore::Source::Backup);
        if (store.source() == PreferenceStore::Source::Backup) ++restoredFromBackup;
        int n = store.GetInt("COUNT", -1);
        EXPECT_GE(n, reported);
        EXPECT_GE(n, lastLoaded);
        EXPECT_EQ(store.GetString("COUNT_TEXT"), std::to_string(n));
        EXPECT_EQ(store.GetFloat("COUNT_FLOAT"), static_cast<float>(n));
        for (int i = 0; i < kFillerKeys; ++i)
            ASSERT_EQ(store.GetInt("LB_STATUS_" + std::to_string(i)), n + i) << "mixed snapshot";
        lastLoaded = n;
        // Writes the restored main file the way the game would on its next flush.
        ASSERT_TRUE(store.Save());
    }
    RecordProperty("restored_from_backup", restoredFromBackup);
    RecordProperty("final_count", lastLoaded);
}
