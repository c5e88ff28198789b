#pragma once
// A sprite (or plain colour) filling the rectangle: simple (stretched, optionally keeping
// the sprite's aspect), sliced (nine-slice: corners keep their size) or filled (only a
// part is drawn: a progress bar along x or y, or a clock-like sweep of 90, 180 or 360
// degrees from an origin, clockwise or not, `fillAmount` 0..1 of the way).
#include <memory>
#include <string>

#include "engine/ui/Graphic.h"

namespace engine {

struct Sprite;

enum class ImageType { Simple = 0, Sliced = 1, Filled = 3 };
enum class FillMethod { Horizontal = 0, Vertical = 1, Radial90 = 2, Radial180 = 3, Radial360 = 4 };
// Fill origins, by method: Horizontal 0 left, 1 right. Vertical 0 bottom, 1 top.
// Radial90 0 bottom-left, 1 top-left, 2 top-right, 3 bottom-right.
// Radial180 0 bottom, 1 left, 2 top, 3 right. Radial360 0 bottom, 1 right, 2 top, 3 left.

class Image : public Graphic {
public:
    ImageType type = ImageType::Simple;
    bool preserveAspect = false;
    bool fillCenter = true;  // sliced: draw the middle
    FillMethod fillMethod = FillMethod::Radial360;
    int fillOrigin = 0;
    bool fillClockwise = true;

    float fillAmount() const { return _fillAmount; }
    void fillAmount(float v);  // clamped to 0..1

    // By name (see Sprite::Get); empty for plain colour.
    const std::string& spriteName() const { return _sprite; }
    void spriteName(const std::string& name);
    std::shared_ptr<Sprite> sprite() const;
    void sprite(std::shared_ptr<Sprite> s);
    // Sizes the rectangle to the sprite's native size.
    void SetNativeSize();

    void Populate(UiMesh& mesh) override;

    // Serialised fields.
    std::string _sprite;
    float _fillAmount = 1.0f;

private:
    mutable std::shared_ptr<Sprite> resolved;
    mutable std::string resolvedName;
};

// Fill geometry, shared with tests: quads covering `amount` of rect, with uvs mapped
// linearly from rect to uvRect.
void BuildFilledQuads(UiMesh& mesh, Rect rect, Rect uvRect, FillMethod method, int origin, bool clockwise,
                      float amount, Color color);

}  // namespace engine
