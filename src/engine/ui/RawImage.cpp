#include "engine/ui/RawImage.h"

#include "engine/ui/RectTransform.h"

namespace engine {

void RawImage::Populate(UiMesh& mesh) {
    const RectTransform* rt = rectTransform();
    if (!rt) return;
    const Rect r = rt->rect();
    mesh.texture = _texture.get();
    mesh.AddRect(r.min(), r.max(), uvRect.min(), uvRect.max(), drawColor());
}

}  // namespace engine
