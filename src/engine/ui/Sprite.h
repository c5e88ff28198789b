#pragma once
// A picture for interface images: a texture, the part of it to show (uv rectangle) and a
// nine-slice border that keeps corners unstretched on sliced images. Sprites are shared;
// `Sprite::Get` finds them by name: the built-in shapes ("ui/RoundedRect", "ui/Circle",
// "ui/Ring", "ui/White") or, with the renderer's texture loader, PNG files under assets/.
#include <functional>
#include <memory>
#include <string>

#include "engine/core/Rect.h"
#include "engine/core/Vector.h"

namespace engine {

class Texture;

struct Sprite {
    std::string name;
    std::shared_ptr<Texture> texture;  // null: plain white
    Rect uv{0, 0, 1, 1};               // the shown part of the texture, 0..1, origin lower left
    Vector2 size{100, 100};            // native size in canvas units (texture pixels)
    // Unstretched borders in canvas units: left, bottom, right, top.
    float borderLeft = 0, borderBottom = 0, borderRight = 0, borderTop = 0;
    bool hasBorder() const { return borderLeft > 0 || borderBottom > 0 || borderRight > 0 || borderTop > 0; }

    // Cached by name; null (logged once) when nothing provides that name.
    static std::shared_ptr<Sprite> Get(const std::string& name);
    // Adds or replaces a named sprite (tests, generated content).
    static void Register(std::shared_ptr<Sprite> sprite);
    // Makes sprites for names not registered yet (installed by the renderer's side of the
    // interface: built-in shapes and PNG files).
    using Provider = std::function<std::shared_ptr<Sprite>(const std::string& name)>;
    static void SetProvider(Provider provider);
    // What images without a sprite draw with (null: untextured white). A white area of a
    // shared sheet lets plain and shaped images share draw calls.
    static std::shared_ptr<Sprite> Plain();
    static void SetPlainSprite(const std::string& name);
};

}  // namespace engine
