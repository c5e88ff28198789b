/*
 * Works out what a graphic inherits by walking up its transforms: canvas groups fade it and gate
 * its input, and masks clip it. Raycast combines these with the raycastTarget switch and the
 * rectangle to decide whether a pointer hits. The results are not stored, so a change to a group
 * or mask above counts from the next call.
 */
#include "engine/ui/Graphic.h"

#include <algorithm>

#include "engine/reflect/TypeRegistry.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Transform.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/RectMask2D.h"
#include "engine/ui/RectTransform.h"

namespace engine {

CIRRUS_REFLECT(CanvasGroup) {
    t.Field("alpha", &CanvasGroup::alpha)
        .Field("interactable", &CanvasGroup::interactable)
        .Field("blocksRaycasts", &CanvasGroup::blocksRaycasts);
}

CIRRUS_REFLECT(RectMask2D) {}

CIRRUS_REFLECT(Graphic) { t.Field("color", &Graphic::color).Field("raycastTarget", &Graphic::raycastTarget); }

RectTransform* Graphic::rectTransform() const { return gameObject()->GetComponent<RectTransform>(); }

Canvas* Graphic::canvas() const { return gameObject()->GetComponentInParent<Canvas>(true); }

namespace {
// Every CanvasGroup on c's object and its ancestors, nearest first, until visit says stop.
template <class Visit>
void ForEachGroupAbove(const Component* c, Visit visit) {
    for (const Transform* t = c->transform(); t; t = t->parent()) {
        const GameObject* go = t->gameObject();
        if (!go->GetComponent<CanvasGroup>()) continue;  // remembered per object: most have none
        for (const auto* g : go->GetComponents<CanvasGroup>())
            if (!visit(*g)) return;
    }
}
}  // namespace

// Groups change only the alpha, and nested ones multiply: two at 0.5 take an opaque graphic to
// 0.25.
Color Graphic::drawColor() const {
    Color c = color * _tint;
    ForEachGroupAbove(this, [&](const CanvasGroup& g) {
        c.a *= g.alpha;
        return true;
    });
    return c;
}

bool Graphic::BlocksRaycastsThroughGroups() const {
    bool blocks = true;
    // The assignment is also the lambda's return value, so the walk ends at the first group that
    // refuses; with no groups the answer stays true.
    ForEachGroupAbove(this, [&](const CanvasGroup& g) { return blocks = g.blocksRaycasts; });
    return blocks;
}

bool Graphic::GroupsAllowInteraction(const Component* c) {
    bool allowed = true;
    ForEachGroupAbove(c, [&](const CanvasGroup& g) { return allowed = g.interactable; });
    return allowed;
}

// An unset result means no mask applies, while a rectangle of zero size means the masks do not
// overlap, so callers must tell the two apart.
std::optional<Rect> Graphic::ClipRect() const {
    std::optional<Rect> clip;
    for (const Transform* t = transform(); t; t = t->parent()) {
        GameObject* go = t->gameObject();
        if (!go->GetComponent<RectMask2D>()) continue;
        const auto* rt = go->GetComponent<RectTransform>();
        if (!rt) continue;
        const auto corners = rt->GetWorldCorners();
        // Taking the extremes of the corners gives an upright box even for a rotated mask.
        float x0 = corners[0].x, y0 = corners[0].y, x1 = x0, y1 = y0;
        for (const auto& v : corners) {
            x0 = std::min(x0, v.x);
            y0 = std::min(y0, v.y);
            x1 = std::max(x1, v.x);
            y1 = std::max(y1, v.y);
        }
        Rect r(x0, y0, x1 - x0, y1 - y0);
        if (clip) {  // intersect with the inner mask's clip
            const float ix0 = std::max(clip->x, r.x), iy0 = std::max(clip->y, r.y);
            const float ix1 = std::min(clip->x + clip->width, r.x + r.width);
            const float iy1 = std::min(clip->y + clip->height, r.y + r.height);
            // Masks spanning 0 to 100 and 150 to 200 would give a width of 100 - 150, so it is
            // held at 0.
            r = Rect(ix0, iy0, std::max(0.0f, ix1 - ix0), std::max(0.0f, iy1 - iy0));
        }
        clip = r;
        if (go->GetComponent<Canvas>()) break;
    }
    return clip;
}

bool Graphic::Raycast(Vector2 screenPoint) const {
    const RectTransform* rt = rectTransform();
    if (!rt || !raycastTarget || !BlocksRaycastsThroughGroups()) return false;
    if (!rt->ContainsScreenPoint(screenPoint)) return false;
    if (auto clip = ClipRect()) {
        if (screenPoint.x < clip->x || screenPoint.y < clip->y || screenPoint.x > clip->x + clip->width ||
            screenPoint.y > clip->y + clip->height)
            return false;
    }
    return true;
}

}  // namespace engine
