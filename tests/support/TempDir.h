#pragma once
// A fresh folder under $TMPDIR (or /tmp) for one test, removed with everything in it when
// the object goes away.
#include <string>

namespace cirrus::test {

class TempDir {
public:
    TempDir();
    ~TempDir();
    TempDir(const TempDir&) = delete;
    TempDir& operator=(const TempDir&) = delete;

    const std::string& path() const { return _path; }
    // path() + "/" + relative.
    std::string File(const std::string& relative) const;
    // Writes text to File(relative), creating its folders.
    void Write(const std::string& relative, const std::string& text) const;
    std::string Read(const std::string& relative) const;

private:
    std::string _path;
};

}  // namespace cirrus::test
