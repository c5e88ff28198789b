/*
 * Draws the rectangle as a single quad, with uvRect's corners mapped to the quad's corners.
 */
#include "engine/ui/RawImage.h"

#include "engine/reflect/TypeRegistry.h"
#include "engine/scene/GameObject.h"
#include "engine/ui/RectTransform.h"

namespace engine {

CIRRUS_REFLECT(Rect) {
    t.Field("x", &Rect::x).Field("y", &Rect::y).Field("width", &Rect::width).Field("height", &Rect::height);
}

CIRRUS_REFLECT(RawImage) { t.Base<Graphic>().Field("uvRect", &RawImage::uvRect); }

void RawImage::Populate(UiMesh& mesh) {
    const RectTransform* rt = rectTransform();
    if (!rt) return;
    const Rect r = rt->rect();
    // The mesh gets a plain pointer and no share in ownership, null when no texture is set.
    mesh.texture = _texture.get();
    mesh.AddRect(r.min(), r.max(), uvRect.min(), uvRect.max(), drawColor());
}

}  // namespace engine
