/*
 * Draws the engine's frames with OpenGL, creating GL objects for meshes, textures and shader names
 * on first use and caching them. Mesh and texture entries remember the version they were uploaded
 * from, so a new version brings a new upload. SetFrame stores the camera's values; a material draw
 * then fetches its program, uploads the frame values it lacks, applies the material and issues the
 * call. lastDraw lets repeated draws skip the material step, so code that changes GL state behind
 * it has to clear it. A current GL context is needed throughout, from constructor to destructor.
 */
#include "engine/render/GLGraphicsBackend.h"

#include <algorithm>
#include <cstddef>
#include <fstream>
#include <sstream>

#include "engine/core/HeapCount.h"
#include "engine/core/Log.h"
#include "engine/mesh/Mesh.h"
#include "engine/render/Material.h"
#include "engine/render/MaterialPropertyBlock.h"
#include "engine/render/MipmapChain.h"
#include "engine/render/RenderTexture.h"
#include "engine/render/Texture2D.h"

namespace engine {

namespace {

// Interleaved mesh vertex: position, normal, uv, colour (normalised bytes).
struct MeshVertex {
    float position[3];
    float normal[3];
    float uv[2];
    // Bytes instead of floats keep a vertex at 12 + 12 + 8 + 4 = 36 bytes.
    uint8_t color[4];
};

// The fallback shader reads the position alone, so it needs nothing from the material and still
// shows the mesh in its right place.
const char* kErrorVertex =
    "layout(location = 0) in vec3 a_position;\n"
    "uniform mat4 cirrus_Model;\nuniform mat4 cirrus_ViewProj;\n"
    "void main() { gl_Position = cirrus_ViewProj * cirrus_Model * vec4(a_position, 1.0); }\n";
const char* kErrorFragment = "out vec4 fragColor;\nvoid main() { fragColor = vec4(1.0, 0.0, 1.0, 1.0); }\n";

// Bytes of a picture as uploaded: every mip level down to 1×1 when it has them.
std::int64_t UploadedBytes(int width, int height, int bytesPerPixel, bool mipmaps) {
    std::int64_t total = 0;
    // The shorter side stays at 1 while the longer one shrinks: a 4×2 picture at 4 bytes per pixel
    // counts 32 + 8 + 4 = 44 bytes.
    for (int w = width, h = height;; w = std::max(w / 2, 1), h = std::max(h / 2, 1)) {
        total += std::int64_t(w) * h * bytesPerPixel;
        if (!mipmaps || (w == 1 && h == 1)) return total;
    }
}

// Clamps first, as converting an out-of-range float to a byte is undefined, then rounds to
// nearest: 0.5 gives 128.
uint8_t Byte(float v) { return static_cast<uint8_t>(std::clamp(v, 0.0f, 1.0f) * 255.0f + 0.5f); }

void NormalMatrix(const Matrix4x4& m, float out[9]) {
    // The inverse transpose keeps normals perpendicular to their surface under uneven scaling. The
    // loops write it column by column, as glUniformMatrix3fv expects without transposing.
    Matrix4x4 n = m.inverse().transpose();
    for (int c = 0; c < 3; ++c)
        for (int r = 0; r < 3; ++r) out[c * 3 + r] = n(r, c);
}

// Records into whichever vertex array is bound and takes the bound GL_ARRAY_BUFFER as the source,
// so both must be bound before the call. The location numbers have to match those in the shaders.
void SetVertexLayout() {
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, sizeof(MeshVertex),
                          reinterpret_cast<void*>(offsetof(MeshVertex, position)));
    glEnableVertexAttribArray(1);
    glVertexAttribPointer(1, 3, GL_FLOAT, GL_FALSE, sizeof(MeshVertex),
                          reinterpret_cast<void*>(offsetof(MeshVertex, normal)));
    glEnableVertexAttribArray(2);
    glVertexAttribPointer(2, 2, GL_FLOAT, GL_FALSE, sizeof(MeshVertex),
                          reinterpret_cast<void*>(offsetof(MeshVertex, uv)));
    glEnableVertexAttribArray(3);
    // GL_TRUE turns the bytes 0 .. 255 back into 0 .. 1 for the shader.
    glVertexAttribPointer(3, 4, GL_UNSIGNED_BYTE, GL_TRUE, sizeof(MeshVertex),
                          reinterpret_cast<void*>(offsetof(MeshVertex, color)));
}

}  // namespace

GLGraphicsBackend::GLGraphicsBackend(std::string shaderHeader, std::string directory,
                                     std::string programCacheFolder)
    : header(std::move(shaderHeader)),
      shaderDirectory(std::move(directory)),
      programCache(std::make_unique<GLProgramCache>(std::move(programCacheFolder))) {
    // Stays without attributes; a core profile needs some vertex array bound even for a draw that
    // reads no buffers.
    glGenVertexArrays(1, &skyVao);
    glGenVertexArrays(1, &dynamicVao);
    glGenBuffers(1, &dynamicVbo);
    glGenBuffers(1, &dynamicIbo);
    glBindVertexArray(dynamicVao);
    glBindBuffer(GL_ARRAY_BUFFER, dynamicVbo);
    // The index buffer binding is part of the vertex array's state, so DrawDynamic gets it back
    // with dynamicVao. The GL_ARRAY_BUFFER binding is not, and has to be made again there.
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, dynamicIbo);
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, sizeof(DynamicVertex),
                          reinterpret_cast<void*>(offsetof(DynamicVertex, position)));
    // Dynamic vertices carry no normal. With the array off, all vertices read the constant set on
    // the next line.
    glDisableVertexAttribArray(1);
    glVertexAttrib3f(1, 0.0f, 0.0f, -1.0f);
    glEnableVertexAttribArray(2);
    glVertexAttribPointer(2, 2, GL_FLOAT, GL_FALSE, sizeof(DynamicVertex),
                          reinterpret_cast<void*>(offsetof(DynamicVertex, uv)));
    glEnableVertexAttribArray(3);
    glVertexAttribPointer(3, 4, GL_FLOAT, GL_FALSE, sizeof(DynamicVertex),
                          reinterpret_cast<void*>(offsetof(DynamicVertex, color)));
    glBindVertexArray(0);

    // A 1×1 shadow map until a pass asks for a real one, so the sampler is always complete.
    glGenTextures(1, &shadowTexture);
    glBindTexture(GL_TEXTURE_2D, shadowTexture);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_DEPTH_COMPONENT16, 1, 1, 0, GL_DEPTH_COMPONENT, GL_UNSIGNED_SHORT,
                 nullptr);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    // Comparison mode makes a sample return the result of a depth test against a reference value
    // instead of the stored depth.
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_COMPARE_MODE, GL_COMPARE_REF_TO_TEXTURE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_COMPARE_FUNC, GL_LEQUAL);
    glGenFramebuffers(1, &shadowFbo);
    glBindFramebuffer(GL_FRAMEBUFFER, shadowFbo);
    // The texture stays attached for good: BeginShadowPass gives the same texture object new
    // storage, so it need not attach it again.
    glFramebufferTexture2D(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_TEXTURE_2D, shadowTexture, 0);
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    // Matches the 1×1 texture. Pass sizes are at least 16, so the first shadow pass always
    // allocates a real map.
    shadowSize = 1;
}

GLGraphicsBackend::~GLGraphicsBackend() {
    for (auto& [mesh, e] : meshes) {
        glDeleteVertexArrays(1, &e.vao);
        glDeleteBuffers(1, &e.vbo);
        glDeleteBuffers(1, &e.ibo);
    }
    for (auto& [id, e] : textures) {
        glDeleteTextures(1, &e.texture);
        // Framebuffer and depth buffer exist for render textures only; zero means none was made.
        if (e.fbo) glDeleteFramebuffers(1, &e.fbo);
        if (e.depth) glDeleteRenderbuffers(1, &e.depth);
    }
    programs.clear();
    glDeleteVertexArrays(1, &skyVao);
    glDeleteVertexArrays(1, &dynamicVao);
    glDeleteBuffers(1, &dynamicVbo);
    glDeleteBuffers(1, &dynamicIbo);
    glDeleteTextures(1, &shadowTexture);
    glDeleteFramebuffers(1, &shadowFbo);
}

// Reads a shader file and pastes its includes in place by calling itself. Included names are
// resolved against shaderDirectory, not against the folder of the including file. An empty result
// stands for failure.
std::string GLGraphicsBackend::ReadSource(const std::string& file, int depth, std::string* error) const {
    std::ifstream in(shaderDirectory + "/" + file);
    if (!in) {
        if (error) *error = "cannot open " + shaderDirectory + "/" + file;
        return {};
    }
    std::ostringstream out;
    std::string line;
    while (std::getline(in, line)) {
        // Includes are followed up to four levels below the first file, which also ends a cycle; a
        // deeper include line is passed on as plain text.
        if (line.rfind("#include \"", 0) == 0 && depth < 4) {
            // The opening part is 10 characters long, so the name runs from there to the closing
            // quote: for #include "fog.glsl" the quote is at 18 and 8 characters are taken.
            std::string included = line.substr(10, line.find('"', 10) - 10);
            std::string text = ReadSource(included, depth + 1, error);
            // A failed include fails the whole file, so Program falls back instead of compiling
            // half a shader.
            if (text.empty()) return {};
            out << text << "\n";
        } else {
            out << line << "\n";
        }
    }
    return out.str();
}

GLProgram* GLGraphicsBackend::Program(const std::string& name) {
    auto it = programs.find(name);
    if (it != programs.end()) return it->second.get();
    std::string error;
    std::string vs = ReadSource(name + ".vert", 0, &error);
    // Skipped when the vertex source failed, so the error text still tells of that first failure.
    std::string fs = vs.empty() ? std::string() : ReadSource(name + ".frag", 0, &error);
    std::unique_ptr<GLProgram> program;
    {
        ForeignHeapScope driver;  // the driver compiles and links here
        if (!fs.empty())
            program = GLProgram::Build(name, header + vs, header + fs, &error, programCache.get());
    }
    if (!program) {
        Log::Error("Shader '" + name + "' unusable, drawing it in magenta: " + error);
        ForeignHeapScope driver;
        program = GLProgram::Build(name, header + kErrorVertex, header + kErrorFragment, &error);
    }
    // The fallback is stored under the requested name too, so a broken shader is reported once and
    // not built again on each draw.
    return (programs[name] = std::move(program)).get();
}

void GLGraphicsBackend::BeginFrame() {
    // MeshBuffers stamps entries with this count, and EndFrame measures their age by it.
    ++frameCount;
    lastDraw = {};
}

void GLGraphicsBackend::EndFrame() {
    // Buffers of dead meshes, and of meshes not drawn for a while, are freed; a mesh that
    // comes back is simply uploaded again.
    for (auto it = meshes.begin(); it != meshes.end();) {
        // An entry last used in frame 100 survives frame 220 and goes at the end of frame 221, if
        // no draw touches it before. Textures are not aged here; ReleaseTexture frees them.
        if (it->second.owner.expired() || frameCount - it->second.lastUsedFrame > 120) {
            glDeleteVertexArrays(1, &it->second.vao);
            glDeleteBuffers(1, &it->second.vbo);
            glDeleteBuffers(1, &it->second.ibo);
            it = meshes.erase(it);
        } else {
            ++it;
        }
    }
}

GLGraphicsBackend::TextureEntry* GLGraphicsBackend::RenderTargetEntry(RenderTexture& texture) {
    // Called for its effect: it creates or refreshes the texture and its framebuffer, so the entry
    // looked up next is ready to bind.
    TextureObject(texture);
    return &textures[texture.id()];
}

// Remembers target and size so that EndShadowPass and Blit can return to them. The viewport
// becomes the full target each time, so a smaller one set through SetViewport must be set again
// after those calls.
void GLGraphicsBackend::SetRenderTarget(RenderTexture* renderTarget, int width, int height) {
    target = renderTarget;
    screenWidth = width;
    screenHeight = height;
    if (target) {
        glBindFramebuffer(GL_FRAMEBUFFER, RenderTargetEntry(*target)->fbo);
        glViewport(0, 0, target->width(), target->height());
    } else {
        glBindFramebuffer(GL_FRAMEBUFFER, 0);
        glViewport(0, 0, width, height);
    }
}

void GLGraphicsBackend::SetViewport(int x, int y, int w, int h) { glViewport(x, y, w, h); }

void GLGraphicsBackend::Clear(bool color, bool depth, Color c) {
    GLbitfield bits = 0;
    if (color) {
        glClearColor(c.r, c.g, c.b, c.a);
        // glClear obeys the write masks, so a mask left off would keep the old contents; the depth
        // mask below is often off after a transparent material.
        glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
        bits |= GL_COLOR_BUFFER_BIT;
    }
    if (depth) {
        glDepthMask(GL_TRUE);
        bits |= GL_DEPTH_BUFFER_BIT;
    }
    // A scissor rectangle would limit the clear to its area.
    glDisable(GL_SCISSOR_TEST);
    if (bits) glClear(bits);
    // The depth mask may differ from what the last material set, so the next draw must apply its
    // state again.
    lastDraw = {};
}

void GLGraphicsBackend::SetFrame(const FrameUniforms& f) {
    frame = f;
    // Inverted once here instead of once for each program that wants it.
    invViewProj = f.viewProjection.inverse();
    // A new serial marks the frame values in all programs as outdated without visiting them; each
    // catches up when it is next used.
    ++frameSerial;
    lastDraw = {};
}

void GLGraphicsBackend::UploadFrame(GLProgram& p) {
    // Uniform values belong to a program, so each one tracks which frame it has. The program must
    // be current, because glUniform calls write to the current one.
    if (p.frameSerial == frameSerial) return;
    p.frameSerial = frameSerial;
    // A negative location means that the program has no such active uniform; the checks below skip
    // those.
    if (p.viewProj >= 0) glUniformMatrix4fv(p.viewProj, 1, GL_FALSE, frame.viewProjection.m);
    if (p.invViewProj >= 0) glUniformMatrix4fv(p.invViewProj, 1, GL_FALSE, invViewProj.m);
    if (p.cameraPos >= 0)
        glUniform3f(p.cameraPos, frame.cameraPosition.x, frame.cameraPosition.y, frame.cameraPosition.z);
    if (p.sunDir >= 0)
        glUniform3f(p.sunDir, frame.sunDirection.x, frame.sunDirection.y, frame.sunDirection.z);
    if (p.sunColor >= 0) glUniform3f(p.sunColor, frame.sunColor.r, frame.sunColor.g, frame.sunColor.b);
    if (p.ambient >= 0) glUniform3f(p.ambient, frame.ambient.r, frame.ambient.g, frame.ambient.b);
    // The third component is the on/off switch for fog.
    if (p.fog >= 0) glUniform4f(p.fog, frame.fogStart, frame.fogEnd, frame.fog ? 1.0f : 0.0f, 0.0f);
    if (p.fogColor >= 0) glUniform3f(p.fogColor, frame.fogColor.r, frame.fogColor.g, frame.fogColor.b);
    if (p.shadowMatrix >= 0) glUniformMatrix4fv(p.shadowMatrix, 1, GL_FALSE, frame.shadowMatrix.m);
    // The last component is the width of one shadow texel in texture coordinates, 1/1024 for a map
    // of 1024. It is read at upload time, so the shadow pass has to set its size before the first
    // draw of the frame.
    if (p.shadowParams >= 0)
        glUniform4f(p.shadowParams, frame.shadows ? 1.0f : 0.0f, frame.shadowStrength, 0.0015f,
                    1.0f / static_cast<float>(std::max(shadowSize, 1)));
    if (p.time >= 0) glUniform1f(p.time, frame.time);
}

void GLGraphicsBackend::ApplyRenderState(const Material& m) {
    bool transparent = m.transparent();
    if (transparent) {
        glEnable(GL_BLEND);
        // Additive blending: the colour times its alpha is added to the picture, and the target's
        // own alpha stays as it was.
        if (m.GetFloat("_Blend") > 0.5f)
            glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE, GL_ZERO, GL_ONE);
        else
            glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
    } else {
        glDisable(GL_BLEND);
    }
    glEnable(GL_DEPTH_TEST);
    glDepthFunc(GL_LEQUAL);
    // Unless the material says otherwise, transparent surfaces do not write depth, so they do not
    // hide what is drawn behind them later.
    glDepthMask(m.GetFloat("_ZWrite", transparent ? 0.0f : 1.0f) > 0.5f ? GL_TRUE : GL_FALSE);
    // 0 draws both sides, 1 drops front faces, and other values drop back faces.
    int cull = static_cast<int>(m.GetFloat("_Cull", 2.0f));
    if (cull == 0) {
        glDisable(GL_CULL_FACE);
    } else {
        glEnable(GL_CULL_FACE);
        // Front faces wind clockwise on screen in the game's left-handed world.
        glFrontFace(GL_CW);
        glCullFace(cull == 1 ? GL_FRONT : GL_BACK);
    }
}

void GLGraphicsBackend::UseMaterial(GLProgram& p, const Material& m, const MaterialPropertyBlock* block,
                                    const Texture* mainOverride) {
    glUseProgram(p.id);
    // Has to follow glUseProgram and keeps its own check, so it runs even when the material step
    // below is skipped.
    UploadFrame(p);
    // The version is part of the key, so an edited material is uploaded again although its id is
    // the same.
    DrawKey key{&p, m.id(), m.version(), block, mainOverride};
    // A property block's contents may change between draws: always upload with one.
    if (!block && key == lastDraw) return;
    // The key holds the block as well, so a following draw without one does not match and puts the
    // material's plain values back.
    lastDraw = key;
    ApplyRenderState(m);
    for (const GLProgram::MaterialUniform& u : p.materialUniforms) {
        if (u.type == GL_SAMPLER_2D) {
            const Texture* texture = nullptr;
            // Keeps the material's texture alive until it is bound, as the raw pointer alone would
            // not.
            std::shared_ptr<Texture> held;
            // The order of choice is the override for _MainTex, then the property block, then the
            // material, then plain white.
            if (mainOverride && u.name == "_MainTex") texture = mainOverride;
            if (!texture && block) {
                auto it = block->textures.find(u.name);
                if (it != block->textures.end()) texture = it->second.get();
            }
            if (!texture) {
                held = m.GetTexture(u.name);
                texture = held ? held.get() : Texture2D::white().get();
            }
            // The unit is selected before TextureObject runs, since an upload in there binds to
            // the active unit and would replace another sampler's texture.
            glActiveTexture(GL_TEXTURE0 + u.unit);
            glBindTexture(GL_TEXTURE_2D, TextureObject(*texture));
        } else if (u.type == GL_FLOAT) {
            float v = m.GetFloat(u.name);
            if (block) {
                auto it = block->floats.find(u.name);
                if (it != block->floats.end()) v = it->second;
            }
            glUniform1f(u.location, v);
        } else {
            bool tiling = u.name.size() > 3 && u.name.compare(u.name.size() - 3, 3, "_ST") == 0;
            // A missing vector gets a neutral value: scale 1 and offset 0 for names such as
            // _MainTex_ST, white for the others.
            Vector4 v = m.HasProperty(u.name) ? m.GetVector(u.name)
                                              : (tiling ? Vector4{1, 1, 0, 0} : Vector4{1, 1, 1, 1});
            if (block) {
                auto it = block->vectors.find(u.name);
                if (it != block->vectors.end()) v = it->second;
            }
            glUniform4f(u.location, v.x, v.y, v.z, v.w);
        }
    }
    // Bound whether or not shadows are on; until the first pass it is the 1×1 map from the
    // constructor.
    glActiveTexture(GL_TEXTURE0 + GLProgram::kShadowUnit);
    glBindTexture(GL_TEXTURE_2D, shadowTexture);
}

// Returns the GL texture for an engine texture, uploading it when it is new or its version has
// changed. An upload leaves the texture bound on the active unit.
GLuint GLGraphicsBackend::TextureObject(const Texture& texture) {
    TextureEntry& e = textures[texture.id()];
    if (e.texture && e.version == texture.version()) return e.texture;
    if (!e.texture) glGenTextures(1, &e.texture);
    e.version = texture.version();
    e.width = texture.width();
    e.height = texture.height();
    glBindTexture(GL_TEXTURE_2D, e.texture);
    // Render textures get no mip levels, because drawing into them would leave the smaller levels
    // out of date.
    bool mipmaps = texture.filterMode == FilterMode::Trilinear && !texture.isRenderTexture();
    GLint mag = texture.filterMode == FilterMode::Point ? GL_NEAREST : GL_LINEAR;
    GLint min = mipmaps ? GL_LINEAR_MIPMAP_LINEAR : mag;
    GLint wrap = texture.wrapMode == TextureWrapMode::Clamp ? GL_CLAMP_TO_EDGE : GL_REPEAT;
    // Filter and wrap modes are applied during an upload only, so a change to them shows with the
    // next version.
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, min);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, mag);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, wrap);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, wrap);
    // Rows are packed without gaps. With GL's default of 4, a one-byte picture 5 pixels wide would
    // be read as if its rows were 8 bytes apart.
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    if (texture.isRenderTexture()) {
        const auto& rt = static_cast<const RenderTexture&>(texture);
        // Passing no pixels only reserves storage; the contents are undefined until something is
        // drawn or cleared.
        glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, e.width, e.height, 0, GL_RGBA, GL_UNSIGNED_BYTE, nullptr);
        // Framebuffer and depth buffer are made once and reused when a new version changes the
        // size.
        if (!e.fbo) glGenFramebuffers(1, &e.fbo);
        glBindFramebuffer(GL_FRAMEBUFFER, e.fbo);
        glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, e.texture, 0);
        if (rt.depth() > 0) {
            if (!e.depth) glGenRenderbuffers(1, &e.depth);
            glBindRenderbuffer(GL_RENDERBUFFER, e.depth);
            glRenderbufferStorage(GL_RENDERBUFFER, GL_DEPTH_COMPONENT24, e.width, e.height);
            glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER, e.depth);
        }
        // With depth, a 256×256 target counts 65,536 × 8 = 524,288 bytes, and half of that
        // without.
        e.bytes.Set(MemoryKind::RenderTargets,
                    std::int64_t(e.width) * e.height * (rt.depth() > 0 ? 8 : 4));  // RGBA8 (+ depth 24/8)
        if (glCheckFramebufferStatus(GL_FRAMEBUFFER) != GL_FRAMEBUFFER_COMPLETE)
            Log::Error("RenderTexture '" + texture.name + "' is not a complete framebuffer");
        // Back to whatever was bound as the target.
        GLuint current = 0;
        // A material may sample a render texture for the first time in the middle of a pass, so
        // drawing has to go on into the earlier target; 0 is the screen.
        if (target && target != &texture) current = textures[target->id()].fbo;
        if (target == &texture) current = e.fbo;
        glBindFramebuffer(GL_FRAMEBUFFER, current);
    } else {
        const auto& t2d = static_cast<const Texture2D&>(texture);
        // Points into the texture's own pixels, so ReleasePixels must stay after the last upload.
        const uint8_t* pixels = t2d.pixels().data();
        const bool alpha = t2d.format() == TextureFormat::Alpha8;
        // One channel, sampled as white with it for alpha (the shaders see RGBA either way).
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_SWIZZLE_R, alpha ? GL_ONE : GL_RED);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_SWIZZLE_G, alpha ? GL_ONE : GL_GREEN);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_SWIZZLE_B, alpha ? GL_ONE : GL_BLUE);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_SWIZZLE_A, alpha ? GL_RED : GL_ALPHA);
        if (mipmaps && !alpha) {
            // Our own levels: glGenerateMipmap costs a shader compile on a software GL.
            ForEachMipLevel(pixels, e.width, e.height, [](int level, int w, int h, const uint8_t* p) {
                glTexImage2D(GL_TEXTURE_2D, level, GL_RGBA8, w, h, 0, GL_RGBA, GL_UNSIGNED_BYTE, p);
            });
        } else {
            // A mipmap filter on a texture without its levels makes it incomplete, and it would
            // not sample properly; the plain filter replaces it.
            if (mipmaps) glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, mag);  // one-byte: no levels
            // Cleared so that the byte count below covers the one level uploaded.
            mipmaps = false;
            glTexImage2D(GL_TEXTURE_2D, 0, alpha ? GL_R8 : GL_RGBA8, e.width, e.height, 0,
                         alpha ? GL_RED : GL_RGBA, GL_UNSIGNED_BYTE, pixels);
        }
        e.bytes.Set(texture.memoryKind, UploadedBytes(e.width, e.height, t2d.bytesPerPixel(), mipmaps));
        t2d.ReleasePixels();  // the GPU has them; a file-backed texture decodes again if asked
    }
    return e.texture;
}

void GLGraphicsBackend::ReleaseTexture(uint64_t textureId) {
    auto it = textures.find(textureId);
    // An id that was not uploaded has no entry, and releasing it does nothing.
    if (it == textures.end()) return;
    glDeleteTextures(1, &it->second.texture);
    if (it->second.fbo) glDeleteFramebuffers(1, &it->second.fbo);
    if (it->second.depth) glDeleteRenderbuffers(1, &it->second.depth);
    textures.erase(it);
}

// Returns the GL buffers of a mesh, filling them when the mesh is new or changed. The pointer is
// good until EndFrame, which may erase the entry.
GLGraphicsBackend::MeshEntry* GLGraphicsBackend::MeshBuffers(const std::shared_ptr<const Mesh>& owner) {
    const Mesh& mesh = *owner;
    MeshEntry& e = meshes[&mesh];
    e.lastUsedFrame = frameCount;
    // The entry is this mesh's only while the mesh it was made for is alive: a new mesh
    // may take a dead one's address.
    bool same = !e.owner.expired() && e.owner.lock().get() == &mesh;
    if (e.vao && same && e.version == mesh.version()) return &e;
    // An entry left by a dead mesh at the same address keeps its GL objects; only their contents
    // are replaced.
    if (!e.vao) {
        glGenVertexArrays(1, &e.vao);
        glGenBuffers(1, &e.vbo);
        glGenBuffers(1, &e.ibo);
    }
    e.owner = owner;
    e.version = mesh.version();
    size_t indexCount = 0;
    // Counted first so that the index list is allocated once.
    for (int s = 0; s < mesh.subMeshCount(); ++s) indexCount += mesh.GetTriangles(s).size();
    const auto& positions = mesh.vertices();
    const auto& normals = mesh.normals();
    const auto& uvs = mesh.uv(0);
    const auto& colors = mesh.colors();
    std::vector<MeshVertex> vertices(positions.size());
    for (size_t i = 0; i < positions.size(); ++i) {
        MeshVertex& v = vertices[i];
        v.position[0] = positions[i].x;
        v.position[1] = positions[i].y;
        v.position[2] = positions[i].z;
        // Normals, uvs and colours may be shorter than the positions; the missing ones become up,
        // (0, 0) and white.
        Vector3 n = i < normals.size() ? normals[i] : Vector3::up();
        v.normal[0] = n.x;
        v.normal[1] = n.y;
        v.normal[2] = n.z;
        Vector2 uv = i < uvs.size() ? uvs[i] : Vector2{};
        v.uv[0] = uv.x;
        v.uv[1] = uv.y;
        Color c = i < colors.size() ? colors[i] : Color::white();
        v.color[0] = Byte(c.r);
        v.color[1] = Byte(c.g);
        v.color[2] = Byte(c.b);
        v.color[3] = Byte(c.a);
    }
    std::vector<uint32_t> indices;
    indices.reserve(indexCount);
    e.submeshes.clear();
    for (int s = 0; s < mesh.subMeshCount(); ++s) {
        const auto& t = mesh.GetTriangles(s);
        // Stores the first index and the count: submeshes of 6 and 3 indices become (0, 6) and (6,
        // 3). The indices are copied unchanged, since all submeshes share one vertex list.
        e.submeshes.emplace_back(indices.size(), t.size());
        indices.insert(indices.end(), t.begin(), t.end());
    }
    // Bound before the buffers so that it records the index buffer and the layout.
    glBindVertexArray(e.vao);
    glBindBuffer(GL_ARRAY_BUFFER, e.vbo);
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(vertices.size() * sizeof(MeshVertex)),
                 vertices.data(), GL_STATIC_DRAW);
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, e.ibo);
    glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(indices.size() * sizeof(uint32_t)),
                 indices.data(), GL_STATIC_DRAW);
    SetVertexLayout();
    glBindVertexArray(0);
    e.bytes.Set(std::int64_t(vertices.size() * sizeof(MeshVertex) + indices.size() * sizeof(uint32_t)));
    return &e;
}

void GLGraphicsBackend::SetModel(GLProgram& p, const Matrix4x4& model) {
    if (p.model >= 0) glUniformMatrix4fv(p.model, 1, GL_FALSE, model.m);
    // The inverse behind the normal matrix is worked out only for shaders that use it.
    if (p.normalMatrix >= 0) {
        float n[9];
        NormalMatrix(model, n);
        glUniformMatrix3fv(p.normalMatrix, 1, GL_FALSE, n);
    }
}

void GLGraphicsBackend::DrawMesh(const std::shared_ptr<const Mesh>& mesh, int submesh,
                                 const Material& material, const MaterialPropertyBlock* block,
                                 const Matrix4x4& model) {
    // A null mesh, a submesh out of range or a mesh without vertices draws nothing; the range test
    // also guards the lookup in submeshes below.
    if (!mesh || submesh < 0 || submesh >= mesh->subMeshCount() || mesh->vertexCount() == 0) return;
    MeshEntry* e = MeshBuffers(mesh);
    auto [first, count] = e->submeshes[static_cast<size_t>(submesh)];
    if (count == 0) return;
    GLProgram* p = Program(material.shader());
    UseMaterial(*p, material, block, nullptr);
    // Comes after UseMaterial, which makes the program current; the model matrix changes from draw
    // to draw and is not covered by lastDraw.
    SetModel(*p, model);
    glBindVertexArray(e->vao);
    {
        ForeignHeapScope driver;  // llvmpipe may compile a shader for this
        // The last argument is a byte offset into the index buffer: a first index of 6 becomes 24.
        glDrawElements(GL_TRIANGLES, static_cast<GLsizei>(count), GL_UNSIGNED_INT,
                       reinterpret_cast<void*>(first * sizeof(uint32_t)));
    }
    glBindVertexArray(0);
}

void GLGraphicsBackend::DrawSky(const Material& material) {
    GLProgram* p = Program(material.shader());
    UseMaterial(*p, material, nullptr, nullptr);
    // Set after UseMaterial, which applies the material's own state and would undo these. Without
    // depth test or depth writes the sky covers the viewport and hides nothing drawn later.
    glDisable(GL_DEPTH_TEST);
    glDepthMask(GL_FALSE);
    glDisable(GL_BLEND);
    glDisable(GL_CULL_FACE);
    lastDraw = {};  // the sky's own state must not be reused by the next draw
    glBindVertexArray(skyVao);
    {
        ForeignHeapScope driver;  // llvmpipe may compile a shader for this
        // Three vertices without attributes: the shader has to place them itself, by vertex
        // number.
        glDrawArrays(GL_TRIANGLES, 0, 3);
    }
    glBindVertexArray(0);
}

void GLGraphicsBackend::DrawDynamic(const DynamicDraw& d) {
    GLProgram* p = Program(d.material->shader());
    UseMaterial(*p, *d.material, nullptr, d.mainTexture);
    if (d.viewProjection) {
        // Replaces the camera's matrix in this program only, after UseMaterial has uploaded the
        // frame values that would overwrite it.
        if (p->viewProj >= 0) glUniformMatrix4fv(p->viewProj, 1, GL_FALSE, d.viewProjection->m);
        p->frameSerial = 0;  // the next camera draw uploads the camera's matrices again
    }
    SetModel(*p, d.model);
    if (d.scissor) {
        glEnable(GL_SCISSOR_TEST);
        // Scissor boxes are in whole pixels from the lower left of the target, and the casts drop
        // fractions.
        glScissor(static_cast<GLint>(d.scissor->x), static_cast<GLint>(d.scissor->y),
                  static_cast<GLsizei>(d.scissor->width), static_cast<GLsizei>(d.scissor->height));
    }
    glBindVertexArray(dynamicVao);
    glBindBuffer(GL_ARRAY_BUFFER, dynamicVbo);
    // New storage on each call lets the driver keep the old data for draws still in progress
    // instead of waiting for them.
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(d.vertexCount * sizeof(DynamicVertex)), d.vertices,
                 GL_STREAM_DRAW);
    glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(d.indexCount * sizeof(uint32_t)), d.indices,
                 GL_STREAM_DRAW);
    dynamicBytes.Set(std::int64_t(d.vertexCount * sizeof(DynamicVertex) + d.indexCount * sizeof(uint32_t)));
    {
        ForeignHeapScope driver;  // llvmpipe may compile a shader for this
        // Starts at offset 0, because each call replaces the whole buffer.
        glDrawElements(GL_TRIANGLES, d.indexCount, GL_UNSIGNED_INT, nullptr);
    }
    glBindVertexArray(0);
    // Left on, the scissor would cut off the draws that follow.
    if (d.scissor) glDisable(GL_SCISSOR_TEST);
    if (d.viewProjection) lastDraw = {};
}

void GLGraphicsBackend::BeginShadowPass(int size, const Matrix4x4& lightViewProjection) {
    size = std::clamp(size, 16, 4096);
    // Storage is renewed only when the size changes; a map of 2048 takes 2048 × 2048 × 2 =
    // 8,388,608 bytes.
    if (size != shadowSize) {
        glBindTexture(GL_TEXTURE_2D, shadowTexture);
        // 16 bits of depth: the sun's box is a few dozen metres deep, so a step is a few
        // millimetres, far under the shadow bias; half the memory of 24 (stored as 32).
        glTexImage2D(GL_TEXTURE_2D, 0, GL_DEPTH_COMPONENT16, size, size, 0, GL_DEPTH_COMPONENT,
                     GL_UNSIGNED_SHORT, nullptr);
        shadowSize = size;
        shadowBytes.Set(std::int64_t(size) * size * 2);
    }
    shadowViewProj = lightViewProjection;
    // The member target is left alone, which lets EndShadowPass go back to it.
    glBindFramebuffer(GL_FRAMEBUFFER, shadowFbo);
    glViewport(0, 0, size, size);
    // Must be on before the clear, as a transparent material may have switched depth writes off.
    glDepthMask(GL_TRUE);
    glClear(GL_DEPTH_BUFFER_BIT);
    glEnable(GL_DEPTH_TEST);
    glDepthFunc(GL_LEQUAL);
    glDisable(GL_BLEND);
    // Thin track surfaces cast from both sides; the offset keeps surfaces from shadowing
    // themselves.
    glDisable(GL_CULL_FACE);
    glEnable(GL_POLYGON_OFFSET_FILL);
    // Pushes the stored depth away from the light, by an amount that grows with the slope of the
    // surface plus a constant step.
    glPolygonOffset(1.5f, 2.0f);
    GLProgram* p = Program("ShadowCaster");
    glUseProgram(p->id);
    if (p->viewProj >= 0) glUniformMatrix4fv(p->viewProj, 1, GL_FALSE, shadowViewProj.m);
    // The program now holds the light's matrix, so its frame values are marked outdated.
    p->frameSerial = 0;
    lastDraw = {};
}

// Draws one submesh into the shadow map. Call it between BeginShadowPass and EndShadowPass, with
// no material draw in between: it relies on the program and light matrix set there and changes the
// model matrix alone.
void GLGraphicsBackend::DrawShadowCaster(const std::shared_ptr<const Mesh>& mesh, int submesh,
                                         const Matrix4x4& model) {
    if (!mesh || submesh < 0 || submesh >= mesh->subMeshCount() || mesh->vertexCount() == 0) return;
    MeshEntry* e = MeshBuffers(mesh);
    auto [first, count] = e->submeshes[static_cast<size_t>(submesh)];
    if (count == 0) return;
    GLProgram* p = Program("ShadowCaster");
    if (p->model >= 0) glUniformMatrix4fv(p->model, 1, GL_FALSE, model.m);
    glBindVertexArray(e->vao);
    {
        ForeignHeapScope driver;  // llvmpipe may compile a shader for this
        glDrawElements(GL_TRIANGLES, static_cast<GLsizei>(count), GL_UNSIGNED_INT,
                       reinterpret_cast<void*>(first * sizeof(uint32_t)));
    }
    glBindVertexArray(0);
}

void GLGraphicsBackend::EndShadowPass() {
    glDisable(GL_POLYGON_OFFSET_FILL);
    SetRenderTarget(target, screenWidth, screenHeight);
    // Blending and culling are still as the pass left them; clearing this makes the next material
    // set them again.
    lastDraw = {};
}

// Copies a rectangle of pixels into rgba, from the given texture or, when source is null, from the
// current target or screen. Rows run from the bottom up.
bool GLGraphicsBackend::ReadPixels(const RenderTexture* source, int x, int y, int w, int h,
                                   std::vector<uint8_t>& rgba) {
    if (w <= 0 || h <= 0) return false;
    GLuint fbo = 0;
    if (source) {
        auto it = textures.find(source->id());
        // A texture that has not been set up as a target has no framebuffer to read from.
        if (it == textures.end() || !it->second.fbo) return false;
        fbo = it->second.fbo;
    } else if (target) {
        fbo = textures[target->id()].fbo;
    }
    glBindFramebuffer(GL_READ_FRAMEBUFFER, fbo);
    // Four bytes per pixel; widening w first keeps the product out of int range limits.
    rgba.assign(static_cast<size_t>(w) * h * 4, 0);
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadPixels(x, y, w, h, GL_RGBA, GL_UNSIGNED_BYTE, rgba.data());
    // Only the read binding was changed, so only that one is put back.
    glBindFramebuffer(GL_READ_FRAMEBUFFER, target ? textures[target->id()].fbo : 0);
    return glGetError() == GL_NO_ERROR;
}

void GLGraphicsBackend::Blit(const RenderTexture& source, RenderTexture* destination, int width, int height) {
    auto from = textures.find(source.id());
    if (from == textures.end() || !from->second.fbo) return;  // never rendered into: nothing to copy
    GLuint to = destination ? RenderTargetEntry(*destination)->fbo : 0;
    // The width and height passed in count for the screen only; a destination texture uses its own
    // size, and the picture is stretched to fit.
    int w = destination ? destination->width() : width, h = destination ? destination->height() : height;
    glBindFramebuffer(GL_READ_FRAMEBUFFER, from->second.fbo);
    glBindFramebuffer(GL_DRAW_FRAMEBUFFER, to);
    // The scissor test would clip the blit as well.
    glDisable(GL_SCISSOR_TEST);
    {
        ForeignHeapScope driver;  // llvmpipe may compile a shader for this
        glBlitFramebuffer(0, 0, source.width(), source.height(), 0, 0, w, h, GL_COLOR_BUFFER_BIT,
                          source.filterMode == FilterMode::Point ? GL_NEAREST : GL_LINEAR);
    }
    // Binds GL_FRAMEBUFFER, which resets both the read and the draw binding, and sets the viewport
    // to the full target.
    SetRenderTarget(target, screenWidth, screenHeight);
}

// Copies a rectangle of the current target, or of the screen, into the whole of destination,
// scaling it with linear filtering when the sizes differ.
void GLGraphicsBackend::CopyToTexture(RenderTexture& destination, int x, int y, int w, int h) {
    GLuint from = target ? textures[target->id()].fbo : 0;
    TextureEntry* to = RenderTargetEntry(destination);
    glBindFramebuffer(GL_READ_FRAMEBUFFER, from);
    glBindFramebuffer(GL_DRAW_FRAMEBUFFER, to->fbo);
    {
        ForeignHeapScope driver;  // llvmpipe may compile a shader for this
        glBlitFramebuffer(x, y, x + w, y + h, 0, 0, destination.width(), destination.height(),
                          GL_COLOR_BUFFER_BIT, GL_LINEAR);
    }
    // Restores both bindings at once. The viewport was not touched, so one set by SetViewport
    // stays in force, unlike after Blit.
    glBindFramebuffer(GL_FRAMEBUFFER, from);
}

}  // namespace engine
