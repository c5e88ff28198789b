/*
 * Builds, converts and blends rotations held as quaternions, with angles in degrees at the
 * interface and radians inside. The builders return unit quaternions, and zero-length input falls
 * back to the identity instead of dividing by zero. A quaternion and its negative are the same
 * rotation, so the angle and blending code first picks the sign that gives the shorter way.
 */
#include "engine/core/Quaternion.h"

namespace engine {

namespace {

// Quaternion of an orthonormal basis given as matrix columns.
Quaternion FromBasis(Vector3 c0, Vector3 c1, Vector3 c2) {
    float m00 = c0.x, m10 = c0.y, m20 = c0.z;
    float m01 = c1.x, m11 = c1.y, m21 = c1.z;
    float m02 = c2.x, m12 = c2.y, m22 = c2.z;
    float trace = m00 + m11 + m22;
    Quaternion q;
    // The branches choose a component that is safely away from zero to divide by, as s is four
    // times it. For the identity the trace is 3, s is 4 and w comes out as 1.
    if (trace > 0.0f) {
        float s = Mathf::Sqrt(trace + 1.0f) * 2.0f;
        q = {(m21 - m12) / s, (m02 - m20) / s, (m10 - m01) / s, 0.25f * s};
    } else if (m00 > m11 && m00 > m22) {
        float s = Mathf::Sqrt(1.0f + m00 - m11 - m22) * 2.0f;
        q = {0.25f * s, (m01 + m10) / s, (m02 + m20) / s, (m21 - m12) / s};
    } else if (m11 > m22) {
        float s = Mathf::Sqrt(1.0f + m11 - m00 - m22) * 2.0f;
        q = {(m01 + m10) / s, 0.25f * s, (m12 + m21) / s, (m02 - m20) / s};
    } else {
        float s = Mathf::Sqrt(1.0f + m22 - m00 - m11) * 2.0f;
        q = {(m02 + m20) / s, (m12 + m21) / s, 0.25f * s, (m10 - m01) / s};
    }
    return q.normalized();
}

float WrapDegrees(float a) {
    a = Mathf::Repeat(a, 360.0f);
    // Rounding can lift a tiny negative angle to 360 itself; this keeps the result below 360.
    return a >= 360.0f ? 0.0f : a;
}

}  // namespace

// Holds for a unit quaternion, and is cheaper than building a matrix for one vector.
Vector3 Quaternion::operator*(const Vector3& v) const {
    // v' = v + 2w(q×v) + 2 q×(q×v)
    Vector3 q{x, y, z};
    Vector3 t = Vector3::Cross(q, v) * 2.0f;
    return v + t * w + Vector3::Cross(q, t);
}

Quaternion Quaternion::normalized() const {
    float m = Mathf::Sqrt(Dot(*this, *this));
    if (m < 1e-12f) return identity();
    return {x / m, y / m, z / m, w / m};
}

// Dividing the conjugate by the squared length gives the true inverse even when q is not of unit
// length.
Quaternion Quaternion::Inverse(const Quaternion& q) {
    float n = Dot(q, q);
    if (n < 1e-20f) return identity();
    return {-q.x / n, -q.y / n, -q.z / n, q.w / n};
}

Quaternion Quaternion::AngleAxis(float angleDeg, Vector3 axis) {
    Vector3 u = axis.normalized();
    if (u == Vector3::zero()) return identity();
    // Quaternions carry half the angle: 90 degrees about y gives y and w of about 0.7071.
    float h = angleDeg * Mathf::Deg2Rad * 0.5f;
    float s = Mathf::Sin(h);
    return {u.x * s, u.y * s, u.z * s, Mathf::Cos(h)};
}

// Turns about z first, then x, then y. eulerAngles takes rotations apart in this same order, so
// both must change together.
Quaternion Quaternion::Euler(float ex, float ey, float ez) {
    return AngleAxis(ey, Vector3::up()) * AngleAxis(ex, Vector3::right()) * AngleAxis(ez, Vector3::forward());
}

Vector3 Quaternion::eulerAngles() const {
    Quaternion q = normalized();
    // Rotation matrix entries needed for the y·x·z decomposition.
    float r12 = 2.0f * (q.y * q.z - q.w * q.x);
    float r02 = 2.0f * (q.x * q.z + q.w * q.y);
    float r22 = 1.0f - 2.0f * (q.x * q.x + q.y * q.y);
    float r10 = 2.0f * (q.x * q.y + q.w * q.z);
    float r11 = 1.0f - 2.0f * (q.x * q.x + q.z * q.z);
    float r00 = 1.0f - 2.0f * (q.y * q.y + q.z * q.z);
    float r20 = 2.0f * (q.x * q.z - q.w * q.y);
    // Rounding can push the sine just past 1, where Asin has no result.
    float sx = Mathf::Clamp(-r12, -1.0f, 1.0f);
    float ax, ay, az;
    // Beyond about 89.7 degrees of pitch the terms for yaw and roll both approach zero, and their
    // Atan2 results would be mostly noise.
    if (Mathf::Abs(sx) > 0.99999f) {
        // Looking straight up or down: roll folds into yaw.
        ax = sx > 0 ? 90.0f : -90.0f;
        ay = Mathf::Atan2(-r20, r00) * Mathf::Rad2Deg;
        az = 0.0f;
    } else {
        ax = Mathf::Asin(sx) * Mathf::Rad2Deg;
        ay = Mathf::Atan2(r02, r22) * Mathf::Rad2Deg;
        az = Mathf::Atan2(r10, r11) * Mathf::Rad2Deg;
    }
    // Angles come back in [0, 360), so a pitch of −30 reads as 330.
    return {WrapDegrees(ax), WrapDegrees(ay), WrapDegrees(az)};
}

void Quaternion::ToAngleAxis(float& angleDeg, Vector3& axis) const {
    Quaternion q = normalized();
    // Keeps the angle within 0 to 180: 270 degrees about an axis becomes 90 about its opposite.
    if (q.w < 0) q = {-q.x, -q.y, -q.z, -q.w};
    angleDeg = 2.0f * Mathf::Acos(Mathf::Clamp(q.w, -1.0f, 1.0f)) * Mathf::Rad2Deg;
    float s = Mathf::Sqrt(Mathf::Max(0.0f, 1.0f - q.w * q.w));
    // With almost no rotation the axis has no direction, so a fixed one stands in.
    axis = s < 1e-6f ? Vector3::right() : Vector3{q.x / s, q.y / s, q.z / s};
}

Quaternion Quaternion::LookRotation(Vector3 forward, Vector3 up) {
    Vector3 f = forward.normalized();
    if (f == Vector3::zero()) return identity();
    Vector3 r = Vector3::Cross(up, f);
    // When up is zero or parallel to the view direction there is no sideways axis, so the shortest
    // turn from forward is used and the roll is left to it.
    if (r.sqrMagnitude() < 1e-12f) return FromToRotation(Vector3::forward(), f);
    r = r.normalized();
    // Recomputed from f and r, so up need not be perpendicular to forward.
    Vector3 u = Vector3::Cross(f, r);
    return FromBasis(r, u, f);
}

Quaternion Quaternion::FromToRotation(Vector3 from, Vector3 to) {
    Vector3 a = from.normalized(), b = to.normalized();
    if (a == Vector3::zero() || b == Vector3::zero()) return identity();
    float d = Vector3::Dot(a, b);
    if (d >= 1.0f - 1e-6f) return identity();
    // Opposite vectors give a zero cross product and no axis, so a half turn about a perpendicular
    // one is made. The up axis steps in when a lies along right.
    if (d <= -1.0f + 1e-6f) {
        Vector3 axis = Vector3::Cross(Vector3::right(), a);
        if (axis.sqrMagnitude() < 1e-6f) axis = Vector3::Cross(Vector3::up(), a);
        return AngleAxis(180.0f, axis);
    }
    Vector3 c = Vector3::Cross(a, b);
    // Adding 1 to the cosine halves the angle once normalized: for perpendicular vectors the cross
    // product has length 1 and w is 1, which is 90 degrees.
    return Quaternion{c.x, c.y, c.z, 1.0f + d}.normalized();
}

float Quaternion::Angle(const Quaternion& a, const Quaternion& b) {
    float d = Mathf::Min(Mathf::Abs(Dot(a, b)), 1.0f);
    // The dot product is the cosine of half the angle, hence the doubling. Near 1 it returns
    // exactly 0, which RotateTowards tests before dividing.
    return d > 1.0f - 1e-6f ? 0.0f : Mathf::Acos(d) * 2.0f * Mathf::Rad2Deg;
}

Quaternion Quaternion::SlerpUnclamped(const Quaternion& a, const Quaternion& b0, float t) {
    Quaternion b = b0;
    float d = Dot(a, b);
    if (d < 0.0f) {
        b = {-b.x, -b.y, -b.z, -b.w};
        d = -d;
    }
    // Nearly equal rotations make s too small to divide by, and at that distance a straight blend
    // is practically the same.
    if (d > 0.9995f) return LerpUnclamped(a, b, t);
    float theta = Mathf::Acos(Mathf::Clamp(d, -1.0f, 1.0f));
    float s = Mathf::Sin(theta);
    float wa = Mathf::Sin((1.0f - t) * theta) / s;
    float wb = Mathf::Sin(t * theta) / s;
    return Quaternion{a.x * wa + b.x * wb, a.y * wa + b.y * wb, a.z * wa + b.z * wb, a.w * wa + b.w * wb}
        .normalized();
}

Quaternion Quaternion::Slerp(const Quaternion& a, const Quaternion& b, float t) {
    return SlerpUnclamped(a, b, Mathf::Clamp01(t));
}

Quaternion Quaternion::LerpUnclamped(const Quaternion& a, const Quaternion& b, float t) {
    float sign = Dot(a, b) < 0.0f ? -1.0f : 1.0f;
    return Quaternion{a.x + (b.x * sign - a.x) * t, a.y + (b.y * sign - a.y) * t,
                      a.z + (b.z * sign - a.z) * t, a.w + (b.w * sign - a.w) * t}
        .normalized();
}

Quaternion Quaternion::Lerp(const Quaternion& a, const Quaternion& b, float t) {
    return LerpUnclamped(a, b, Mathf::Clamp01(t));
}

Quaternion Quaternion::RotateTowards(const Quaternion& from, const Quaternion& to, float maxDegreesDelta) {
    float angle = Angle(from, to);
    if (angle == 0.0f) return to;
    // With 90 degrees to go and a step of 30, t is 1/3. The cap at 1 stops it at the target.
    return SlerpUnclamped(from, to, Mathf::Min(1.0f, maxDegreesDelta / angle));
}

std::ostream& operator<<(std::ostream& os, const Quaternion& q) {
    return os << "(" << q.x << ", " << q.y << ", " << q.z << ", " << q.w << ")";
}

}  // namespace engine
