#pragma once
// A track path: unit segments chained end to end. Each segment starts where the previous
// one ends (lifted by its `offset`), with the same heading and the roll carried on, so
// banking never changes where the path goes. Queries take a path distance in [0, length].
#include <vector>

#include "engine/anim/AnimationCurve.h"
#include "game/track/Curve.h"
#include "game/track/CurveData.h"
#include "game/track/CurveSample.h"

namespace com::quivo::BezierCurve {

class Spline {
public:
    Spline() = default;

    // Path length: the number of segments.
    float length() const { return _length; }
    void length(float v) { _length = v; }
    const std::vector<Curve>& curves() const { return _curves; }
    std::vector<Curve>& curves() { return _curves; }

    // Per segment, its 11 samples in path space (rebuilt by BakeSamples). Segment k+1's
    // first sample coincides with segment k's last; a sample's distance is within its
    // segment, so its path distance is k + distance.
    std::vector<std::vector<CurveSample>> samples;

    // Null entries are skipped; both re-place and re-bake the path.
    void AddCurves(const std::vector<const CurveData*>& curveDatas);
    void AddCurves(const std::vector<CurveData>& curveDatas);
    void AddCurves(const std::vector<const Curve*>& curves);
    void UpdateCurves();
    void BakeSamples();

    // Path-space sample at path distance d (snaps within tolerance of the ends; throws
    // std::invalid_argument("Length = L Distance = d") outside, or on an empty path).
    CurveSample GetSample(float d) const;
    // Every sample once, joints not repeated, with path distances: 10 * segments + 1.
    std::vector<CurveSample> GetSamples() const;
    // As GetSamples, with scale (0, Y, Z) from the two curves at the normalised path
    // position; a null curve (or one without keys) gives 1.
    std::vector<CurveSample> GetSamples(const engine::AnimationCurve* scaleCurveY,
                                        const engine::AnimationCurve* scaleCurveZ) const;

    float clampLength(float d) const;

private:
    float _length = 0.0f;
    std::vector<Curve> _curves;
};

}  // namespace com::quivo::BezierCurve
