/*
 * Turns an image component into textured quads for its rectangle. Populate picks the sprite or a
 * plain one, fits the rectangle to the sprite's aspect if asked, then emits one quad, up to nine
 * for a bordered sprite, or a partial shape for a fill. The radial fills build a fan of triangles
 * in a unit square and stretch it onto the rectangle. The sprite is held by name and looked up
 * when the name has changed.
 */
#include "engine/ui/Image.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "engine/core/Mathf.h"
#include "engine/reflect/TypeRegistry.h"
#include "engine/scene/GameObject.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Sprite.h"

namespace engine {

CIRRUS_REFLECT(Image) {
    t.Base<Graphic>()
        .Field("sprite", &Image::_sprite)
        .Field("imageType", &Image::type)  // "type" names the component in screen files
        .Field("preserveAspect", &Image::preserveAspect)
        .Field("fillCenter", &Image::fillCenter)
        .Field("fillMethod", &Image::fillMethod)
        .Field("fillOrigin", &Image::fillOrigin)
        .Field("fillClockwise", &Image::fillClockwise)
        .Field("fillAmount", &Image::_fillAmount)
        .Method("fillAmount", static_cast<void (Image::*)(float)>(&Image::fillAmount));
}

namespace {

// A fill uncovers the picture instead of squeezing it, because each point keeps its place in the
// full rectangle: x 25 of width 100, with uv from 0.5 to 1, gives 0.625. The zero tests avoid
// dividing by an empty side.
Vector2 MapUv(Vector2 p, Rect rect, Rect uv) {
    const float u = rect.width != 0 ? (p.x - rect.x) / rect.width : 0.0f;
    const float v = rect.height != 0 ? (p.y - rect.y) / rect.height : 0.0f;
    return {uv.x + u * uv.width, uv.y + v * uv.height};
}

void AddTriangle(UiMesh& mesh, Vector2 a, Vector2 b, Vector2 c, Rect rect, Rect uv, Color color) {
    UiQuad q;
    q.position[0] = a;
    q.position[1] = b;
    q.position[2] = c;
    // The third corner is repeated, so the quad collapses to one triangle.
    q.position[3] = c;
    for (int i = 0; i < 4; ++i) q.uv[i] = MapUv(q.position[i], rect, uv);
    q.color = color;
    mesh.quads.push_back(q);
}

// Where a ray from c at angle a (degrees) leaves the rectangle.
Vector2 RayExit(Vector2 c, float a, Rect r) {
    const float dx = std::cos(a * Mathf::Deg2Rad), dy = std::sin(a * Mathf::Deg2Rad);
    float t = Mathf::Infinity;
    // The nearest side ahead gives the exit. The threshold matters at right angles: the float
    // cosine of 90 degrees is slightly off zero, and from a centre on the left edge it would end
    // the ray at once.
    if (dx > 1e-6f) t = std::min(t, (r.x + r.width - c.x) / dx);
    if (dx < -1e-6f) t = std::min(t, (r.x - c.x) / dx);
    if (dy > 1e-6f) t = std::min(t, (r.y + r.height - c.y) / dy);
    if (dy < -1e-6f) t = std::min(t, (r.y - c.y) / dy);
    if (!std::isfinite(t)) t = 0;
    return {c.x + dx * t, c.y + dy * t};
}

// The sector [start, start + sweep] (degrees, ccw positive) seen from c, worked out in the
// unit square and stretched onto rect (so a sweep of 45 degrees from the top reaches the
// corner of any rectangle, as players expect from a clock-like fill).
void AddSector(UiMesh& mesh, Vector2 c, float start, float sweep, Rect rect, Rect uv, Color color) {
    if (std::fabs(sweep) < 1e-4f) return;
    const Rect unit(0, 0, 1, 1);
    // Ordering the ends makes the direction irrelevant from here on: start 90 with sweep -45
    // covers 45 to 90.
    const float lo = std::min(start, start + sweep), hi = std::max(start, start + sweep);
    // Boundary points: the two rays and every corner strictly between them.
    std::vector<std::pair<float, Vector2>> points{{lo, RayExit(c, lo, unit)}, {hi, RayExit(c, hi, unit)}};
    const Vector2 corners[4] = {{0, 0}, {0, 1}, {1, 1}, {1, 0}};
    for (const Vector2& k : corners) {
        const Vector2 d = k - c;
        if (d.sqrMagnitude() < 1e-8f) continue;
        // The corner's angle within [lo, lo + 360).
        const float a = lo + Mathf::Repeat(std::atan2(d.y, d.x) * Mathf::Rad2Deg - lo, 360.0f);
        // From (0, 0) over 0 to 90 degrees only (1, 1), at 45, lies strictly between, so the fan
        // has two triangles. A corner on a ray is left out because the ray's end already marks it.
        if (a > lo + 1e-4f && a < hi - 1e-4f) points.push_back({a, k});
    }
    std::sort(points.begin(), points.end(), [](const auto& x, const auto& y) { return x.first < y.first; });
    auto toRect = [&](Vector2 n) { return Vector2{rect.x + n.x * rect.width, rect.y + n.y * rect.height}; };
    for (size_t i = 0; i + 1 < points.size(); ++i)
        AddTriangle(mesh, toRect(c), toRect(points[i].second), toRect(points[i + 1].second), rect, uv, color);
}

}  // namespace

void BuildFilledQuads(UiMesh& mesh, Rect r, Rect uv, FillMethod method, int origin, bool clockwise,
                      float amount, Color color) {
    amount = Mathf::Clamp01(amount);
    if (amount <= 0.0f) return;
    switch (method) {
        case FillMethod::Horizontal: {
            const float w = r.width * amount;
            // Origin 1 keeps the right end, other values the left: a rectangle from 0 to 200 at
            // 0.25 then covers 150 to 200.
            const float x0 = origin == 1 ? r.x + r.width - w : r.x;
            const Vector2 a{x0, r.y}, b{x0 + w, r.y + r.height};
            mesh.AddRect(a, b, MapUv(a, r, uv), MapUv(b, r, uv), color);
            return;
        }
        case FillMethod::Vertical: {
            const float h = r.height * amount;
            const float y0 = origin == 1 ? r.y + r.height - h : r.y;
            const Vector2 a{r.x, y0}, b{r.x + r.width, y0 + h};
            mesh.AddRect(a, b, MapUv(a, r, uv), MapUv(b, r, uv), color);
            return;
        }
        case FillMethod::Radial90: {
            // Each quarter opens into the rectangle from its corner, in the order bottom left, top
            // left, top right, bottom right. Clockwise starts at the far ray, so origin 0 at half
            // covers 90 down to 45.
            static const float los[4] = {0, -90, 180, 90};
            const Vector2 centres[4] = {{0, 0}, {0, 1}, {1, 1}, {1, 0}};
            const int o = std::clamp(origin, 0, 3);
            const float lo = los[o], span = 90.0f * amount;
            AddSector(mesh, centres[o], clockwise ? lo + 90.0f : lo, clockwise ? -span : span, r, uv, color);
            return;
        }
        case FillMethod::Radial180: {
            // The centre sits midway along the bottom, left, top or right side. Origin 0 clockwise
            // at 0.25 runs from 180 down to 135.
            static const float los[4] = {0, -90, 180, 90};
            const Vector2 centres[4] = {{0.5f, 0}, {0, 0.5f}, {0.5f, 1}, {1, 0.5f}};
            const int o = std::clamp(origin, 0, 3);
            const float lo = los[o], span = 180.0f * amount;
            AddSector(mesh, centres[o], clockwise ? lo + 180.0f : lo, clockwise ? -span : span, r, uv, color);
            return;
        }
        case FillMethod::Radial360: {
            // The starts point down, right, up and left. Origin 2 clockwise at 0.25 sweeps 90 to
            // 45, then 45 to 0.
            static const float starts[4] = {-90, 0, 90, 180};
            const float start = starts[std::clamp(origin, 0, 3)], span = 360.0f * amount;
            // Two halves, so a full sweep never folds onto itself.
            const float s = clockwise ? -span : span;
            AddSector(mesh, {0.5f, 0.5f}, start, s * 0.5f, r, uv, color);
            AddSector(mesh, {0.5f, 0.5f}, start + s * 0.5f, s * 0.5f, r, uv, color);
            return;
        }
    }
}

void Image::fillAmount(float v) { _fillAmount = Mathf::Clamp01(v); }

void Image::spriteName(const std::string& name) { _sprite = name; }

// Whatever the lookup returned is kept until the name changes, so repeated calls cost one string
// comparison.
std::shared_ptr<Sprite> Image::sprite() const {
    if (resolvedName != _sprite) {
        resolvedName = _sprite;
        resolved = Sprite::Get(_sprite);
    }
    return resolved;
}

// resolvedName is set as well, so the getter hands back this very object instead of looking its
// name up.
void Image::sprite(std::shared_ptr<Sprite> s) {
    _sprite = s ? s->name : std::string();
    resolvedName = _sprite;
    resolved = std::move(s);
}

void Image::SetNativeSize() {
    auto s = sprite();
    if (RectTransform* rt = rectTransform(); rt && s) rt->sizeDelta(s->size);
}

void Image::Populate(UiMesh& mesh) {
    const RectTransform* rt = rectTransform();
    if (!rt) return;
    Rect r = rt->rect();
    auto s = sprite();
    // No sprite: plain colour, drawn from the white square of the shared sheet when there is one.
    const auto plain = s ? nullptr : Sprite::Plain();
    mesh.texture = s ? s->texture.get() : (plain ? plain->texture.get() : nullptr);
    const Rect uv = s ? s->uv : (plain ? plain->uv : Rect(0, 0, 1, 1));
    const Color c = drawColor();

    if (preserveAspect && s && s->size.x > 0 && s->size.y > 0 && type != ImageType::Sliced) {
        const float aspect = s->size.x / s->size.y;
        // A square sprite in 200 x 100 compares 2 with 1, so it becomes 100 wide and moves in by
        // 50 to stay centred.
        if (r.width / r.height > aspect) {
            const float w = r.height * aspect;
            r = Rect(r.x + (r.width - w) * 0.5f, r.y, w, r.height);
        } else {
            const float h = r.width / aspect;
            r = Rect(r.x, r.y + (r.height - h) * 0.5f, r.width, h);
        }
    }

    if (type == ImageType::Filled) {
        BuildFilledQuads(mesh, r, uv, fillMethod, fillOrigin, fillClockwise, _fillAmount, c);
        return;
    }
    if (type == ImageType::Sliced && s && s->hasBorder()) {
        // Borders shrink together when the rectangle is smaller than they are.
        float l = s->borderLeft, b = s->borderBottom, rr = s->borderRight, t = s->borderTop;
        // Left and right borders of 30 in a width of 40 scale by 2/3 to 20 each, which leaves no
        // room for the middle column.
        const float sx = (l + rr) > r.width && (l + rr) > 0 ? r.width / (l + rr) : 1.0f;
        const float sy = (b + t) > r.height && (b + t) > 0 ? r.height / (b + t) : 1.0f;
        const float xs[4] = {r.x, r.x + l * sx, r.x + r.width - rr * sx, r.x + r.width};
        const float ys[4] = {r.y, r.y + b * sy, r.y + r.height - t * sy, r.y + r.height};
        // The texture is cut at the unscaled borders, so squeezed corners still show their whole
        // art.
        const float us[4] = {uv.x, uv.x + uv.width * (l / s->size.x), uv.x + uv.width * (1 - rr / s->size.x),
                             uv.x + uv.width};
        const float vs[4] = {uv.y, uv.y + uv.height * (b / s->size.y), uv.y + uv.height * (1 - t / s->size.y),
                             uv.y + uv.height};
        for (int j = 0; j < 3; ++j)
            for (int i = 0; i < 3; ++i) {
                if (i == 1 && j == 1 && !fillCenter) continue;
                if (xs[i + 1] - xs[i] <= 0 || ys[j + 1] - ys[j] <= 0) continue;
                mesh.AddRect({xs[i], ys[j]}, {xs[i + 1], ys[j + 1]}, {us[i], vs[j]}, {us[i + 1], vs[j + 1]},
                             c);
            }
        return;
    }
    // Also reached by a sliced image whose sprite is absent or has no border.
    mesh.AddRect(r.min(), r.max(), uv.min(), uv.max(), c);
}

}  // namespace engine
