/*
 * Holds an axis-aligned rectangle as a plain value and derives its corners, center and point test
 * from the stored origin and size.
 */
#pragma once
// A 2D rectangle by its lower-left corner and size.
#include "engine/core/Vector.h"

namespace engine {

struct Rect {
    float x = 0.0f, y = 0.0f, width = 0.0f, height = 0.0f;
    constexpr Rect() = default;
    constexpr Rect(float x_, float y_, float w_, float h_) : x(x_), y(y_), width(w_), height(h_) {}
    Vector2 min() const { return {x, y}; }
    Vector2 max() const { return {x + width, y + height}; }
    Vector2 center() const { return {x + width * 0.5f, y + height * 0.5f}; }
    // Half-open: Rect(0, 0, 10, 10) contains (0, 0) but not (10, 5), so rects placed side by side
    // share no point.
    bool Contains(Vector2 p) const { return p.x >= x && p.y >= y && p.x < x + width && p.y < y + height; }
    bool operator==(const Rect&) const = default;
};

}  // namespace engine
