#pragma once
// Per-shape settings of one platform, matched to its shapes by index: placement, scale,
// texture layout, end treatment and trims. The platform's builder writes some of them
// back (fenced ends switch their caps on; borders take a copy of the top's settings).
#include <memory>

#include "engine/anim/AnimationCurve.h"
#include "engine/core/Ref.h"
#include "engine/core/Vector.h"

namespace engine {
class Mesh;
}

namespace com::quivo::BezierCurve {

class CurvePlatform;

class PlatformShapeTransform {
public:
    bool useCurveOffset = false;  // sweep along a path displaced by offset; texture distance along it
    engine::Vector2 pivot;        // subtracted after bending as (0, pivot.y, -pivot.x)
    engine::Vector2 offset;       // profile shift: x lateral, y up
    engine::Vector2 scale{1, 1};  // profile scale: x lateral, y up
    bool useScaleCurveY = false;  // height from scaleCurveY; otherwise scaleCurveZ serves both
    // Width and height factors over the normalised path position (0..1). A curve without
    // keys counts as absent: factor 1.
    engine::AnimationCurve scaleCurveY;
    engine::AnimationCurve scaleCurveZ;
    engine::Vector2 textureScale{1, 1};  // x: across the profile, y: along the path
    engine::Vector2 textureOffset;       // x: across the profile, y: along-path distance
    bool startFence = false;             // round or curl the start (forces startCap)
    bool finishFence = false;            // round or curl the finish (forces finishCap)
    bool startCap = false;
    bool finishCap = false;
    float startTrim = -1.0f;   // when > 0: units cut from the start
    float lengthTrim = -1.0f;  // when > 0: units kept after the start cut
    // Platform whose texture distance this one continues (may be empty).
    engine::Ref<CurvePlatform> curveOffsetConnect;
    int curveOffsetTransformId = 0;
    float curveOffsetdistance = -1.0f;  // texture distance offered to connected platforms
    bool useplatformMesh = false;       // bend platformMesh instead of sweeping a profile
    // Set by code (meshes are not an authored asset kind); copied with the platform.
    std::shared_ptr<const engine::Mesh> platformMesh;

    // The connected platform's offered distance, or 0 without a connection (or with an
    // index it does not have).
    float curveOffsetdistanceTotal() const;

    // Field-by-field copy; the scale curves are independent copies.
    PlatformShapeTransform Clone() const { return *this; }
};

}  // namespace com::quivo::BezierCurve
