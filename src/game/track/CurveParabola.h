#pragma once
// A parabola of span positionXMax and peak height positionXMax / 2, shifted by
// (offsetX, offsetY): the arc of a jump between two points of a track.
namespace com::quivo::BezierCurve {

class CurveParabola {
public:
    CurveParabola(float PositionXMax, float offsetX, float offsetY);

    float length = 0.0f;  // arc length over the span, computed once
    float positionXMax = 0.0f;
    float offsetX = 0.0f;
    float offsetY = 0.0f;

    float GetLength() const { return length; }
    float PositionY(float PositionX) const;
    // The descending branch: the x past the peak where the height is PositionY.
    float PositionX(float PositionY) const;
};

}  // namespace com::quivo::BezierCurve
