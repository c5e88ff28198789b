#pragma once
// Crash-safe replacement of a small file that keeps the previous version as a backup.
//
// Replace() writes "<path>.tmp", fsyncs it, moves the current file to the backup path,
// renames the temporary over the file and fsyncs the directory. At every instant a killed
// process leaves either the new file, or the old file, or (between the two renames) only
// the backup holding the old contents: a reader that falls back to the backup never sees
// a torn or lost write.
#include <string>

namespace engine {

class AtomicFile {
public:
    // Writes contents to path; the version it replaces becomes backupPath (when
    // keepBackup is true and path exists). On failure returns false with a reason in
    // *error and leaves path as it was.
    static bool Replace(const std::string& path, const std::string& contents, const std::string& backupPath,
                        bool keepBackup, std::string* error);
    // Whole-file read. False with a reason when it cannot be opened or read.
    static bool Read(const std::string& path, std::string& out, std::string* error);
    static bool Exists(const std::string& path);
    // Creates dir and its parents (mode 0700 for new folders).
    static bool MakeDirectories(const std::string& dir, std::string* error);
};

}  // namespace engine
