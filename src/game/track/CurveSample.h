#pragma once
// One baked point of a track path: position, rotation (without roll), the separate roll,
// the cross-section scale and the distance along its segment (or whole path), with the
// travel, up and lateral directions derived from the rotation. Samples are values and are
// never changed after they are made.
#include "engine/core/Quaternion.h"
#include "engine/core/Vector.h"
#include "game/track/MeshVertexData.h"

namespace com::quivo::BezierCurve {

class CurveSample {
public:
    engine::Vector3 position;
    engine::Quaternion rotation;
    engine::Quaternion roll;
    engine::Vector3 scale{1, 1, 1};  // only y (height) and z (width) matter when bending
    float distance = 0.0f;
    engine::Vector3 binormal{1, 0, 0};  // rotation * +X: direction of travel
    engine::Vector3 normal{0, 1, 0};    // rotation * +Y: up
    engine::Vector3 tangent{0, 0, 1};   // rotation * +Z: lateral

    CurveSample() = default;
    // Derives the three directions from rotation (the roll does not enter them).
    CurveSample(engine::Vector3 position, engine::Quaternion rotation, engine::Quaternion roll,
                engine::Vector3 scale, float distance);
    CurveSample(engine::Vector3 position, engine::Vector3 binormal, engine::Vector3 normal,
                engine::Vector3 tangent, engine::Quaternion rotation, engine::Quaternion roll,
                engine::Vector3 scale, float distance);

    // t clamped to [0, 1]; directions are interpolated, not recomputed.
    static CurveSample Lerp(const CurveSample& a, const CurveSample& b, float t);
    CurveSample Lerp(const CurveSample& c, float t) const { return Lerp(*this, c, t); }

    // Places the sample in a parent frame; distance is kept.
    static CurveSample Transform(const CurveSample& s, engine::Vector3 position, engine::Quaternion rotation,
                                 engine::Quaternion roll, engine::Vector3 scale);
    CurveSample Transform(engine::Vector3 p, engine::Quaternion r, engine::Quaternion rl,
                          engine::Vector3 sc) const {
        return Transform(*this, p, r, rl, sc);
    }

    // Bends a vertex onto the sample: its y and z (scaled by the sample's height and width)
    // are placed across the path; its x only chose the sample and is discarded.
    static MeshVertexData Bent(const CurveSample& s, const MeshVertexData& v);
    MeshVertexData Bent(const MeshVertexData& v) const { return Bent(*this, v); }
    // As Bent, then subtracts pivot (unrotated) from the position.
    static MeshVertexData Bent(const CurveSample& s, const MeshVertexData& v, engine::Vector3 pivot);
    MeshVertexData Bent(const MeshVertexData& v, engine::Vector3 pivot) const {
        return Bent(*this, v, pivot);
    }

    // Distance, position and rotation within the comparison tolerance.
    static bool Approximately(const CurveSample& c1, const CurveSample& c2);
    bool Approximately(const CurveSample& c) const { return Approximately(*this, c); }
};

}  // namespace com::quivo::BezierCurve
