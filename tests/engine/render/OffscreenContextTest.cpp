// The offscreen GL path that screenshots and render tests stand on: SDL's offscreen video
// driver with Mesa EGL gives a GL ES 3.0 context without any display.
#include <epoxy/gl.h>
#include <gtest/gtest.h>

#include <array>
#include <string>

#include "engine/platform/Window.h"

using namespace engine;

namespace {

// Returns the shader even when compiling failed, since an ASSERT cannot be used in a function that
// returns a value. The link check in the test then stops the run.
GLuint Compile(GLenum type, const std::string& source) {
    GLuint s = glCreateShader(type);
    const char* text = source.c_str();
    glShaderSource(s, 1, &text, nullptr);
    glCompileShader(s);
    GLint ok = 0;
    glGetShaderiv(s, GL_COMPILE_STATUS, &ok);
    EXPECT_EQ(ok, GL_TRUE) << source;
    return s;
}

// Reads one pixel of the current framebuffer, counted from the lower left corner. It needs a
// current GL context.
std::array<unsigned char, 4> PixelAt(int x, int y) {
    std::array<unsigned char, 4> px{};
    glReadPixels(x, y, 1, 1, GL_RGBA, GL_UNSIGNED_BYTE, px.data());
    return px;
}

}  // namespace

TEST(OffscreenContext, ClearsAndDrawsATriangleWithoutADisplay) {
    std::string error;
    auto window = Window::Create({.width = 64, .height = 48, .offscreen = true}, &error);
    if (!window) GTEST_SKIP() << "no offscreen GL context on this machine: " << error;
    EXPECT_EQ(window->width(), 64);
    EXPECT_EQ(window->height(), 48);
    EXPECT_NE(window->glVersion().find(window->isGLES() ? "OpenGL ES" : "3."), std::string::npos)
        << window->glVersion();

    glViewport(0, 0, 64, 48);
    glClearColor(0.2f, 0.4f, 0.8f, 1.0f);
    glClear(GL_COLOR_BUFFER_BIT);
    auto sky = PixelAt(5, 5);
    // The clear colour times 255: 0.2 gives 51, 0.4 gives 102 and 0.8 gives 204, with 1 to spare
    // for rounding.
    EXPECT_NEAR(sky[0], 51, 1);
    EXPECT_NEAR(sky[1], 102, 1);
    EXPECT_NEAR(sky[2], 204, 1);

    // A triangle over the right half only: the shader path works and the pixel origin is
    // at the lower left.
    std::string header = window->shaderHeader();
    // The corners come from gl_VertexID, so no vertex buffer is needed. On the 64×48 target they
    // land at (32, 0), (64, 0) and (64, 48).
    GLuint vs = Compile(GL_VERTEX_SHADER,
                        header +
                            "const vec2 p[3] = vec2[3](vec2(0.0, -1.0), vec2(1.0, -1.0), vec2(1.0, 1.0));\n"
                            "void main() { gl_Position = vec4(p[gl_VertexID], 0.0, 1.0); }\n");
    GLuint fs = Compile(GL_FRAGMENT_SHADER,
                        header + "out vec4 color;\nvoid main() { color = vec4(1.0, 0.5, 0.0, 1.0); }\n");
    GLuint program = glCreateProgram();
    glAttachShader(program, vs);
    glAttachShader(program, fs);
    glLinkProgram(program);
    GLint linked = 0;
    glGetProgramiv(program, GL_LINK_STATUS, &linked);
    ASSERT_EQ(linked, GL_TRUE);
    // The vertex array holds no attributes but must still be bound: a desktop core profile refuses
    // to draw without one.
    GLuint vao = 0;
    glGenVertexArrays(1, &vao);
    glBindVertexArray(vao);
    glUseProgram(program);
    glDrawArrays(GL_TRIANGLES, 0, 3);

    // At x = 60 the slanted edge is about 42 pixels up, so y = 2 is inside the triangle. With the
    // origin at the top this would read row 45, above the edge, and find the clear colour.
    auto lowerRight = PixelAt(60, 2);
    EXPECT_EQ(lowerRight[0], 255);
    EXPECT_NEAR(lowerRight[1], 128, 1);
    EXPECT_EQ(lowerRight[2], 0);
    auto upperLeft = PixelAt(3, 45);
    EXPECT_NEAR(upperLeft[2], 204, 1) << "the left half keeps the clear colour";
    EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));

    glDeleteVertexArrays(1, &vao);
    glDeleteProgram(program);
    glDeleteShader(vs);
    glDeleteShader(fs);
}
