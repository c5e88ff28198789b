/*
 * Turns vertex and fragment source into a linked GL program and records where its uniforms live,
 * so that draw code need not look them up by name. Build gets a program id from the cache or
 * directly from LinkSources, wraps it in a GLProgram that owns it, then queries the engine
 * uniforms and the material ones. Failures come back as a zero id or null pointer, with the log in
 * the optional error string. Everything here needs a current GL context.
 */
#include "engine/render/GLProgram.h"

#include "engine/render/GLProgramCache.h"

namespace engine {

namespace {

GLuint CompileStage(GLenum stage, const std::string& source, std::string* error) {
    GLuint shader = glCreateShader(stage);
    const char* text = source.c_str();
    glShaderSource(shader, 1, &text, nullptr);
    glCompileShader(shader);
    GLint ok = 0;
    glGetShaderiv(shader, GL_COMPILE_STATUS, &ok);
    if (ok) return shader;
    // The reported length may be 0 when the driver has no log, so the buffer keeps at least one
    // character.
    GLint length = 0;
    glGetShaderiv(shader, GL_INFO_LOG_LENGTH, &length);
    std::string log(static_cast<size_t>(length > 0 ? length : 1), '\0');
    glGetShaderInfoLog(shader, length, nullptr, log.data());
    if (error) *error = std::string(stage == GL_VERTEX_SHADER ? "vertex" : "fragment") + " shader: " + log;
    glDeleteShader(shader);
    return 0;
}

}  // namespace

GLuint GLProgram::LinkSources(const std::string& vertexSource, const std::string& fragmentSource,
                              bool retrievable, std::string* error) {
    GLuint vs = CompileStage(GL_VERTEX_SHADER, vertexSource, error);
    if (!vs) return 0;
    GLuint fs = CompileStage(GL_FRAGMENT_SHADER, fragmentSource, error);
    if (!fs) {
        // The vertex stage has already compiled, so it must be released here or it would leak.
        glDeleteShader(vs);
        return 0;
    }
    GLuint id = glCreateProgram();
    // The hint only takes effect at the next link, so it has to be set before glLinkProgram.
    if (retrievable) glProgramParameteri(id, GL_PROGRAM_BINARY_RETRIEVABLE_HINT, GL_TRUE);
    glAttachShader(id, vs);
    glAttachShader(id, fs);
    glLinkProgram(id);
    // Attached shaders are only flagged for deletion; GL frees them once the program itself is
    // deleted.
    glDeleteShader(vs);
    glDeleteShader(fs);
    GLint linked = 0;
    glGetProgramiv(id, GL_LINK_STATUS, &linked);
    if (!linked) {
        GLint length = 0;
        glGetProgramiv(id, GL_INFO_LOG_LENGTH, &length);
        std::string log(static_cast<size_t>(length > 0 ? length : 1), '\0');
        glGetProgramInfoLog(id, length, nullptr, log.data());
        if (error) *error = "link: " + log;
        glDeleteProgram(id);
        return 0;
    }
    return id;
}

std::unique_ptr<GLProgram> GLProgram::Build(const std::string& name, const std::string& vertexSource,
                                            const std::string& fragmentSource, std::string* error,
                                            GLProgramCache* cache) {
    const GLuint linked = cache ? cache->Link(name, vertexSource, fragmentSource, error)
                                : LinkSources(vertexSource, fragmentSource, false, error);
    if (!linked) return nullptr;
    auto program = std::make_unique<GLProgram>();
    program->name = name;
    program->id = linked;

    GLuint id = program->id;
    auto loc = [id](const char* n) { return glGetUniformLocation(id, n); };
    // A uniform that the shader lacks or the compiler removed yields -1, which glUniform calls
    // silently ignore.
    program->model = loc("cirrus_Model");
    program->viewProj = loc("cirrus_ViewProj");
    program->normalMatrix = loc("cirrus_NormalMatrix");
    program->invViewProj = loc("cirrus_InvViewProj");
    program->cameraPos = loc("cirrus_CameraPos");
    program->sunDir = loc("cirrus_SunDir");
    program->sunColor = loc("cirrus_SunColor");
    program->ambient = loc("cirrus_Ambient");
    program->fog = loc("cirrus_Fog");
    program->fogColor = loc("cirrus_FogColor");
    program->shadowMatrix = loc("cirrus_ShadowMatrix");
    program->shadowParams = loc("cirrus_Shadow");
    program->shadowMap = loc("cirrus_ShadowMap");
    program->time = loc("cirrus_Time");

    // glUniform1i writes to the program in use, so it is bound first. It stays bound on return,
    // replacing whatever the caller had in use.
    glUseProgram(id);
    if (program->shadowMap >= 0) glUniform1i(program->shadowMap, kShadowUnit);
    GLint count = 0;
    glGetProgramiv(id, GL_ACTIVE_UNIFORMS, &count);
    int unit = 0;
    for (GLint i = 0; i < count; ++i) {
        char buffer[128];
        GLsizei length = 0;
        GLint size = 0;
        GLenum type = 0;
        glGetActiveUniform(id, static_cast<GLuint>(i), sizeof buffer, &length, &size, &type, buffer);
        std::string uniform(buffer, static_cast<size_t>(length));
        // A leading underscore marks a material property; this skips the cirrus_ uniforms and GLSL
        // built-ins.
        if (uniform.empty() || uniform[0] != '_') continue;
        if (type != GL_FLOAT && type != GL_FLOAT_VEC4 && type != GL_SAMPLER_2D) continue;
        MaterialUniform u{uniform, type, glGetUniformLocation(id, uniform.c_str()), -1};
        if (type == GL_SAMPLER_2D) {
            // Material samplers take units from 0 upwards in active-uniform order, so three get 0,
            // 1 and 2. Stopping below kShadowUnit keeps them off the shadow map's unit; samplers
            // beyond that are not recorded.
            if (unit >= kShadowUnit) continue;
            u.unit = unit++;
            glUniform1i(u.location, u.unit);
        }
        program->materialUniforms.push_back(std::move(u));
    }
    return program;
}

GLProgram::~GLProgram() {
    if (id) glDeleteProgram(id);
}

}  // namespace engine
