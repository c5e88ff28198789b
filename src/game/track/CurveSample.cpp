/*
 * Makes path samples and works with them in three ways: blending two, placing one in a parent
 * frame and bending a vertex onto one. Each operation returns a new value. Roll stays apart from
 * rotation until a vertex is bent, so the three directions describe the path without its bank.
 */
#include "game/track/CurveSample.h"

#include "engine/core/Mathf.h"
#include "game/track/SplineExpressions.h"

using engine::Quaternion;
using engine::Vector3;

namespace com::quivo::BezierCurve {

CurveSample::CurveSample(Vector3 p, Quaternion r, Quaternion rl, Vector3 sc, float d)
    : position(p),
      rotation(r),
      roll(rl),
      scale(sc),
      distance(d),
      binormal(r * Vector3(1, 0, 0)),
      normal(r * Vector3(0, 1, 0)),
      tangent(r * Vector3(0, 0, 1)) {}

CurveSample::CurveSample(Vector3 p, Vector3 b, Vector3 n, Vector3 t, Quaternion r, Quaternion rl, Vector3 sc,
                         float d)
    : position(p), rotation(r), roll(rl), scale(sc), distance(d), binormal(b), normal(n), tangent(t) {}

CurveSample CurveSample::Lerp(const CurveSample& a, const CurveSample& b, float t) {
    // The clamp is what keeps the unclamped blends below between a and b. Blended directions can
    // be shorter than 1: halfway between two perpendicular ones the length is about 0.71.
    t = engine::Mathf::Clamp01(t);
    return CurveSample(
        Vector3::LerpUnclamped(a.position, b.position, t), Vector3::LerpUnclamped(a.binormal, b.binormal, t),
        Vector3::LerpUnclamped(a.normal, b.normal, t), Vector3::LerpUnclamped(a.tangent, b.tangent, t),
        Quaternion::LerpUnclamped(a.rotation, b.rotation, t), Quaternion::LerpUnclamped(a.roll, b.roll, t),
        Vector3::LerpUnclamped(a.scale, b.scale, t), a.distance + (b.distance - a.distance) * t);
}

CurveSample CurveSample::Transform(const CurveSample& s, Vector3 p, Quaternion r, Quaternion rl, Vector3 sc) {
    // The parent's rotation stands on the left because quaternion products depend on order: the
    // sample's own turn happens inside the parent frame. This constructor derives the directions
    // anew from the combined rotation.
    return CurveSample(p + r * s.position, r * s.rotation, rl * s.roll, Vector3::Scale(sc, s.scale),
                       s.distance);
}

MeshVertexData CurveSample::Bent(const CurveSample& s, const MeshVertexData& v) {
    // Roll acts first, banking the cross-section about its travel axis, and rotation then turns it
    // with the path.
    Quaternion q = s.rotation * s.roll;
    Vector3 across(0.0f, v.position.y * s.scale.y, v.position.z * s.scale.z);
    return MeshVertexData(s.position + q * across, q * v.normal, v.uv);
}

MeshVertexData CurveSample::Bent(const CurveSample& s, const MeshVertexData& v, Vector3 pivot) {
    MeshVertexData r = Bent(s, v);
    r.position -= pivot;
    return r;
}

bool CurveSample::Approximately(const CurveSample& c1, const CurveSample& c2) {
    return SplineExpressions::Approximately(c1.distance, c2.distance) &&
           SplineExpressions::Approximately(c1.position, c2.position) &&
           SplineExpressions::Approximately(c1.rotation, c2.rotation);
}

}  // namespace com::quivo::BezierCurve
