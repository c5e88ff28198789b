#pragma once
// Crash-safe replacement of a small file that keeps the previous version as a backup.
//
// Replace() writes "<path>.tmp", fsyncs it, moves the current file to the backup path,
// renames the temporary over the file and fsyncs the directory. At every instant a killed
// process leaves either the new file, or the old file, or (between the two renames) only
// the backup holding the old contents: a reader that falls back to the backup never sees
// a torn or lost write.
#include <cstddef>
#include <functional>
#include <string>

namespace engine {

class AtomicFile {
public:
    // The steps of Replace() after which a crash can strike, for crash tests.
    enum class Step { Write, Fsync, Rename, SyncFolder };
    // Called after each step of every Replace() (one Write per write() call), with the
    // file being replaced. Tests use it to look at the folder as a kill would leave it.
    using StepHook = std::function<void(Step, const std::string& path)>;
    static void SetStepHook(StepHook hook);
    // Fault injection for crash runs of the real program: CIRRUS_KILL_AT=STEP:N (STEP one
    // of write, fsync, rename, syncdir or any) kills the process with SIGKILL right after
    // the N-th such step of this process. Read once, at the first Replace().
    static constexpr const char* kKillAtVariable = "CIRRUS_KILL_AT";

    // Writes contents to path; the version it replaces becomes backupPath (when
    // keepBackup is true and path exists). On failure returns false with a reason in
    // *error and leaves path as it was.
    static bool Replace(const std::string& path, const std::string& contents, const std::string& backupPath,
                        bool keepBackup, std::string* error);
    // Largest file Read() accepts by default; a preference file is a few kilobytes.
    static constexpr std::size_t kMaxReadBytes = 16u << 20;
    // Whole-file read of a regular file (symlinks to one are followed) of at most maxBytes.
    // False with a reason when it cannot be opened or read, is a FIFO, device, socket or
    // folder (never blocks on one), or is larger than maxBytes.
    static bool Read(const std::string& path, std::string& out, std::string* error,
                     std::size_t maxBytes = kMaxReadBytes);
    static bool Exists(const std::string& path);
    // Creates dir and its parents (mode 0700 for new folders).
    static bool MakeDirectories(const std::string& dir, std::string* error);
};

}  // namespace engine
