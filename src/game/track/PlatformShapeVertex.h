#pragma once
// One point of a track cross-section profile. Profiles run clockwise seen from behind
// (x to the right, y up): across the top from left to right, then down and around, so
// the swept faces point outwards.
#include "engine/core/Vector.h"

namespace com::quivo::BezierCurve {

struct PlatformShapeVertex {
    engine::Vector2 point;         // x lateral (right), y up, in track units
    engine::Vector2 normal{0, 1};  // outward profile normal in the same plane
    float uCoord = 0.0f;           // texture coordinate across the profile
    bool border = false;           // no surface from this vertex to the next
    bool uVZero = false;           // texture coordinate 0 across the profile

    PlatformShapeVertex() = default;
    PlatformShapeVertex(engine::Vector2 p, engine::Vector2 n, float u, bool b)
        : point(p), normal(n), uCoord(u), border(b) {}

    // Point and normal with t clamped to [0, 1]; uCoord unclamped; flags set when both have them.
    static PlatformShapeVertex Lerp(const PlatformShapeVertex& a, const PlatformShapeVertex& b, float t);
};

}  // namespace com::quivo::BezierCurve
