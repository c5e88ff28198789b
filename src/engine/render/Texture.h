#pragma once
// Base of every texture the renderer samples: a size, filtering and wrapping, and a unique
// id the GPU side caches its objects by. The GPU copy is released when the texture dies.
#include <cstdint>
#include <string>

#include "engine/assets/Asset.h"
#include "engine/core/MemoryTally.h"

namespace engine {

enum class FilterMode { Point = 0, Bilinear = 1, Trilinear = 2 };
enum class TextureWrapMode { Repeat = 0, Clamp = 1 };

class Texture : public Asset {
public:
    ~Texture() override;
    Texture(const Texture&) = delete;
    Texture& operator=(const Texture&) = delete;

    std::string name;
    int width() const { return _width; }
    int height() const { return _height; }
    FilterMode filterMode = FilterMode::Bilinear;
    TextureWrapMode wrapMode = TextureWrapMode::Repeat;
    // What the GPU copy counts as in the memory tally (render textures count as targets).
    MemoryKind memoryKind = MemoryKind::Textures;

    // Never reused within a run, so a cache keyed by it cannot mistake a new texture for a
    // dead one.
    uint64_t id() const { return _id; }
    // Bumped whenever the pixels change, so the GPU copy is refreshed.
    uint64_t version() const { return _version; }
    virtual bool isRenderTexture() const { return false; }

protected:
    Texture(int w, int h);
    void Touch() { ++_version; }
    int _width = 0, _height = 0;

private:
    uint64_t _id;
    uint64_t _version = 1;
};

}  // namespace engine
