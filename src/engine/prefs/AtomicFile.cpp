/*
 * Does file replacement, folder creation and existence checks with plain POSIX calls; reading is
 * passed on to RegularFile. Each write, fsync and rename that succeeds during a replacement is
 * reported to After, which may kill the process or call a test hook, so crash tests can stop at an
 * exact step. The hook and the kill countdown are process-wide and shared by all replacements,
 * without locking.
 */
#include "engine/prefs/AtomicFile.h"

#include <fcntl.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdint>
#include <cstdlib>
#include <cstring>

#include "engine/core/RegularFile.h"

namespace engine {

namespace {

// Reads errno, so call it before anything else can change it.
std::string Reason(const std::string& what, const std::string& path) {
    return what + " " + path + ": " + std::strerror(errno);
}

std::string DirectoryOf(const std::string& path) {
    size_t slash = path.find_last_of('/');
    if (slash == std::string::npos) return ".";
    if (slash == 0) return "/";
    return path.substr(0, slash);
}

AtomicFile::StepHook& Hook() {
    static AtomicFile::StepHook hook;
    return hook;
}

// The kill point named by CIRRUS_KILL_AT, counted down over the process's steps.
struct KillPoint {
    bool armed = false, any = false;
    AtomicFile::Step step = AtomicFile::Step::Write;
    long remaining = 0;
};

KillPoint ReadKillPoint() {
    KillPoint k;
    const char* text = std::getenv(AtomicFile::kKillAtVariable);
    if (!text) return k;
    std::string spec(text);
    size_t colon = spec.find(':');
    if (colon == std::string::npos) return k;
    std::string name = spec.substr(0, colon);
    char* end = nullptr;
    long n = std::strtol(spec.c_str() + colon + 1, &end, 10);
    // Text without digits gives n = 0 and is refused here, as are trailing characters: "write:3x"
    // arms nothing.
    if (n < 1 || *end != '\0') return k;
    if (name == "write")
        k.step = AtomicFile::Step::Write;
    else if (name == "fsync")
        k.step = AtomicFile::Step::Fsync;
    else if (name == "rename")
        k.step = AtomicFile::Step::Rename;
    else if (name == "syncdir")
        k.step = AtomicFile::Step::SyncFolder;
    else if (name == "any")
        k.any = true;
    else
        return k;
    k.armed = true;
    k.remaining = n;
    return k;
}

void After(AtomicFile::Step step, const std::string& path) {
    static KillPoint kill = ReadKillPoint();
    // Only matching steps count down: with "rename:2" and a backup being made, the kill comes once
    // the new file is in place. It strikes before the hook is called.
    if (kill.armed && (kill.any || kill.step == step) && --kill.remaining == 0) ::raise(SIGKILL);
    if (Hook()) Hook()(step, path);
}

// write() may take fewer bytes than asked, so the loop goes on from where it stopped: 10 bytes
// with 4 taken leaves 6. Empty data succeeds without a Write step.
bool WriteAll(int fd, const std::string& data, const std::string& path) {
    const char* p = data.data();
    size_t left = data.size();
    while (left > 0) {
        ssize_t n = ::write(fd, p, left);
        if (n < 0) {
            if (errno == EINTR) continue;
            return false;
        }
        p += n;
        left -= static_cast<size_t>(n);
        After(AtomicFile::Step::Write, path);
    }
    return true;
}

// The renames are changes to the folder, so they need its own fsync to survive a power loss.
bool SyncDirectory(const std::string& dir) {
    int fd = ::open(dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) return false;
    bool ok = ::fsync(fd) == 0 || errno == EINVAL;  // some filesystems cannot sync folders
    ::close(fd);
    After(AtomicFile::Step::SyncFolder, dir);
    return ok;
}

}  // namespace

void AtomicFile::SetStepHook(StepHook hook) { Hook() = std::move(hook); }

bool AtomicFile::Replace(const std::string& path, const std::string& contents, const std::string& backupPath,
                         bool keepBackup, std::string* error) {
    std::string tmp = path + ".tmp";
    // O_TRUNC clears a temporary left by an earlier killed run. It is kept beside path because
    // rename() cannot cross filesystems.
    int fd = ::open(tmp.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
    if (fd < 0) {
        if (error) *error = Reason("cannot create", tmp);
        return false;
    }
    // The data must be on disk before any rename, or a power loss could leave the final name on
    // incomplete contents.
    if (!WriteAll(fd, contents, path) || ::fsync(fd) != 0) {
        if (error) *error = Reason("cannot write", tmp);
        ::close(fd);
        ::unlink(tmp.c_str());
        return false;
    }
    After(Step::Fsync, path);
    ::close(fd);
    // With no current file there is nothing to move, and an existing backup stays untouched.
    if (keepBackup && Exists(path)) {
        if (::rename(path.c_str(), backupPath.c_str()) != 0) {
            if (error) *error = Reason("cannot keep backup", backupPath);
            ::unlink(tmp.c_str());
            return false;
        }
        After(Step::Rename, path);
    }
    if (::rename(tmp.c_str(), path.c_str()) != 0) {
        if (error) *error = Reason("cannot rename over", path);
        ::unlink(tmp.c_str());
        return false;
    }
    After(Step::Rename, path);
    if (!SyncDirectory(DirectoryOf(path))) {
        // The new file is in place; only durability across power loss is in doubt.
        if (error) *error = Reason("cannot sync folder of", path);
        return false;
    }
    return true;
}

bool AtomicFile::Read(const std::string& path, std::string& out, std::string* error, std::size_t maxBytes) {
    return RegularFile::Read(path, out, error, maxBytes);
}

bool AtomicFile::Exists(const std::string& path) {
    struct stat st {};
    return ::stat(path.c_str(), &st) == 0;
}

bool AtomicFile::MakeDirectories(const std::string& dir, std::string* error) {
    if (dir.empty()) return true;
    std::string partial;
    size_t pos = 0;
    while (pos != std::string::npos) {
        // Starting at pos + 1 skips a leading slash: "/a/b" is tried as "/a", then as "/a/b" once
        // find() gives npos.
        pos = dir.find('/', pos + 1);
        partial = dir.substr(0, pos);
        if (partial.empty() || Exists(partial)) continue;
        if (::mkdir(partial.c_str(), 0700) != 0 && errno != EEXIST) {
            if (error) *error = Reason("cannot create folder", partial);
            return false;
        }
    }
    return true;
}

}  // namespace engine
