#pragma once
// Signed-distance shapes for the icon generator. A shape answers "how far is this point
// from my edge" in design units (one unit = one pixel of a 128-pixel icon, y pointing
// down as in the picture), negative inside. Combinations keep the distance a lower bound
// of the true one, so the rasterizer may skip pixels that are clearly in or out.
#include <functional>
#include <numbers>
#include <vector>

namespace icongen {

constexpr float kDegToRad = std::numbers::pi_v<float> / 180.0f;

struct Vec {
    float x = 0, y = 0;
};
inline Vec operator+(Vec a, Vec b) { return {a.x + b.x, a.y + b.y}; }
inline Vec operator-(Vec a, Vec b) { return {a.x - b.x, a.y - b.y}; }
inline Vec operator*(Vec a, float k) { return {a.x * k, a.y * k}; }
float Dot(Vec a, Vec b);
float Length(Vec a);
// The point at `deg` degrees on a circle; angles turn clockwise on screen from +x.
Vec Polar(Vec centre, float radius, float deg);

using Shape = std::function<float(Vec)>;

Shape Circle(Vec centre, float radius);
// Close to exact near the edge, which is all the rasterizer needs.
Shape Ellipse(Vec centre, Vec radii);
// A box of half extents `half` with rounded corners (radius clamped to the smaller half).
Shape Box(Vec centre, Vec half, float cornerRadius = 0);
// A line from a to b, `width` across, with round ends.
Shape Capsule(Vec a, Vec b, float width);
// Capsules through every point in turn: round ends and round joins.
Shape Polyline(const std::vector<Vec>& points, float width);
// Any simple polygon, either winding. Grow it for round corners.
Shape Polygon(std::vector<Vec> points);
// An n-pointed star, first point straight up unless turned by `turnDeg`.
Shape Star(Vec centre, float outer, float inner, int points = 5, float turnDeg = 0);
// A circular stroke `width` across from `fromDeg` sweeping `sweepDeg` clockwise, round ends.
Shape Arc(Vec centre, float radius, float fromDeg, float sweepDeg, float width);

Shape Union(std::vector<Shape> shapes);
Shape Subtract(Shape from, Shape cut);
Shape Intersect(Shape a, Shape b);
// Moves the edge outwards by `amount` (inwards when negative); outward growth rounds corners.
Shape Grow(Shape s, float amount);
// A stroke `width` wide lying just inside the shape's edge.
Shape InnerOutline(Shape s, float width);
// `top` laid over `base` with a transparent gap of `gap` around it, so both stay readable.
Shape Over(Shape base, Shape top, float gap);
// `s` with a slash from a to b cut through it and drawn on top: the "off" form of a switch.
Shape Slashed(Shape s, Vec a, Vec b, float width, float gap);

Shape Move(Shape s, Vec offset);
Shape Turn(Shape s, Vec centre, float deg);
// Squeezes the shape across x about `centreX` by factor k in (0, 1].
Shape SqueezeX(Shape s, float centreX, float k);
Shape MirrorX(Shape s, float centreX);

}  // namespace icongen
