/*
 * Defines the vector operations that need a degenerate case handled: normalising, projecting,
 * measuring angles, interpolating and damping. Each tests for lengths too small to divide by and
 * returns a defined result instead. The functions keep no state between calls; SmoothDamp carries
 * its motion in the caller's velocity.
 */
#include "engine/core/Vector.h"

namespace engine {

namespace {
constexpr float kNormaliseEpsilon = 1e-5f;
}

Vector2 Vector2::normalized() const {
    float m = magnitude();
    return m > kNormaliseEpsilon ? *this / m : zero();
}

Vector3 Vector3::normalized() const {
    float m = magnitude();
    return m > kNormaliseEpsilon ? *this / m : zero();
}

// Example: (3, 4, 0) onto (2, 0, 0) has dot 6 and sqr 4, giving (3, 0, 0). Dividing by sqr means
// onNormal need not be unit length.
Vector3 Vector3::Project(Vector3 v, Vector3 onNormal) {
    float sqr = Dot(onNormal, onNormal);
    if (sqr < Mathf::Epsilon) return zero();
    return onNormal * (Dot(v, onNormal) / sqr);
}

// With a near-zero planeNormal the projection is zero, so v comes back unchanged.
Vector3 Vector3::ProjectOnPlane(Vector3 v, Vector3 planeNormal) { return v - Project(v, planeNormal); }

Vector3 Vector3::ClampMagnitude(Vector3 v, float maxLength) {
    float sqr = v.sqrMagnitude();
    // Comparing squares saves the root for vectors already short enough. (3, 4, 0) limited to 2 is
    // scaled by 2/5 to (1.2, 1.6, 0).
    if (sqr > maxLength * maxLength) return v * (maxLength / Mathf::Sqrt(sqr));
    return v;
}

Vector3 Vector3::MoveTowards(Vector3 current, Vector3 target, float maxDistanceDelta) {
    Vector3 d = target - current;
    float sqr = d.sqrMagnitude();
    // The zero test prevents a division by zero below. A negative step never snaps to target; it
    // moves current away from it.
    if (sqr == 0.0f || (maxDistanceDelta >= 0.0f && sqr <= maxDistanceDelta * maxDistanceDelta))
        return target;
    return current + d * (maxDistanceDelta / Mathf::Sqrt(sqr));
}

float Vector3::Angle(Vector3 from, Vector3 to) {
    float denom = Mathf::Sqrt(from.sqrMagnitude() * to.sqrMagnitude());
    if (denom < 1e-15f) return 0.0f;
    // Rounding can push the cosine just past 1 or -1, where the arc cosine is undefined.
    float d = Mathf::Clamp(Dot(from, to) / denom, -1.0f, 1.0f);
    return Mathf::Acos(d) * Mathf::Rad2Deg;
}

float Vector3::SignedAngle(Vector3 from, Vector3 to, Vector3 axis) {
    float a = Angle(from, to);
    Vector3 c = Cross(from, to);
    // The sign says which side of axis the cross product falls on: right to up about forward is
    // +90, up to right is -90. A zero dot product keeps the angle positive.
    return Dot(axis, c) < 0.0f ? -a : a;
}

// Turns the direction and blends the length separately. From (2, 0, 0) to (0, 4, 0) at t 0.5, the
// direction turns 45 degrees and the length is 3, giving about (2.12, 2.12, 0).
Vector3 Vector3::Slerp(Vector3 a, Vector3 b, float t) {
    t = Mathf::Clamp01(t);
    float ma = a.magnitude(), mb = b.magnitude();
    if (ma < 1e-6f || mb < 1e-6f) return LerpUnclamped(a, b, t);
    Vector3 na = a / ma, nb = b / mb;
    float d = Mathf::Clamp(Dot(na, nb), -1.0f, 1.0f);
    float theta = Mathf::Acos(d) * t;
    Vector3 rel = (nb - na * d).normalized();
    // Parallel or opposite inputs leave no perpendicular part, so one is chosen; for opposite
    // vectors it fixes the plane of the half turn. Switching to up when na lies close to the x
    // axis keeps the cross product away from zero.
    if (rel == zero()) rel = Cross(na, Mathf::Abs(na.x) < 0.9f ? right() : up()).normalized();
    Vector3 dir = na * Mathf::Cos(theta) + rel * Mathf::Sin(theta);
    return dir * Mathf::LerpUnclamped(ma, mb, t);
}

// Steps a critically damped spring towards target. Pass the same velocity variable on each call,
// since it is both read and updated.
Vector3 Vector3::SmoothDamp(Vector3 current, Vector3 target, Vector3& velocity, float smoothTime,
                            float deltaTime, float maxSpeed) {
    smoothTime = Mathf::Max(0.0001f, smoothTime);
    float omega = 2.0f / smoothTime;
    float x = omega * deltaTime;
    // Approximates e^-x without calling an exponential: at x = 1 it gives 1 / 2.715, about 0.368.
    float exp = 1.0f / (1.0f + x + 0.48f * x * x + 0.235f * x * x * x);
    Vector3 change = current - target;
    Vector3 originalTo = target;
    change = ClampMagnitude(change, maxSpeed * smoothTime);
    // Moves the working target to within maxSpeed * smoothTime of current, which is why originalTo
    // was saved first.
    target = current - change;
    Vector3 temp = (velocity + change * omega) * deltaTime;
    velocity = (velocity - temp * omega) * exp;
    Vector3 output = target + (change + temp) * exp;
    // A positive dot product means output has passed the real target, so it snaps there and
    // velocity becomes zero.
    if (Dot(originalTo - current, output - originalTo) > 0.0f) {
        output = originalTo;
        velocity = (output - originalTo) / deltaTime;
    }
    return output;
}

std::ostream& operator<<(std::ostream& os, const Vector2& v) {
    return os << "(" << v.x << ", " << v.y << ")";
}
std::ostream& operator<<(std::ostream& os, const Vector3& v) {
    return os << "(" << v.x << ", " << v.y << ", " << v.z << ")";
}
std::ostream& operator<<(std::ostream& os, const Vector4& v) {
    return os << "(" << v.x << ", " << v.y << ", " << v.z << ", " << v.w << ")";
}

}  // namespace engine
