#pragma once
// Linked shader programs kept between runs, so a start links from a stored binary instead of
// compiling every shader again: one file per program in a folder of the player's data
// (<folder>/<name>-<key>.bin), the key a hash of the driver's strings and of the program's
// source, so a new driver or a changed shader never meets an old binary. A file the driver
// refuses or that does not read back whole (stale, cut short, damaged) is removed and the
// program is built from source again and stored anew; nothing of that reaches the screen.
// Drivers that offer no binary formats simply compile every time.
#include <epoxy/gl.h>

#include <string>

namespace engine {

class GLProgramCache {
public:
    // folder empty: nothing is kept. Needs the GL context current.
    explicit GLProgramCache(std::string folder);

    // A linked program for the two sources: from the stored binary when the driver takes
    // it, else compiled, linked and stored. 0 with the GL log in error when the sources
    // do not compile or link.
    GLuint Link(const std::string& name, const std::string& vertexSource, const std::string& fragmentSource,
                std::string* error);

    // The file a program's binary is kept in ("" when nothing is kept).
    std::string PathFor(const std::string& name, const std::string& vertexSource,
                        const std::string& fragmentSource) const;
    bool enabled() const { return !_folder.empty() && _supported; }

    struct Counts {
        int loaded = 0;    // linked from a stored binary
        int compiled = 0;  // built from source
        int refused = 0;   // stored binaries dropped as stale or damaged
    };
    const Counts& counts() const { return _counts; }

private:
    GLuint Load(const std::string& path);
    void Store(GLuint program, const std::string& path);

    std::string _folder;
    std::string _driver;  // vendor, renderer and version: part of every key
    bool _supported = false;
    Counts _counts;
};

}  // namespace engine
