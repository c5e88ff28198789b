/*
 * Reads a file whole into a string, or opens one for appending, on POSIX descriptors. Both routes
 * open without blocking and then check the type with fstat on the open descriptor, so the file
 * that was judged is the file that is used even if the path is replaced meanwhile. Failure shows
 * in the return value, and the message is written only when error is non-null.
 */
#include "engine/core/RegularFile.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdint>
#include <cstring>

namespace engine {

namespace {

// Reads errno, so it has to run before close or another call can overwrite the failed call's
// value.
std::string Reason(const std::string& what, const std::string& path) {
    return what + " " + path + ": " + std::strerror(errno);
}

}  // namespace

bool RegularFile::Read(const std::string& path, std::string& out, std::string* error, std::size_t maxBytes) {
    // Non-blocking open: a FIFO in the file's place must not hang the caller.
    int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK | O_NOCTTY);
    if (fd < 0) {
        if (error) *error = Reason("cannot open", path);
        return false;
    }
    struct stat st {};
    if (::fstat(fd, &st) != 0) {
        if (error) *error = Reason("cannot inspect", path);
        ::close(fd);
        return false;
    }
    if (!S_ISREG(st.st_mode)) {
        if (error) *error = path + " is not a regular file";
        ::close(fd);
        return false;
    }
    // Refuses an oversized file before reading any of it; a size equal to maxBytes passes.
    if (static_cast<std::uint64_t>(st.st_size) > maxBytes) {
        if (error) *error = path + " is larger than " + std::to_string(maxBytes) + " bytes";
        ::close(fd);
        return false;
    }
    // Until this point a failure leaves out as the caller passed it.
    out.clear();
    char buffer[16384];
    for (;;) {
        ssize_t n = ::read(fd, buffer, sizeof buffer);
        if (n < 0) {
            if (errno == EINTR || errno == EAGAIN) continue;
            if (error) *error = Reason("cannot read", path);
            ::close(fd);
            return false;
        }
        if (n == 0) break;
        // The file may grow while it is read.
        if (out.size() + static_cast<size_t>(n) > maxBytes) {
            if (error) *error = path + " is larger than " + std::to_string(maxBytes) + " bytes";
            ::close(fd);
            out.clear();
            return false;
        }
        out.append(buffer, static_cast<size_t>(n));
    }
    ::close(fd);
    return true;
}

std::FILE* RegularFile::OpenForAppend(const std::string& path, std::string* error) {
    if (!AbsentOrRegular(path)) {
        if (error) *error = path + " is not a regular file";
        return nullptr;
    }
    int fd = ::open(path.c_str(), O_WRONLY | O_APPEND | O_CREAT | O_CLOEXEC | O_NONBLOCK | O_NOCTTY, 0644);
    if (fd < 0) {
        if (error) *error = Reason("cannot open", path);
        return nullptr;
    }
    struct stat st {};
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
        if (error) *error = path + " is not a regular file";
        ::close(fd);
        return nullptr;
    }
    // On success the stream takes over fd, and the caller's fclose closes both. On failure fd
    // still belongs to this function, which closes it and returns null.
    std::FILE* file = ::fdopen(fd, "a");
    if (!file) {
        if (error) *error = Reason("cannot open", path);
        ::close(fd);
    }
    return file;
}

bool RegularFile::AbsentOrRegular(const std::string& path) {
    struct stat st {};
    // stat follows symlinks, so a dangling link counts as absent. Failures other than ENOENT, such
    // as a denied folder, give false.
    if (::stat(path.c_str(), &st) != 0) return errno == ENOENT;
    return S_ISREG(st.st_mode);
}

}  // namespace engine
