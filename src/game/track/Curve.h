#pragma once
// One unit segment of a track path: a circular arc that turns by `angle` degrees in a plane
// rotated `directionAngle` degrees about the travel axis and banks by `tilt` degrees.
// It bakes 11 samples (one every 0.1) at construction; queries interpolate between them
// and never evaluate trigonometry. A path places the segment by writing position,
// rotation and roll; the baked samples stay in the segment's own frame.
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Quaternion.h"
#include "engine/core/Vector.h"
#include "game/track/CurveData.h"
#include "game/track/CurveSample.h"

namespace com::quivo::BezierCurve {

class Curve {
public:
    Curve(float angle, float directionAngle, float tilt);
    explicit Curve(const CurveData& curveData);  // the record's length is not used

    float length = 1.0f;
    float angle = 0.0f;
    float directionAngle = 0.0f;
    float tilt = 0.0f;

    // Lift of this segment's start above the previous segment's end, along that end's up.
    float offset() const { return _offset; }
    void offset(float v) { _offset = v; }
    engine::Vector3 position() const { return _position; }
    void position(engine::Vector3 v) { _position = v; }
    engine::Quaternion rotation() const { return _rotation; }
    void rotation(engine::Quaternion v) { _rotation = v; }
    engine::Quaternion roll() const { return _roll; }
    void roll(engine::Quaternion v) { _roll = v; }

    // The baked samples in the segment's own frame (shared by clones).
    const std::vector<CurveSample>& samples() const { return *_samples; }
    // Bakes a fresh sample list from length, angle, directionAngle and tilt.
    std::vector<CurveSample> GetSamples() const;

    // Sample at distance d in the segment's own frame. Distances within the comparison
    // tolerance of 0 or length snap to them; others outside [0, length] throw
    // std::invalid_argument("Length = L Distance = d"). skipPrecision skips both.
    CurveSample GetLocalSample(float d, bool skipPrecision) const;
    // GetLocalSample placed by position, rotation and roll.
    CurveSample GetSample(float d, bool skipPrecision) const;

    // Shallow copy: the copy shares the baked samples.
    Curve Clone() const { return *this; }

    static bool ApproximatelySamples(const Curve& c1, const Curve& c2);
    bool ApproximatelySamples(const Curve& c) const { return ApproximatelySamples(*this, c); }
    static bool Approximately(const Curve& c1, const Curve& c2);
    bool Approximately(const Curve& c) const { return Approximately(*this, c); }

    // The text of the range error for a length and a distance.
    static std::string RangeMessage(float length, float distance);

private:
    float _offset = 0.0f;
    engine::Vector3 _position;
    engine::Quaternion _rotation;
    engine::Quaternion _roll;
    std::shared_ptr<const std::vector<CurveSample>> _samples;
};

}  // namespace com::quivo::BezierCurve
