/*
 * Bakes an arc of constant bend and bank into a table of samples and answers distance queries by
 * blending two neighbours. The constructor stores the angles first and bakes afterwards; the table
 * is then immutable. GetSample puts the stored position, rotation and roll on top of
 * GetLocalSample, so moving a segment needs no new bake.
 */
#include "game/track/Curve.h"

#include <charconv>
#include <stdexcept>

#include "engine/core/Mathf.h"
#include "game/track/SplineExpressions.h"

using engine::Mathf;
using engine::Quaternion;
using engine::Vector3;

namespace com::quivo::BezierCurve {

namespace {
// Shortest decimal text that reads back as the same float: 1 -> "1", 1.2f -> "1.2".
std::string General(float v) {
    char buf[32];
    auto res = std::to_chars(buf, buf + sizeof buf, v);
    return std::string(buf, res.ptr);
}
}  // namespace

Curve::Curve(float a, float d, float t) : angle(a), directionAngle(d), tilt(t) {
    // length still has its default of 1 here, also for a CurveData record. Changing length or an
    // angle later does not rebake the table.
    _samples = std::make_shared<const std::vector<CurveSample>>(GetSamples());
}

Curve::Curve(const CurveData& c) : Curve(c.angle, c.directionAngle, c.tilt) {}

std::vector<CurveSample> Curve::GetSamples() const {
    std::vector<CurveSample> out;
    // Ten steps per unit plus the starting point: length 1 gives 11 samples.
    const int n = Mathf::RoundToInt(length * 10.0f + 1.0f);
    if (n <= 0) return out;
    out.reserve(static_cast<size_t>(n));
    const int m = n - 1;
    const float s = m > 0 ? length / static_cast<float>(m) : 0.0f;
    const float yaw = m > 0 ? -angle / static_cast<float>(m) : 0.0f;
    const float rollStep = m > 0 ? -tilt / static_cast<float>(m) : 0.0f;
    // With angle 90 and 10 steps each turn is -9 degrees. This half step of +4.5 makes the first
    // chord point at -4.5, midway between the headings 0 and -9 at its two ends.
    const Quaternion half =
        Quaternion::AngleAxis(m > 0 ? angle / (2.0f * static_cast<float>(m)) : 0.0f, Vector3::up());
    const Quaternion plane = Quaternion::AngleAxis(-directionAngle, Vector3::right());
    const Quaternion planeBack = Quaternion::AngleAxis(directionAngle, Vector3::right());
    const Vector3 chord(s, 0.0f, 0.0f);

    Vector3 a, q;
    float dist = 0.0f;
    for (int i = 0; i < n; ++i) {
        const Quaternion turn = Quaternion::AngleAxis(yaw * static_cast<float>(i), Vector3::up());
        a += turn * chord;
        // Taking one chord off puts sample 0 at the origin, since the sum already holds a chord at
        // i = 0.
        Vector3 p = plane * (half * (a - chord));
        Quaternion rot = plane * turn * planeBack;
        Quaternion rl = Quaternion::AngleAxis(rollStep * static_cast<float>(i), Vector3::right());
        dist += (p - q).magnitude();
        q = p;
        // The last distance is set to length itself, so rounding in the summed chords cannot leave
        // the table short of its end.
        out.emplace_back(p, rot, rl, Vector3::one(), i == n - 1 ? length : dist);
    }
    return out;
}

std::string Curve::RangeMessage(float len, float d) {
    return "Length = " + General(len) + " Distance = " + General(d);
}

CurveSample Curve::GetLocalSample(float d, bool skipPrecision) const {
    if (!skipPrecision) {
        if (SplineExpressions::Approximately(d, length))
            d = length;
        else if (SplineExpressions::Approximately(d, 0.0f))
            d = 0.0f;
        if (d < 0.0f || d > length) throw std::invalid_argument(RangeMessage(length, d));
    }
    const std::vector<CurveSample>& list = *_samples;
    if (list.empty()) throw std::invalid_argument(RangeMessage(length, d));
    // Callers that skip the check promise 0 <= d <= length; clamp anyway so a broken
    // promise can never read outside the table.
    const int last = static_cast<int>(list.size()) - 1;
    // Samples lie 0.1 apart, so the index follows from the distance: d = 0.37 picks samples 3 and
    // 4 and blends them with t = 0.7. On an exact sample both indices agree, and the division by a
    // zero gap is skipped.
    const int lo = Mathf::Clamp(Mathf::FloorToInt(d * 10.0f), 0, last);
    const int hi = Mathf::Clamp(Mathf::CeilToInt(d * 10.0f), 0, last);
    const CurveSample& a = list[static_cast<size_t>(lo)];
    const CurveSample& b = list[static_cast<size_t>(hi)];
    const float t = lo == hi ? 0.0f : (d - a.distance) / (b.distance - a.distance);
    return CurveSample::Lerp(a, b, t);
}

CurveSample Curve::GetSample(float d, bool skipPrecision) const {
    return GetLocalSample(d, skipPrecision).Transform(_position, _rotation, _roll, Vector3::one());
}

bool Curve::ApproximatelySamples(const Curve& c1, const Curve& c2) {
    return SplineExpressions::Approximately(c1.length, c2.length) &&
           SplineExpressions::Approximately(c1.angle, c2.angle) &&
           SplineExpressions::Approximately(c1.directionAngle, c2.directionAngle) &&
           SplineExpressions::Approximately(c1.tilt, c2.tilt);
}

bool Curve::Approximately(const Curve& c1, const Curve& c2) {
    return ApproximatelySamples(c1, c2) && SplineExpressions::Approximately(c1._position, c2._position) &&
           SplineExpressions::Approximately(c1._rotation, c2._rotation);
}

}  // namespace com::quivo::BezierCurve
