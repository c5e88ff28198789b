/*
 * Builds signed-distance functions for simple forms and for ways of joining and moving them. Most
 * makers return a lambda, so the distance is worked out only when a point is asked for. Captures
 * are by value: a combined shape holds its own copies of its parts and can outlive them. A query
 * runs from the outermost shape inwards, joins taking the min or max of their parts and moves
 * altering the point before passing it on.
 */
#include "Shape.h"

#include <algorithm>
#include <cmath>

namespace icongen {

float Dot(Vec a, Vec b) { return a.x * b.x + a.y * b.y; }
float Length(Vec a) { return std::sqrt(Dot(a, a)); }
Vec Polar(Vec c, float r, float deg) {
    return {c.x + r * std::cos(deg * kDegToRad), c.y + r * std::sin(deg * kDegToRad)};
}

Shape Circle(Vec c, float r) {
    return [=](Vec p) { return Length(p - c) - r; };
}

Shape Ellipse(Vec c, Vec r) {
    r.x = std::max(r.x, 1e-3f);
    r.y = std::max(r.y, 1e-3f);
    return [=](Vec p) {
        const Vec q = p - c;
        const float k0 = Length({q.x / r.x, q.y / r.y});
        const float k1 = Length({q.x / (r.x * r.x), q.y / (r.y * r.y)});
        // At the very centre the gradient vanishes; the depth there is the smaller radius.
        if (k1 < 1e-6f) return -std::min(r.x, r.y);
        // Value over gradient estimates the distance. With both radii 10 and a point 15 away, k0
        // is 1.5 and k1 is 0.15, giving 1.5 * 0.5 / 0.15 = 5.
        return k0 * (k0 - 1.0f) / k1;
    };
}

Shape Box(Vec c, Vec half, float radius) {
    radius = std::clamp(radius, 0.0f, std::min(half.x, half.y));
    return [=](Vec p) {
        const float qx = std::fabs(p.x - c.x) - half.x + radius;
        const float qy = std::fabs(p.y - c.y) - half.y + radius;
        const float ox = std::max(qx, 0.0f), oy = std::max(qy, 0.0f);
        // The root counts outside, the min term inside. With half {10, 5} and radius 2, the centre
        // has q = {-8, -3} and gives 0 - 3 - 2 = -5.
        return std::sqrt(ox * ox + oy * oy) + std::min(std::max(qx, qy), 0.0f) - radius;
    };
}

Shape Capsule(Vec a, Vec b, float width) {
    const Vec ab = b - a;
    // Equal ends would give 0 / 0; with this floor they draw a disc.
    const float len2 = std::max(Dot(ab, ab), 1e-9f);
    return [=](Vec p) {
        const Vec ap = p - a;
        const float t = std::clamp(Dot(ap, ab) / len2, 0.0f, 1.0f);
        return Length(ap - ab * t) - width * 0.5f;
    };
}

Shape Polyline(const std::vector<Vec>& points, float width) {
    std::vector<Shape> parts;
    for (size_t i = 1; i < points.size(); ++i) parts.push_back(Capsule(points[i - 1], points[i], width));
    return Union(std::move(parts));
}

Shape Polygon(std::vector<Vec> v) {
    return [v = std::move(v)](Vec p) {
        if (v.size() < 3) return 1e9f;  // no area: nowhere inside
        float d = Dot(p - v[0], p - v[0]);
        float sign = 1.0f;
        for (size_t i = 0, j = v.size() - 1; i < v.size(); j = i, ++i) {
            const Vec e = v[j] - v[i];
            const Vec w = p - v[i];
            // Nearest point on this edge. Neighbouring corners must differ, or Dot(e, e) is zero.
            const Vec b = w - e * std::clamp(Dot(w, e) / Dot(e, e), 0.0f, 1.0f);
            d = std::min(d, Dot(b, b));
            // Crossing count along +x decides inside, whatever the winding.
            const bool c1 = p.y >= v[i].y, c2 = p.y<v[j].y, c3 = e.x * w.y> e.y * w.x;
            // The >= and < pair makes each edge half-open in y, so a ray through a corner does not
            // count both edges of a passing outline.
            if ((c1 && c2 && c3) || (!c1 && !c2 && !c3)) sign = -sign;
        }
        return sign * std::sqrt(d);
    };
}

Shape Star(Vec c, float outer, float inner, int points, float turnDeg) {
    std::vector<Vec> v;
    for (int i = 0; i < points * 2; ++i)
        v.push_back(Polar(c, i % 2 == 0 ? outer : inner, -90.0f + turnDeg + 180.0f * i / points));
    return Polygon(std::move(v));
}

Shape Arc(Vec c, float radius, float fromDeg, float sweepDeg, float width) {
    const Vec a = Polar(c, radius, fromDeg), b = Polar(c, radius, fromDeg + sweepDeg);
    return [=](Vec p) {
        const Vec q = p - c;
        float deg = std::atan2(q.y, q.x) / kDegToRad - fromDeg;
        // fmod keeps the sign, hence the second round: -45 stays -45, becomes 315 and stays 315.
        // Past the sweep, the nearer round end gives the distance.
        deg = std::fmod(std::fmod(deg, 360.0f) + 360.0f, 360.0f);
        if (deg <= sweepDeg) return std::fabs(Length(q) - radius) - width * 0.5f;
        return std::min(Length(p - a), Length(p - b)) - width * 0.5f;
    };
}

Shape Union(std::vector<Shape> shapes) {
    return [shapes = std::move(shapes)](Vec p) {
        float d = 1e9f;
        for (const Shape& s : shapes) d = std::min(d, s(p));
        return d;
    };
}

Shape Subtract(Shape from, Shape cut) {
    // Negating turns the cut inside out: 3 deep in `from` and 1 deep in `cut` gives max(-3, 1) =
    // 1, outside.
    return [=](Vec p) { return std::max(from(p), -cut(p)); };
}

Shape Intersect(Shape a, Shape b) {
    return [=](Vec p) { return std::max(a(p), b(p)); };
}

Shape Grow(Shape s, float amount) {
    return [=](Vec p) { return s(p) - amount; };
}

Shape InnerOutline(Shape s, float width) {
    return [=](Vec p) {
        const float d = s(p);
        // For width 4, a depth of 1 gives max(-1, -3) = -1, in the stroke; a depth of 6 gives
        // max(-6, 2) = 2, outside it.
        return std::max(d, -d - width);
    };
}

Shape Over(Shape base, Shape top, float gap) { return Union({Subtract(base, Grow(top, gap)), top}); }

Shape Slashed(Shape s, Vec a, Vec b, float width, float gap) { return Over(s, Capsule(a, b, width), gap); }

Shape Move(Shape s, Vec offset) {
    return [=](Vec p) { return s(p - offset); };
}

Shape Turn(Shape s, Vec c, float deg) {
    // The angle is negated because the point is turned back, not the shape forwards.
    const float cs = std::cos(-deg * kDegToRad), sn = std::sin(-deg * kDegToRad);
    return [=](Vec p) {
        const Vec q = p - c;
        return s({c.x + q.x * cs - q.y * sn, c.y + q.x * sn + q.y * cs});
    };
}

Shape SqueezeX(Shape s, float centreX, float k) {
    k = std::max(k, 1e-3f);
    // Squeezing shortens distances by at most k, so k * d stays a lower bound.
    return [=](Vec p) { return k * s({centreX + (p.x - centreX) / k, p.y}); };
}

Shape MirrorX(Shape s, float centreX) {
    return [=](Vec p) { return s({2.0f * centreX - p.x, p.y}); };
}

}  // namespace icongen
