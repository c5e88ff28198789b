/*
 * Holds a material's shader name, render queue and named properties, and builds materials from
 * JSON. Values live in three maps, for vectors, floats and textures; colours and texture scale and
 * offset are stored as vectors too. Setters finish with Touch(), directly or through SetVector,
 * and FromJson goes through the same setters. Reading a property that was never set yields a
 * default and adds no entry.
 */
#include "engine/render/Material.h"

#include <atomic>
#include <cstdlib>
#include <nlohmann/json.hpp>

#include "engine/render/Texture.h"

namespace engine {

namespace {

// Ids start at 1 and a copy draws its own. The counter is atomic, so materials made on different
// threads still get distinct ids.
std::atomic<uint64_t> nextMaterialId{1};

// Takes one to four numbers and fills the rest with zero: [2, 3] becomes (2, 3, 0, 0). On failure
// out is left as it was.
bool ParseVector(const nlohmann::json& value, Vector4& out) {
    if (!value.is_array() || value.size() < 1 || value.size() > 4) return false;
    float v[4] = {0, 0, 0, 0};
    for (size_t i = 0; i < value.size(); ++i) {
        if (!value[i].is_number()) return false;
        v[i] = value[i].get<float>();
    }
    out = {v[0], v[1], v[2], v[3]};
    return true;
}

}  // namespace

// Accepts "#rrggbb", "#rrggbbaa" or an array of three or four numbers. Array components are not
// clamped, so values above 1 pass through. Returns false without touching out on anything else.
bool ParseColor(const nlohmann::json& value, Color& out) {
    if (value.is_string()) {
        std::string s = value.get<std::string>();
        if (s.empty() || s[0] != '#' || (s.size() != 7 && s.size() != 9)) return false;
        // strtoul would stop quietly at the first bad character, so every digit is checked
        // beforehand. The cast is needed because isxdigit is undefined for negative char values.
        for (size_t i = 1; i < s.size(); ++i)
            if (!std::isxdigit(static_cast<unsigned char>(s[i]))) return false;
        uint32_t bits = static_cast<uint32_t>(std::strtoul(s.c_str() + 1, nullptr, 16));
        // Eight digits just fill the 32 bits; the flag tells Hex whether the lowest byte is alpha.
        out = Color::Hex(bits, s.size() == 9);
        return true;
    }
    // Stricter than ParseVector, which would also take one or two numbers.
    if (!value.is_array() || value.size() < 3 || value.size() > 4) return false;
    Vector4 v;
    if (!ParseVector(value, v)) return false;
    // Three numbers mean opaque: [1, 0.5, 0] becomes (1, 0.5, 0, 1), where ParseVector alone would
    // leave alpha at 0.
    out = {v.x, v.y, v.z, value.size() == 4 ? v.w : 1.0f};
    return true;
}

Material::Material(std::string shaderName) : _shader(std::move(shaderName)), _id(nextMaterialId++) {}

// A copy is a new asset of its own, so the base is made fresh, not copied.
// NOLINTNEXTLINE(bugprone-copy-constructor-init)
Material::Material(const Material& other)
    : Asset(),
      name(other.name),
      _shader(other._shader),
      _renderQueue(other._renderQueue),
      _vectors(other._vectors),
      _floats(other._floats),
      _textures(other._textures),
      _id(nextMaterialId++) {}

void Material::shader(std::string shaderName) {
    _shader = std::move(shaderName);
    Touch();
}

void Material::renderQueue(int queue) {
    _renderQueue = queue;
    Touch();
}

// Shares storage with SetVector, so a colour and a vector of the same name are one property and
// the later call wins.
void Material::SetColor(const std::string& property, Color c) { SetVector(property, {c.r, c.g, c.b, c.a}); }

Color Material::GetColor(const std::string& property) const {
    auto it = _vectors.find(property);
    // An unset colour reads as white, whereas GetVector gives a default Vector4 for the same name.
    if (it == _vectors.end()) return Color::white();
    return {it->second.x, it->second.y, it->second.z, it->second.w};
}

void Material::SetFloat(const std::string& property, float v) {
    _floats[property] = v;
    Touch();
}

float Material::GetFloat(const std::string& property, float fallback) const {
    auto it = _floats.find(property);
    return it == _floats.end() ? fallback : it->second;
}

void Material::SetVector(const std::string& property, Vector4 v) {
    _vectors[property] = v;
    Touch();
}

Vector4 Material::GetVector(const std::string& property) const {
    auto it = _vectors.find(property);
    return it == _vectors.end() ? Vector4{} : it->second;
}

void Material::SetTexture(const std::string& property, std::shared_ptr<Texture> texture) {
    // A null texture still leaves an entry, so HasProperty answers true for it although GetTexture
    // returns null.
    _textures[property] = std::move(texture);
    Touch();
}

std::shared_ptr<Texture> Material::GetTexture(const std::string& property) const {
    auto it = _textures.find(property);
    return it == _textures.end() ? nullptr : it->second;
}

bool Material::HasProperty(const std::string& property) const {
    return _vectors.count(property) || _floats.count(property) || _textures.count(property);
}

// Scale and offset share one vector named after the texture, "_MainTex_ST" for "_MainTex", with
// scale in x and y and offset in z and w. Each setter rewrites its own half and keeps the other.
void Material::SetTextureScale(const std::string& property, Vector2 scale) {
    std::string key = property + "_ST";
    Vector4 st = _vectors.count(key) ? _vectors[key] : Vector4{1, 1, 0, 0};
    SetVector(key, {scale.x, scale.y, st.z, st.w});
}

void Material::SetTextureOffset(const std::string& property, Vector2 offset) {
    std::string key = property + "_ST";
    // Starts from scale 1 and offset 0 when nothing is set. After a scale of (2, 2), an offset of
    // (0.5, 0) gives (2, 2, 0.5, 0).
    Vector4 st = _vectors.count(key) ? _vectors[key] : Vector4{1, 1, 0, 0};
    SetVector(key, {st.x, st.y, offset.x, offset.y});
}

// All or nothing: the first bad field ends the parse with null and a message of the form "source:
// field: reason". Every section is optional, and an empty object gives a Lit material named after
// source.
std::shared_ptr<Material> Material::FromJson(const nlohmann::json& json, const std::string& source,
                                             std::string* error, const TextureResolver& loadTexture) {
    auto fail = [&](const std::string& field, const std::string& why) -> std::shared_ptr<Material> {
        if (error) *error = source + ": " + field + ": " + why;
        return nullptr;
    };
    if (!json.is_object()) return fail("(root)", "a material is a JSON object");
    // Unknown keys are refused, so a misspelt field is reported instead of being ignored. A new
    // field must be added here as well as parsed below.
    static const char* known[] = {"shader", "renderQueue", "colors", "floats", "vectors", "textures", "name"};
    for (auto it = json.begin(); it != json.end(); ++it) {
        bool ok = false;
        for (const char* k : known) ok = ok || it.key() == k;
        if (!ok)
            return fail(it.key(),
                        "unknown field (expected shader, renderQueue, colors, floats, vectors, textures)");
    }
    auto material = std::make_shared<Material>("Lit");
    material->name = source;
    if (json.contains("name")) {
        if (!json["name"].is_string()) return fail("name", "expected a string");
        material->name = json["name"].get<std::string>();
    }
    if (json.contains("shader")) {
        if (!json["shader"].is_string()) return fail("shader", "expected a shader name");
        material->shader(json["shader"].get<std::string>());
    }
    if (json.contains("renderQueue")) {
        // A number written as 3000.0 is a float to the JSON library and is refused.
        if (!json["renderQueue"].is_number_integer()) return fail("renderQueue", "expected an integer");
        material->renderQueue(json["renderQueue"].get<int>());
    }
    // Returns a pointer into json rather than a copy, or null when the section is absent.
    auto section = [&](const char* key) -> const nlohmann::json* {
        if (!json.contains(key)) return nullptr;
        return &json[key];
    };
    if (auto* colors = section("colors")) {
        if (!colors->is_object()) return fail("colors", "expected an object of name: colour");
        for (auto it = colors->begin(); it != colors->end(); ++it) {
            Color c;
            if (!ParseColor(it.value(), c))
                return fail("colors." + it.key(), "expected \"#rrggbb[aa]\" or [r, g, b, a]");
            material->SetColor(it.key(), c);
        }
    }
    if (auto* floats = section("floats")) {
        if (!floats->is_object()) return fail("floats", "expected an object of name: number");
        for (auto it = floats->begin(); it != floats->end(); ++it) {
            if (!it.value().is_number()) return fail("floats." + it.key(), "expected a number");
            material->SetFloat(it.key(), it.value().get<float>());
        }
    }
    // Read after the colours and into the same map, so a name present in both sections ends up
    // with its vector value.
    if (auto* vectors = section("vectors")) {
        if (!vectors->is_object()) return fail("vectors", "expected an object of name: [x, y, z, w]");
        for (auto it = vectors->begin(); it != vectors->end(); ++it) {
            Vector4 v;
            if (!ParseVector(it.value(), v)) return fail("vectors." + it.key(), "expected 1 to 4 numbers");
            material->SetVector(it.key(), v);
        }
    }
    if (auto* textures = section("textures")) {
        if (!textures->is_object()) return fail("textures", "expected an object of name: texture path");
        for (auto it = textures->begin(); it != textures->end(); ++it) {
            if (!it.value().is_string()) return fail("textures." + it.key(), "expected a texture path");
            // The loader is needed only once a texture is actually listed; materials without
            // textures parse without one.
            if (!loadTexture) return fail("textures." + it.key(), "no texture loader available");
            std::string why;
            std::string path = it.value().get<std::string>();
            // The prefix is optional and six characters long: "asset:ui/a.png" is loaded as
            // "ui/a.png".
            if (path.rfind("asset:", 0) == 0) path = path.substr(6);
            auto texture = loadTexture(path, &why);
            if (!texture) return fail("textures." + it.key(), "cannot load '" + path + "': " + why);
            material->SetTexture(it.key(), std::move(texture));
        }
    }
    return material;
}

}  // namespace engine
