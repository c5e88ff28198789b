#pragma once
// One linked GL shader program with what the backend needs to feed it: the locations of
// the engine's uniforms ("cirrus_*") and the list of material uniforms (names starting
// with '_': floats, vec4s and 2D samplers, each sampler on its own texture unit).
#include <epoxy/gl.h>

#include <memory>
#include <string>
#include <vector>

namespace engine {

class GLProgramCache;

class GLProgram {
public:
    // Texture unit of the sun's shadow map; material samplers use units 0 .. 6.
    static constexpr int kShadowUnit = 7;

    struct MaterialUniform {
        std::string name;
        GLenum type;  // GL_FLOAT, GL_FLOAT_VEC4 or GL_SAMPLER_2D
        GLint location;
        int unit;  // samplers only
    };

    // Compiles and links (or links from cache's stored binary); on failure returns null with
    // the GL log in error.
    static std::unique_ptr<GLProgram> Build(const std::string& name, const std::string& vertexSource,
                                            const std::string& fragmentSource, std::string* error,
                                            GLProgramCache* cache = nullptr);
    // The linked program object of two sources, or 0 with the log in error. retrievable asks
    // the driver to keep the program's binary for glGetProgramBinary.
    static GLuint LinkSources(const std::string& vertexSource, const std::string& fragmentSource,
                              bool retrievable, std::string* error);
    ~GLProgram();

    std::string name;
    GLuint id = 0;
    std::vector<MaterialUniform> materialUniforms;
    GLint model = -1, viewProj = -1, normalMatrix = -1, invViewProj = -1, cameraPos = -1;
    GLint sunDir = -1, sunColor = -1, ambient = -1, fog = -1, fogColor = -1;
    GLint shadowMatrix = -1, shadowParams = -1, shadowMap = -1, time = -1;
    // Serial of the frame uniforms last uploaded to this program.
    uint64_t frameSerial = 0;
};

}  // namespace engine
