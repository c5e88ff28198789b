#pragma once
// The authored path of one track platform: `length` unit segments that together turn by
// `angle` degrees in a plane set by `directionAngle` and bank by `tilt` degrees.
namespace com::quivo::BezierCurve {

struct CurveData {
    // Longest platform content may ask for: the sweep's time and memory grow with length.
    static constexpr int kMaxLength = 1000;
    int length = 1;               // unit segments, 1 .. kMaxLength
    float angle = 0.0f;           // total turn, degrees
    float directionAngle = 0.0f;  // turning plane about the travel axis: 0 flat, 90 vertical
    float tilt = 0.0f;            // total bank, degrees
};

}  // namespace com::quivo::BezierCurve
