// Shader programs kept between runs: a second start links from the stored binary, and a
// store that went stale or was damaged is rebuilt from source without an error and drawn
// exactly as before.
#include <epoxy/gl.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <array>
#include <cstdint>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

#include "engine/platform/Window.h"
#include "engine/render/GLProgramCache.h"
#include "support/LogCapture.h"

using namespace engine;
namespace fs = std::filesystem;

namespace {

// One triangle with its corners picked by vertex number, so no vertex buffer is needed. It reaches
// out to 3 on both axes and so covers the whole -1 to 1 square.
const char* kVertex =
    "const vec2 p[3] = vec2[3](vec2(-1.0, -1.0), vec2(3.0, -1.0), vec2(-1.0, 3.0));\n"
    "void main() { gl_Position = vec4(p[gl_VertexID], 0.0, 1.0); }\n";
// Neither source has a version line; SetUp puts the window's shader header in front of both. The
// green of 0.5 reads back as 128 in the checks.
const char* kFragment = "out vec4 color;\nvoid main() { color = vec4(1.0, 0.5, 0.0, 1.0); }\n";

// Reads the raw bytes of the whole file. A file that cannot be opened gives an empty vector, which
// the callers' size check then catches.
std::vector<char> Read(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// Truncates first, so a shortened or empty version leaves none of the old bytes behind. The stream
// closes at the end of the statement, so the data is written out before the next Link reads it.
void Write(const std::string& path, const std::vector<char>& bytes) {
    std::ofstream(path, std::ios::binary | std::ios::trunc)
        .write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

// The program fills the whole target orange.
std::array<unsigned char, 4> DrawWith(GLuint program) {
    // Cleared to blue, which neither test program draws, so a draw that did nothing cannot pass
    // for a good one.
    glClearColor(0, 0, 1, 1);
    glClear(GL_COLOR_BUFFER_BIT);
    // A core profile context refuses to draw without a vertex array bound, even when the shader
    // reads no attributes.
    GLuint vao = 0;
    glGenVertexArrays(1, &vao);
    glBindVertexArray(vao);
    glUseProgram(program);
    glDrawArrays(GL_TRIANGLES, 0, 3);
    std::array<unsigned char, 4> px{};
    glReadPixels(8, 8, 1, 1, GL_RGBA, GL_UNSIGNED_BYTE, px.data());
    glDeleteVertexArrays(1, &vao);
    return px;
}

// Gives each test a 16 by 16 offscreen window and an empty cache folder of its own.
class GLProgramCacheTest : public ::testing::Test {
protected:
    void SetUp() override {
        std::string error;
        window = Window::Create({.width = 16, .height = 16, .offscreen = true}, &error);
        if (!window) GTEST_SKIP() << "no offscreen GL context on this machine: " << error;
        glViewport(0, 0, 16, 16);
        // The process number in the name keeps test runs going on at the same time out of each
        // other's folder.
        folder =
            (fs::temp_directory_path() / ("cirrus-program-cache-" + std::to_string(::getpid()))).string();
        // Clears what an earlier run may have left, so the first Link really has to compile.
        fs::remove_all(folder);
        vs = std::string(window->shaderHeader()) + kVertex;
        fs_ = std::string(window->shaderHeader()) + kFragment;
    }
    void TearDown() override {
        // The path is still empty when SetUp skipped for want of a GL context, and then there is
        // nothing to remove.
        if (!folder.empty()) fs::remove_all(folder);
    }
    std::unique_ptr<Window> window;
    std::string folder, vs, fs_;
};

}  // namespace

TEST_F(GLProgramCacheTest, ASecondStartLinksFromTheStoredBinary) {
    GLProgramCache first(folder);
    if (!first.enabled()) GTEST_SKIP() << "the driver offers no program binary formats";
    std::string error;
    // The folder is empty, so this compiles from source and stores the result under PathFor's
    // name.
    GLuint built = first.Link("Fill", vs, fs_, &error);
    ASSERT_NE(built, 0u) << error;
    EXPECT_EQ(first.counts().compiled, 1);
    const std::string path = first.PathFor("Fill", vs, fs_);
    EXPECT_TRUE(fs::is_regular_file(path)) << path;
    glDeleteProgram(built);

    // A new cache object on the same folder plays the part of the next start of the program: it
    // shares nothing with the first but the files.
    GLProgramCache second(folder);
    GLuint loaded = second.Link("Fill", vs, fs_, &error);
    ASSERT_NE(loaded, 0u) << error;
    EXPECT_EQ(second.counts().loaded, 1);
    EXPECT_EQ(second.counts().compiled, 0);
    // Drawing with it shows that the loaded binary works, which a nonzero program name alone would
    // not.
    EXPECT_EQ(DrawWith(loaded), (std::array<unsigned char, 4>{255, 128, 0, 255}));
    glDeleteProgram(loaded);

    // A changed shader has a key of its own: it is compiled, never given the old binary.
    const std::string changed = std::string(window->shaderHeader()) +
                                "out vec4 color;\nvoid main() { color = vec4(0.0, 1.0, 0.0, 1.0); }\n";
    EXPECT_NE(second.PathFor("Fill", vs, changed), path);
    GLuint green = second.Link("Fill", vs, changed, &error);
    ASSERT_NE(green, 0u) << error;
    // This was 0 before the changed shader, so the one compile is its own.
    EXPECT_EQ(second.counts().compiled, 1);
    EXPECT_EQ(DrawWith(green), (std::array<unsigned char, 4>{0, 255, 0, 255}));
    glDeleteProgram(green);
}

TEST_F(GLProgramCacheTest, AStaleOrDamagedStoreIsRebuiltWithoutAnError) {
    struct Case {
        const char* what;
        // Edits the stored file's bytes in memory; the test then writes them back before linking
        // again.
        std::function<void(std::vector<char>&)> spoil;
    };
    const Case cases[] = {
        {"a byte of the binary flipped", [](std::vector<char>& b) { b[b.size() / 2] ^= 0x5a; }},
        {"cut short", [](std::vector<char>& b) { b.resize(b.size() / 3); }},
        {"empty", [](std::vector<char>& b) { b.clear(); }},
        {"not ours", [](std::vector<char>& b) { b.assign(64, 'x'); }},
        // Whole and self-consistent, but not a binary this driver takes (another driver's, or
        // one the driver no longer accepts): the checksum is remade over the junk.
        {"stale",
         [](std::vector<char>& b) {
             // Leaves the first 24 bytes alone and replaces everything after them with a fixed
             // pattern.
             for (std::size_t i = 24; i < b.size(); ++i) b[i] = static_cast<char>(i * 7);
             uint64_t h = 1469598103934665603ull;
             for (std::size_t i = 24; i < b.size(); ++i)
                 h = (h ^ static_cast<unsigned char>(b[i])) * 1099511628211ull;
             // The hash goes into bytes 16 to 23, just ahead of the data it covers, so it has to
             // be computed after the junk is in place.
             std::memcpy(b.data() + 16, &h, 8);
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Each case starts from a freshly compiled and stored program, not from the file the case
        // before it left.
        fs::remove_all(folder);
        std::string error;
        {
            GLProgramCache first(folder);
            if (!first.enabled()) GTEST_SKIP() << "the driver offers no program binary formats";
            // Only the stored file is wanted here, so the program is deleted at once.
            glDeleteProgram(first.Link("Fill", vs, fs_, &error));
        }
        GLProgramCache next(folder);
        const std::string path = next.PathFor("Fill", vs, fs_);
        std::vector<char> bytes = Read(path);
        // Makes sure there is data after the 24 byte header. The spoilers index into the bytes
        // without checking, so a missing or tiny file has to stop the test here.
        ASSERT_GT(bytes.size(), 24u);
        c.spoil(bytes);
        Write(path, bytes);

        // Opened after the first compile, so it sees only what is logged from the damaged load
        // onwards.
        cirrus::test::LogCapture log;
        GLuint program = next.Link("Fill", vs, fs_, &error);
        ASSERT_NE(program, 0u) << error;
        // The bad file must be noticed and counted, and then exactly one compile from source takes
        // its place.
        EXPECT_EQ(next.counts().refused, 1);
        EXPECT_EQ(next.counts().compiled, 1);
        EXPECT_TRUE(log.errors().empty()) << log.errors().front();
        // A driver that turns a binary down may raise a GL error. None may be left pending, or the
        // next unrelated glGetError call would pick it up.
        EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));
        EXPECT_EQ(DrawWith(program), (std::array<unsigned char, 4>{255, 128, 0, 255}));
        glDeleteProgram(program);

        // The rebuilt program was stored again: the start after that loads it.
        GLProgramCache after(folder);
        // Loads only if the rebuild replaced the damaged file; otherwise each later start would
        // refuse it and compile again.
        GLuint again = after.Link("Fill", vs, fs_, &error);
        EXPECT_EQ(after.counts().loaded, 1);
        glDeleteProgram(again);
    }
}
