/*
 * Gives each texture an id from an atomic counter and passes that id to Graphics on destruction.
 */
#include "engine/render/Texture.h"

#include <atomic>

#include "engine/render/Graphics.h"

namespace engine {

namespace {
std::atomic<uint64_t> nextTextureId{1};
}

Texture::Texture(int w, int h) : _width(w), _height(h), _id(nextTextureId++) {}

Texture::~Texture() { Graphics::ReleaseTexture(_id); }

}  // namespace engine
