/*
 * Joins unit segments into one path and answers queries by distance along it. The AddCurves
 * overloads append copies and then call UpdateCurves, which places the segments, sets the length
 * and has BakeSamples store their samples in path space. The queries read those baked samples, not
 * the segments, so a segment changed through curves() shows up only after UpdateCurves runs again.
 */
#include "game/track/Spline.h"

#include <stdexcept>

#include "engine/core/Mathf.h"
#include "game/track/SplineExpressions.h"

using engine::Mathf;
using engine::Quaternion;
using engine::Vector3;

namespace com::quivo::BezierCurve {

void Spline::AddCurves(const std::vector<const CurveData*>& curveDatas) {
    for (const CurveData* c : curveDatas)
        if (c) _curves.emplace_back(*c);
    UpdateCurves();
}

void Spline::AddCurves(const std::vector<CurveData>& curveDatas) {
    _curves.reserve(_curves.size() + curveDatas.size());
    for (const CurveData& c : curveDatas) _curves.emplace_back(c);
    UpdateCurves();
}

void Spline::AddCurves(const std::vector<const Curve*>& curves) {
    for (const Curve* c : curves)
        if (c) _curves.push_back(*c);
    UpdateCurves();
}

void Spline::UpdateCurves() {
    if (_curves.empty()) return;
    _curves[0].position(Vector3::zero());
    _curves[0].rotation(Quaternion::identity());
    _curves[0].roll(Quaternion::identity());
    // Runs front to back because each segment is placed from the end of the one before, which must
    // already be in its final place.
    for (size_t k = 1; k < _curves.size(); ++k) {
        const Curve& prev = _curves[k - 1];
        const CurveSample e = prev.GetSample(prev.length, false);
        Curve& c = _curves[k];
        // The lift follows the path's own up direction at the joint, not world up: the offset is
        // rotated by the end sample's rotation first.
        c.position(e.position + e.rotation * Vector3(0.0f, c.offset(), 0.0f));
        c.rotation(e.rotation);
        c.roll(e.roll);
    }
    // A segment counts as 1 whatever its shape, so three segments span distances 0 to 3.
    _length = static_cast<float>(_curves.size());
    BakeSamples();
}

void Spline::BakeSamples() {
    samples.clear();
    samples.reserve(_curves.size());
    for (const Curve& c : _curves) {
        std::vector<CurveSample>& list = samples.emplace_back();
        list.reserve(c.samples().size());
        for (const CurveSample& s : c.samples())
            list.push_back(s.Transform(c.position(), c.rotation(), c.roll(), Vector3::one()));
    }
}

// The whole part of d picks the segment and the fraction picks two neighbouring samples to blend.
// Snapping comes first so that rounding just past an end does not throw.
CurveSample Spline::GetSample(float d) const {
    if (SplineExpressions::Approximately(d, _length))
        d = _length;
    else if (SplineExpressions::Approximately(d, 0.0f))
        d = 0.0f;
    if (d < 0.0f || d > _length || samples.empty())
        throw std::invalid_argument(Curve::RangeMessage(_length, d));
    const int k = Mathf::FloorToInt(d);
    const int count = static_cast<int>(samples.size());
    // At d equal to the length, k is one past the last segment, so the path's final sample is the
    // answer.
    if (k >= count) return samples.back().back();
    const std::vector<CurveSample>& list = samples[static_cast<size_t>(k)];
    const float local = d - static_cast<float>(k);
    const int last = static_cast<int>(list.size()) - 1;
    // Relies on samples standing 0.1 apart. For d = 2.37, k is 2 and local is 0.37, giving samples
    // 3 and 4 and t = (0.37 - 0.3) / 0.1 = 0.7.
    const int lo = Mathf::Clamp(Mathf::FloorToInt(local * 10.0f), 0, last);
    const int hi = Mathf::Clamp(Mathf::CeilToInt(local * 10.0f), 0, last);
    const CurveSample& a = list[static_cast<size_t>(lo)];
    const CurveSample& b = list[static_cast<size_t>(hi)];
    // When d falls on a sample, lo equals hi and the division would be by zero.
    const float t = lo == hi ? 0.0f : (local - a.distance) / (b.distance - a.distance);
    return CurveSample::Lerp(a, b, t);
}

std::vector<CurveSample> Spline::GetSamples() const {
    std::vector<CurveSample> out;
    out.reserve(samples.size() * 10 + 1);
    for (size_t k = 0; k < samples.size(); ++k) {
        const std::vector<CurveSample>& list = samples[k];
        // Later segments start at sample 1, so a joint is represented by the earlier segment's
        // end: three segments give 11 + 10 + 10 = 31 samples.
        for (size_t j = k == 0 ? 0 : 1; j < list.size(); ++j) {
            const CurveSample& s = list[j];
            out.emplace_back(s.position, s.binormal, s.normal, s.tangent, s.rotation, s.roll, s.scale,
                             s.distance + static_cast<float>(k));
        }
    }
    return out;
}

std::vector<CurveSample> Spline::GetSamples(const engine::AnimationCurve* scaleCurveY,
                                            const engine::AnimationCurve* scaleCurveZ) const {
    if (scaleCurveY && scaleCurveY->length() == 0) scaleCurveY = nullptr;
    if (scaleCurveZ && scaleCurveZ->length() == 0) scaleCurveZ = nullptr;
    std::vector<CurveSample> out;
    out.reserve(samples.size() * 10 + 1);
    for (size_t k = 0; k < samples.size(); ++k) {
        const std::vector<CurveSample>& list = samples[k];
        for (size_t j = k == 0 ? 0 : 1; j < list.size(); ++j) {
            const CurveSample& s = list[j];
            const float p = s.distance + static_cast<float>(k);
            // Curves are read at the fraction of the whole path: distance 1.5 on a path of length
            // 3 reads them at 0.5.
            const float u = Mathf::Clamp(p / _length, 0.0f, 1.0f);
            const float y = scaleCurveY ? scaleCurveY->Evaluate(u) : 1.0f;
            const float z = scaleCurveZ ? scaleCurveZ->Evaluate(u) : 1.0f;
            // The new scale replaces the baked sample's own scale; it is not multiplied into it.
            out.emplace_back(s.position, s.binormal, s.normal, s.tangent, s.rotation, s.roll,
                             Vector3(0.0f, y, z), p);
        }
    }
    return out;
}

// Brings a distance into the range GetSample accepts on a path that has segments.
float Spline::clampLength(float d) const {
    if (d > _length) return _length;
    if (d <= 0.0f) return 0.0f;
    return d;
}

}  // namespace com::quivo::BezierCurve
