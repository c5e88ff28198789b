#pragma once
// A texture drawn as it is over the rectangle (screenshots, render textures, previews),
// showing the part of it named by uvRect (0..1, origin lower left). The texture is shared
// with whoever made it; a negative Transform scale flips the picture.
#include <memory>

#include "engine/core/Rect.h"
#include "engine/ui/Graphic.h"

namespace engine {

class Texture;

class RawImage : public Graphic {
public:
    Rect uvRect{0, 0, 1, 1};

    const std::shared_ptr<Texture>& texture() const { return _texture; }
    void texture(std::shared_ptr<Texture> t) { _texture = std::move(t); }

    void Populate(UiMesh& mesh) override;

private:
    std::shared_ptr<Texture> _texture;
};

}  // namespace engine
