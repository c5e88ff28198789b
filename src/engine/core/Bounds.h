/*
 * Stores the centre and half size, and works out the corners when asked; growing the box goes
 * through its corners and back.
 */
#pragma once
// Axis-aligned box by centre and half size.
#include "engine/core/Vector.h"

namespace engine {

struct Bounds {
    Vector3 center;
    Vector3 extents;
    Bounds() = default;
    Bounds(Vector3 c, Vector3 size) : center(c), extents(size * 0.5f) {}

    Vector3 size() const { return extents * 2.0f; }
    Vector3 min() const { return center - extents; }
    Vector3 max() const { return center + extents; }
    // Expects lo ≤ hi on every axis. Corners (0, 0, 0) and (4, 2, 2) give extents (2, 1, 1) and
    // center (2, 1, 1).
    void SetMinMax(Vector3 lo, Vector3 hi) {
        extents = (hi - lo) * 0.5f;
        center = lo + extents;
    }
    void Encapsulate(Vector3 p) { SetMinMax(Vector3::Min(min(), p), Vector3::Max(max(), p)); }
    void Encapsulate(const Bounds& b) {
        Encapsulate(b.min());
        Encapsulate(b.max());
    }
    // Borders count as inside; likewise, boxes that merely touch intersect.
    bool Contains(Vector3 p) const {
        Vector3 lo = min(), hi = max();
        return p.x >= lo.x && p.y >= lo.y && p.z >= lo.z && p.x <= hi.x && p.y <= hi.y && p.z <= hi.z;
    }
    bool Intersects(const Bounds& b) const {
        Vector3 lo = min(), hi = max(), blo = b.min(), bhi = b.max();
        return lo.x <= bhi.x && hi.x >= blo.x && lo.y <= bhi.y && hi.y >= blo.y && lo.z <= bhi.z &&
               hi.z >= blo.z;
    }
};

}  // namespace engine
