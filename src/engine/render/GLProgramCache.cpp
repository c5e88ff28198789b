/*
 * Turns a pair of shader sources into a linked program, from disk when possible. The driver
 * strings and both sources are hashed into a file path, and an empty path switches off both
 * reading and writing. Link tries the stored file first, then falls back to GLProgram::LinkSources
 * and writes the new binary out. Loading and storing share one fixed header layout, so a change to
 * either side must be made in both. A failed store costs only the speed of a later start, as the
 * program in hand is still returned.
 */
#include "engine/render/GLProgramCache.h"

#include <cstdint>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <system_error>
#include <vector>

#include "engine/core/Log.h"
#include "engine/render/GLProgram.h"

namespace engine {

namespace {

namespace fs = std::filesystem;

constexpr char kMagic[8] = {'C', 'I', 'R', 'P', 'R', 'O', 'G', '1'};
// Comes to 24 bytes. Load and Store address the fields by the literal offsets 8, 12 and 16, which
// must move with this layout.
constexpr std::size_t kHeader = sizeof kMagic + 4 + 4 + 8;  // magic, format, length, checksum
constexpr std::size_t kMaxBinary = 64u << 20;               // a program is far smaller

// Passing an earlier result as h continues that hash, so several pieces can be hashed in turn
// without joining them in one buffer.
uint64_t Fnv1a(const void* data, std::size_t size, uint64_t h = 1469598103934665603ull) {
    const auto* p = static_cast<const unsigned char*>(data);
    for (std::size_t i = 0; i < size; ++i) h = (h ^ p[i]) * 1099511628211ull;
    return h;
}

// glGetString may return null, from which a std::string must not be built.
std::string GlString(GLenum which) {
    const auto* s = reinterpret_cast<const char*>(glGetString(which));
    return s ? s : "";
}

// glGetError hands out one flag per call, hence the loop. The bound of 16 keeps a driver that
// reports errors without end from hanging the program.
void ClearGlErrors() {
    for (int i = 0; i < 16 && glGetError() != GL_NO_ERROR; ++i) {
    }
}

}  // namespace

GLProgramCache::GLProgramCache(std::string folder) : _folder(std::move(folder)) {
    // epoxy encodes versions as major * 10 + minor, so 41 is GL 4.1 and 30 is GL ES 3.0, the
    // versions that made program binaries core.
    const bool api = epoxy_is_desktop_gl()
                         ? (epoxy_gl_version() >= 41 || epoxy_has_gl_extension("GL_ARB_get_program_binary"))
                         : epoxy_gl_version() >= 30;
    GLint formats = 0;
    // A driver may have the calls and still offer zero formats, which also counts as unsupported.
    if (api) glGetIntegerv(GL_NUM_PROGRAM_BINARY_FORMATS, &formats);
    ClearGlErrors();
    _supported = api && formats > 0;
    _driver = GlString(GL_VENDOR) + "\n" + GlString(GL_RENDERER) + "\n" + GlString(GL_VERSION);
}

std::string GLProgramCache::PathFor(const std::string& name, const std::string& vertexSource,
                                    const std::string& fragmentSource) const {
    if (!enabled()) return {};
    uint64_t h = Fnv1a(_driver.data(), _driver.size());
    h = Fnv1a("\n", 1, h);
    h = Fnv1a(vertexSource.data(), vertexSource.size(), h);
    // Without a separator the pairs "ab" + "c" and "a" + "bc" would share a key.
    h = Fnv1a("", 1, h);  // the boundary between the two sources
    h = Fnv1a(fragmentSource.data(), fragmentSource.size(), h);
    // Sixteen zero-padded hex digits and the terminator. The fixed width matters to Store, which
    // compares file name lengths.
    char key[17];
    std::snprintf(key, sizeof key, "%016llx", static_cast<unsigned long long>(h));
    return _folder + "/" + name + "-" + key + ".bin";
}

GLuint GLProgramCache::Link(const std::string& name, const std::string& vertexSource,
                            const std::string& fragmentSource, std::string* error) {
    const std::string path = PathFor(name, vertexSource, fragmentSource);
    if (!path.empty()) {
        std::error_code ec;
        // A missing file is an ordinary first build and does not count as refused.
        if (fs::is_regular_file(path, ec)) {
            if (GLuint program = Load(path)) {
                ++_counts.loaded;
                return program;
            }
            ++_counts.refused;
            // Removed before the rebuild, so a bad file is not tried again even if storing the new
            // one fails.
            fs::remove(path, ec);
            Log::Info("Shader '" + name + "': the stored program was stale or damaged; building it again");
        }
    }
    GLuint program = GLProgram::LinkSources(vertexSource, fragmentSource, !path.empty(), error);
    if (!program) return 0;
    ++_counts.compiled;
    if (!path.empty()) Store(program, path);
    return program;
}

GLuint GLProgramCache::Load(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::vector<char> file((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    // The size test comes first, so the header copies below stay inside the buffer. A file that
    // could not be opened reads as empty and ends here too.
    if (file.size() < kHeader || file.size() > kHeader + kMaxBinary ||
        std::memcmp(file.data(), kMagic, sizeof kMagic) != 0)
        return 0;
    uint32_t format = 0, length = 0;
    uint64_t checksum = 0;
    std::memcpy(&format, file.data() + 8, 4);
    std::memcpy(&length, file.data() + 12, 4);
    std::memcpy(&checksum, file.data() + 16, 8);
    // The length is checked before it bounds the hash: a 1024-byte file must declare exactly 1000.
    if (length != file.size() - kHeader || Fnv1a(file.data() + kHeader, length) != checksum) return 0;
    // Errors left by earlier calls would otherwise be taken for a refusal of this binary.
    ClearGlErrors();
    GLuint program = glCreateProgram();
    glProgramBinary(program, format, file.data() + kHeader, static_cast<GLsizei>(length));
    GLint linked = 0;
    glGetProgramiv(program, GL_LINK_STATUS, &linked);
    // A driver that changed under the same strings says so here, or with an error.
    if (glGetError() != GL_NO_ERROR || !linked) {
        ClearGlErrors();
        glDeleteProgram(program);
        return 0;
    }
    return program;
}

void GLProgramCache::Store(GLuint program, const std::string& path) {
    GLint length = 0;
    glGetProgramiv(program, GL_PROGRAM_BINARY_LENGTH, &length);
    if (length <= 0 || static_cast<std::size_t>(length) > kMaxBinary) return;
    std::vector<char> file(kHeader + static_cast<std::size_t>(length));
    GLenum format = 0;
    GLsizei written = 0;
    glGetProgramBinary(program, length, &written, &format, file.data() + kHeader);
    if (glGetError() != GL_NO_ERROR || written <= 0) {
        ClearGlErrors();
        return;
    }
    // The driver may write less than it announced. Trimming keeps the file size equal to header
    // plus length, as Load demands.
    file.resize(kHeader + static_cast<std::size_t>(written));
    const uint32_t format32 = format, length32 = static_cast<uint32_t>(written);
    const uint64_t checksum = Fnv1a(file.data() + kHeader, length32);
    std::memcpy(file.data(), kMagic, sizeof kMagic);
    std::memcpy(file.data() + 8, &format32, 4);
    std::memcpy(file.data() + 12, &length32, 4);
    std::memcpy(file.data() + 16, &checksum, 8);
    // Written beside and renamed over, so a killed start never leaves half a file behind.
    std::error_code ec;
    fs::create_directories(_folder, ec);
    const std::string partial = path + ".part";
    {
        // The enclosing block closes the stream before the file is renamed.
        std::ofstream out(partial, std::ios::binary | std::ios::trunc);
        out.write(file.data(), static_cast<std::streamsize>(file.size()));
        if (!out) {
            fs::remove(partial, ec);
            return;
        }
    }
    fs::rename(partial, path, ec);
    if (ec) {
        fs::remove(partial, ec);
        return;
    }
    // The same program's binaries for older sources or drivers are never asked for again.
    const std::string kept = fs::path(path).filename().string();
    // For "Lit-0123456789abcdef.bin" this is "Lit-", dash included.
    const std::string prefix = kept.substr(0, kept.rfind('-') + 1);
    for (const auto& entry : fs::directory_iterator(_folder, ec)) {
        const std::string file = entry.path().filename().string();
        // The equal length spares other programs whose names begin alike: files of "Lit-Fog" also
        // start with "Lit-" but are longer.
        if (file != kept && file.rfind(prefix, 0) == 0 && file.size() == kept.size() &&
            entry.path().extension() == ".bin")
            fs::remove(entry.path(), ec);
    }
}

}  // namespace engine
