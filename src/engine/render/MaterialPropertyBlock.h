#pragma once
// Per-renderer overrides of material properties (a coin's tint, a ghost's alpha) that do
// not copy the shared material. Properties set here win over the material's.
#include <map>
#include <memory>
#include <string>

#include "engine/core/Color.h"
#include "engine/core/Vector.h"

namespace engine {

class Texture;

class MaterialPropertyBlock {
public:
    void SetColor(const std::string& property, Color c) { vectors[property] = {c.r, c.g, c.b, c.a}; }
    void SetFloat(const std::string& property, float v) { floats[property] = v; }
    void SetVector(const std::string& property, Vector4 v) { vectors[property] = v; }
    void SetTexture(const std::string& property, std::shared_ptr<Texture> t) {
        textures[property] = std::move(t);
    }
    void Clear() {
        vectors.clear();
        floats.clear();
        textures.clear();
    }
    bool isEmpty() const { return vectors.empty() && floats.empty() && textures.empty(); }

    std::map<std::string, Vector4> vectors;
    std::map<std::string, float> floats;
    std::map<std::string, std::shared_ptr<Texture>> textures;
};

}  // namespace engine
