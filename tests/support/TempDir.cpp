/*
 * Creates a uniquely named folder, resolves relative names against it and deletes the tree on
 * destruction.
 */
#include "support/TempDir.h"

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <stdexcept>

namespace cirrus::test {

TempDir::TempDir() {
    const char* base = std::getenv("TMPDIR");
    // An empty TMPDIR counts as unset. mkdtemp overwrites the X characters in place, so this
    // string must be writable and afterwards holds the real folder name.
    std::string pattern = std::string(base && *base ? base : "/tmp") + "/cirrus-test-XXXXXX";
    if (!mkdtemp(pattern.data())) throw std::runtime_error("mkdtemp failed for " + pattern);
    _path = pattern;
}

TempDir::~TempDir() {
    // With an error code, a failed removal is ignored instead of throwing from the destructor.
    std::error_code ec;
    std::filesystem::remove_all(_path, ec);
}

std::string TempDir::File(const std::string& relative) const { return _path + "/" + relative; }

void TempDir::Write(const std::string& relative, const std::string& text) const {
    std::filesystem::path p = File(relative);
    std::filesystem::create_directories(p.parent_path());
    std::ofstream(p, std::ios::binary) << text;
}

std::string TempDir::Read(const std::string& relative) const {
    std::ifstream in(File(relative), std::ios::binary);
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}

}  // namespace cirrus::test
