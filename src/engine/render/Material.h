#pragma once
// How a surface is drawn: the shader (by name, from assets/shaders/), named colours, floats
// and textures the shader reads, and the render queue. Materials are shared: a theme that
// sets "_MainTex" on a platform material recolours every platform using it at once.
//
// Render queues: lower queues draw first. Up to 2500 the surface is opaque (sorted by
// material, then front to back); above 2500 it is transparent (alpha blended, no depth
// writes, drawn back to front). Geometry = 2000, Transparent = 3000.
// Render-state floats: "_Cull" 0 none, 1 front, 2 back (default); "_Blend" 0 alpha, 1
// additive (transparent queues only); "_ZWrite" forces depth writes on (1) or off (0).
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <nlohmann/json_fwd.hpp>
#include <string>

#include "engine/assets/Asset.h"
#include "engine/core/Color.h"
#include "engine/core/Vector.h"

namespace engine {

class Texture;

namespace RenderQueue {
constexpr int Background = 1000;
constexpr int Geometry = 2000;
constexpr int AlphaTest = 2450;
constexpr int GeometryLast = 2500;
constexpr int Transparent = 3000;
constexpr int Overlay = 4000;
}  // namespace RenderQueue

class Material : public Asset {
public:
    explicit Material(std::string shaderName = "Lit");
    // A copy is a new material (its own id) with the same shader and properties.
    Material(const Material& other);
    Material& operator=(const Material&) = delete;

    std::string name;

    const std::string& shader() const { return _shader; }
    void shader(std::string shaderName);
    int renderQueue() const { return _renderQueue; }
    void renderQueue(int queue);
    bool transparent() const { return _renderQueue > RenderQueue::GeometryLast; }

    void SetColor(const std::string& property, Color c);
    // White when unset.
    Color GetColor(const std::string& property) const;
    void SetFloat(const std::string& property, float v);
    float GetFloat(const std::string& property, float fallback = 0.0f) const;
    void SetVector(const std::string& property, Vector4 v);
    Vector4 GetVector(const std::string& property) const;
    void SetTexture(const std::string& property, std::shared_ptr<Texture> texture);
    // Null when unset (the shader then samples white).
    std::shared_ptr<Texture> GetTexture(const std::string& property) const;
    bool HasProperty(const std::string& property) const;

    // "_Color" and "_MainTex", the properties most code touches.
    Color color() const { return GetColor("_Color"); }
    void color(Color c) { SetColor("_Color", c); }
    std::shared_ptr<Texture> mainTexture() const { return GetTexture("_MainTex"); }
    void mainTexture(std::shared_ptr<Texture> t) { SetTexture("_MainTex", std::move(t)); }
    // "_MainTex_ST": tiling in xy, offset in zw.
    void SetTextureScale(const std::string& property, Vector2 scale);
    void SetTextureOffset(const std::string& property, Vector2 offset);

    const std::map<std::string, Vector4>& vectors() const { return _vectors; }
    const std::map<std::string, float>& floats() const { return _floats; }
    const std::map<std::string, std::shared_ptr<Texture>>& textures() const { return _textures; }

    uint64_t id() const { return _id; }
    uint64_t version() const { return _version; }

    // Reads {"shader", "renderQueue", "colors": {name: [r,g,b,a] | "#rrggbb[aa]"},
    // "floats": {name: number}, "vectors": {name: [x,y,z,w]}, "textures": {name: path}}.
    // Textures are resolved through loadTexture (null result = error). On a bad field
    // returns null and sets error to "<source>: <field>: <reason>".
    using TextureResolver =
        std::function<std::shared_ptr<Texture>(const std::string& path, std::string* error)>;
    static std::shared_ptr<Material> FromJson(const nlohmann::json& json, const std::string& source,
                                              std::string* error, const TextureResolver& loadTexture = {});

private:
    void Touch() { ++_version; }
    std::string _shader;
    int _renderQueue = RenderQueue::Geometry;
    std::map<std::string, Vector4> _vectors;  // colours are stored as vectors (r, g, b, a)
    std::map<std::string, float> _floats;
    std::map<std::string, std::shared_ptr<Texture>> _textures;
    uint64_t _id;
    uint64_t _version = 1;
};

// Parses "#rrggbb", "#rrggbbaa" or [r, g, b(, a)] (0..1). Returns false on anything else.
bool ParseColor(const nlohmann::json& value, Color& out);

}  // namespace engine
