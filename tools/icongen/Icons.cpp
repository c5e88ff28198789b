/*
 * Builds the icon records, collects them in one list and draws them. Draw rasterizes once to
 * measure a fitted icon, then again with the shape moved so that its drawn box is centred.
 */
#include "Icons.h"

#include <utility>

namespace icongen {

Icon Glyph(std::string name, Shape shape) {
    Icon icon;
    icon.name = std::move(name);
    icon.shape = std::move(shape);
    return icon;
}

Icon Fitted(std::string name, Shape shape) {
    Icon icon = Glyph(std::move(name), std::move(shape));
    icon.fit = true;
    return icon;
}

Icon Fitted(std::string name, Shape shape, Shape fitBy) {
    Icon icon = Fitted(std::move(name), std::move(shape));
    icon.fitBy = std::move(fitBy);
    return icon;
}

Icon Large(Icon icon) {
    icon.pixelScale = 2;
    return icon;
}

// The list is built on the first call and kept, so the reference stays valid for later callers.
const std::vector<Icon>& AllIcons() {
    static const std::vector<Icon> icons = [] {
        std::vector<Icon> all;
        AddRewardIcons(all);
        AddControlIcons(all);
        AddModeIcons(all);
        AddButtonShapes(all);
        return all;
    }();
    return icons;
}

Picture Draw(const Icon& icon, float scale) {
    scale *= icon.pixelScale;
    const int w = int(icon.width * scale + 0.5f), h = int(icon.height * scale + 0.5f);
    Picture picture = Rasterize(icon.shape, w, h, scale, icon.light);
    if (icon.light) BleedLight(picture);
    if (!icon.fit) return picture;
    const Extent box = DrawnExtent(icon.fitBy ? Rasterize(icon.fitBy, w, h, scale) : picture);
    // A blank picture measures as x0 = w and x1 = 0, so there is nothing to centre. Otherwise a
    // box from 20 to 100 in 128 pixels moves right by 4.
    if (box.x1 <= box.x0) return picture;
    // Shift by the box's offset from the centre, in design units, and draw again.
    const Vec offset{(w - box.x0 - box.x1) * 0.5f / scale, (h - box.y0 - box.y1) * 0.5f / scale};
    // The shading is moved with the shape, or the gloss would slide off the face.
    Shading light = icon.light ? Shading([=](Vec p) { return icon.light(p - offset); }) : nullptr;
    picture = Rasterize(Move(icon.shape, offset), w, h, scale, light);
    if (light) BleedLight(picture);
    return picture;
}

}  // namespace icongen
