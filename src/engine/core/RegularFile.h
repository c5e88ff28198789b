#pragma once
// Reading a whole file that content or the data folder names. Such a path may point at
// anything: a FIFO (which would block the reader forever), a device such as /dev/zero
// (which never ends), a folder, or a file far larger than any asset. Only regular files
// (symlinks to one are followed) of at most maxBytes are read.
#include <cstddef>
#include <cstdio>
#include <string>

namespace engine {

class RegularFile {
public:
    // Largest asset file the game reads: its biggest pictures are a few megabytes.
    static constexpr std::size_t kMaxAssetBytes = 64u << 20;

    // Whole-file read. False with a reason naming path when it cannot be opened or read,
    // is not a regular file (never blocks on a FIFO) or holds more than maxBytes.
    static bool Read(const std::string& path, std::string& out, std::string* error, std::size_t maxBytes);

    // Opens path for appending (created when absent) as a stdio stream, or null with a
    // reason when it is not a regular file: a FIFO there must not block the program.
    static std::FILE* OpenForAppend(const std::string& path, std::string* error);
    // True when path is absent or a regular file (what a writer may create or replace).
    static bool AbsentOrRegular(const std::string& path);
};

}  // namespace engine
