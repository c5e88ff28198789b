/*
 * Provides the engine's vector value types, with the simple arithmetic inline and the longer
 * geometric operations only declared. Binary operators return new values, while compound
 * assignments, the non-const index operator and Normalize change the vector in place. Lengths are
 * built from sqrMagnitude, and normalized returns zero instead of dividing by a tiny length.
 * SmoothDamp also writes through its velocity argument, so that variable must outlive the call.
 */
#pragma once
// 2, 3 and 4 component float vectors. +Y is up, +Z forward (left-handed world).
#include <ostream>

#include "engine/core/Mathf.h"

namespace engine {

// Plain pair of floats, copied by value; a default-constructed one is (0, 0).
struct Vector2 {
    float x = 0.0f, y = 0.0f;
    constexpr Vector2() = default;
    constexpr Vector2(float x_, float y_) : x(x_), y(y_) {}

    // No range check: 0 selects x and every other index selects y. The reference points into this
    // object and is valid only as long as it is.
    float& operator[](int i) { return i == 0 ? x : y; }
    float operator[](int i) const { return i == 0 ? x : y; }
    constexpr Vector2 operator+(Vector2 o) const { return {x + o.x, y + o.y}; }
    constexpr Vector2 operator-(Vector2 o) const { return {x - o.x, y - o.y}; }
    constexpr Vector2 operator-() const { return {-x, -y}; }
    constexpr Vector2 operator*(float s) const { return {x * s, y * s}; }
    // The divisor is not tested; zero yields infinities or NaN, so callers such as normalized
    // check the length first.
    constexpr Vector2 operator/(float s) const { return {x / s, y / s}; }
    Vector2& operator+=(Vector2 o) {
        x += o.x;
        y += o.y;
        return *this;
    }
    Vector2& operator-=(Vector2 o) {
        x -= o.x;
        y -= o.y;
        return *this;
    }
    Vector2& operator*=(float s) {
        x *= s;
        y *= s;
        return *this;
    }
    // Compares components exactly, with no tolerance. Results that differ by rounding are unequal,
    // and a vector holding NaN does not equal itself.
    bool operator==(const Vector2&) const = default;

    // Skips the square root, so prefer it for comparing lengths, and compare it with a squared
    // limit: (3, 4) gives 25 for a length of 5.
    float sqrMagnitude() const { return x * x + y * y; }
    float magnitude() const { return Mathf::Sqrt(sqrMagnitude()); }
    // Gives zero when the length is 1e-5 or less, so a caller that needs a direction must handle a
    // zero result.
    Vector2 normalized() const;
    static float Dot(Vector2 a, Vector2 b) { return a.x * b.x + a.y * b.y; }
    static float Distance(Vector2 a, Vector2 b) { return (a - b).magnitude(); }
    // Clamps t to [0, 1], so the result stays between a and b: from (0, 0) to (10, 20), t 0.25
    // gives (2.5, 5) and t 2 gives (10, 20).
    static Vector2 Lerp(Vector2 a, Vector2 b, float t) { return a + (b - a) * Mathf::Clamp01(t); }
    // Extrapolates outside [0, 1]: from (0, 0) to (10, 20), t 2 gives (20, 40).
    static Vector2 LerpUnclamped(Vector2 a, Vector2 b, float t) { return a + (b - a) * t; }
    // Multiplies component by component, unlike Dot, which sums the products into one float.
    static Vector2 Scale(Vector2 a, Vector2 b) { return {a.x * b.x, a.y * b.y}; }
    static constexpr Vector2 zero() { return {0, 0}; }
    static constexpr Vector2 one() { return {1, 1}; }
    static constexpr Vector2 up() { return {0, 1}; }
    static constexpr Vector2 right() { return {1, 0}; }
};
// Lets the scalar stand on the left as well; the member operator covers only v * s.
inline constexpr Vector2 operator*(float s, Vector2 v) { return v * s; }

struct Vector3 {
    float x = 0.0f, y = 0.0f, z = 0.0f;
    constexpr Vector3() = default;
    constexpr Vector3(float x_, float y_, float z_) : x(x_), y(y_), z(z_) {}
    // Two arguments put the vector in the z = 0 plane.
    constexpr Vector3(float x_, float y_) : x(x_), y(y_), z(0.0f) {}
    // Explicit, so a Vector2 never turns into a Vector3 unnoticed; xy() is the way back and drops
    // z.
    constexpr explicit Vector3(Vector2 v) : x(v.x), y(v.y), z(0.0f) {}

    // Any index other than 0 or 1 selects z, including negative ones.
    float& operator[](int i) { return i == 0 ? x : (i == 1 ? y : z); }
    float operator[](int i) const { return i == 0 ? x : (i == 1 ? y : z); }
    constexpr Vector3 operator+(Vector3 o) const { return {x + o.x, y + o.y, z + o.z}; }
    constexpr Vector3 operator-(Vector3 o) const { return {x - o.x, y - o.y, z - o.z}; }
    constexpr Vector3 operator-() const { return {-x, -y, -z}; }
    constexpr Vector3 operator*(float s) const { return {x * s, y * s, z * s}; }
    constexpr Vector3 operator/(float s) const { return {x / s, y / s, z / s}; }
    Vector3& operator+=(Vector3 o) {
        x += o.x;
        y += o.y;
        z += o.z;
        return *this;
    }
    Vector3& operator-=(Vector3 o) {
        x -= o.x;
        y -= o.y;
        z -= o.z;
        return *this;
    }
    Vector3& operator*=(float s) {
        x *= s;
        y *= s;
        z *= s;
        return *this;
    }
    Vector3& operator/=(float s) {
        x /= s;
        y /= s;
        z /= s;
        return *this;
    }
    bool operator==(const Vector3&) const = default;
    constexpr Vector2 xy() const { return {x, y}; }

    float sqrMagnitude() const { return x * x + y * y + z * z; }
    float magnitude() const { return Mathf::Sqrt(sqrMagnitude()); }
    // Unit vector, or zero for a vector too short to normalise.
    Vector3 normalized() const;
    // In-place form of normalized(); a too-short vector is overwritten with zero and its direction
    // is lost.
    void Normalize() { *this = normalized(); }

    static float Dot(Vector3 a, Vector3 b) { return a.x * b.x + a.y * b.y + a.z * b.z; }
    // Order matters, since swapping a and b negates the result. right() x up() is (0, 0, 1), which
    // is forward(). Parallel inputs give zero.
    static Vector3 Cross(Vector3 a, Vector3 b) {
        return {a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x};
    }
    static Vector3 Normalize(Vector3 v) { return v.normalized(); }
    static float Distance(Vector3 a, Vector3 b) { return (a - b).magnitude(); }
    static Vector3 Lerp(Vector3 a, Vector3 b, float t) { return a + (b - a) * Mathf::Clamp01(t); }
    static Vector3 LerpUnclamped(Vector3 a, Vector3 b, float t) { return a + (b - a) * t; }
    static Vector3 Scale(Vector3 a, Vector3 b) { return {a.x * b.x, a.y * b.y, a.z * b.z}; }
    // Works per component, so the result may equal neither input: (1, 5, 0) and (3, 2, 0) give (1,
    // 2, 0). Together with Max this yields the corners of a box around two points.
    static Vector3 Min(Vector3 a, Vector3 b) {
        return {Mathf::Min(a.x, b.x), Mathf::Min(a.y, b.y), Mathf::Min(a.z, b.z)};
    }
    static Vector3 Max(Vector3 a, Vector3 b) {
        return {Mathf::Max(a.x, b.x), Mathf::Max(a.y, b.y), Mathf::Max(a.z, b.z)};
    }
    // The part of v along onNormal, or zero when onNormal is too short to give a direction.
    static Vector3 Project(Vector3 v, Vector3 onNormal);
    static Vector3 ProjectOnPlane(Vector3 v, Vector3 planeNormal);
    // Expects a unit normal, as it does not divide by the normal's length. (1, -1, 0) against (0,
    // 1, 0) has dot -1 and becomes (1, 1, 0).
    static Vector3 Reflect(Vector3 dir, Vector3 normal) { return dir - normal * (2.0f * Dot(dir, normal)); }
    static Vector3 ClampMagnitude(Vector3 v, float maxLength);
    static Vector3 MoveTowards(Vector3 current, Vector3 target, float maxDistanceDelta);
    // Unsigned angle in degrees.
    static float Angle(Vector3 from, Vector3 to);
    // Same size as Angle, negated when the turn from from to to is opposite to axis; only the side
    // axis points to matters, not its length.
    static float SignedAngle(Vector3 from, Vector3 to, Vector3 axis);
    // Clamps t, and falls back to a straight blend when either vector is nearly zero and so has no
    // direction to turn.
    static Vector3 Slerp(Vector3 a, Vector3 b, float t);
    // With the default maxSpeed the distance covered is not capped. smoothTime is raised to at
    // least 0.0001, so zero is accepted.
    static Vector3 SmoothDamp(Vector3 current, Vector3 target, Vector3& velocity, float smoothTime,
                              float deltaTime, float maxSpeed = Mathf::Infinity);

    static constexpr Vector3 zero() { return {0, 0, 0}; }
    static constexpr Vector3 one() { return {1, 1, 1}; }
    static constexpr Vector3 up() { return {0, 1, 0}; }
    static constexpr Vector3 down() { return {0, -1, 0}; }
    static constexpr Vector3 right() { return {1, 0, 0}; }
    static constexpr Vector3 left() { return {-1, 0, 0}; }
    static constexpr Vector3 forward() { return {0, 0, 1}; }
    static constexpr Vector3 back() { return {0, 0, -1}; }
};
inline constexpr Vector3 operator*(float s, Vector3 v) { return v * s; }

// Carries four independent components; w gets no special treatment in the arithmetic or in Dot.
struct Vector4 {
    float x = 0.0f, y = 0.0f, z = 0.0f, w = 0.0f;
    constexpr Vector4() = default;
    constexpr Vector4(float x_, float y_, float z_, float w_) : x(x_), y(y_), z(z_), w(w_) {}
    // Appends w to a Vector3; xyz() takes the first three back without dividing by w.
    constexpr Vector4(Vector3 v, float w_) : x(v.x), y(v.y), z(v.z), w(w_) {}
    // Any index other than 0, 1 or 2 selects w.
    float& operator[](int i) { return i == 0 ? x : (i == 1 ? y : (i == 2 ? z : w)); }
    float operator[](int i) const { return i == 0 ? x : (i == 1 ? y : (i == 2 ? z : w)); }
    constexpr Vector4 operator+(Vector4 o) const { return {x + o.x, y + o.y, z + o.z, w + o.w}; }
    constexpr Vector4 operator-(Vector4 o) const { return {x - o.x, y - o.y, z - o.z, w - o.w}; }
    constexpr Vector4 operator*(float s) const { return {x * s, y * s, z * s, w * s}; }
    bool operator==(const Vector4&) const = default;
    constexpr Vector3 xyz() const { return {x, y, z}; }
    static float Dot(Vector4 a, Vector4 b) { return a.x * b.x + a.y * b.y + a.z * b.z + a.w * b.w; }
};

// These print components in parentheses, such as (1, 2), using whatever precision the stream is
// set to.
std::ostream& operator<<(std::ostream& os, const Vector2& v);
std::ostream& operator<<(std::ostream& os, const Vector3& v);
std::ostream& operator<<(std::ostream& os, const Vector4& v);

}  // namespace engine
