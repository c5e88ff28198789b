#pragma once
// A piece of track: an authored path (curveData) and an ordered list of cross-section
// shapes with per-shape settings. Setup sweeps them into one mesh named "Dynamic" and
// hands it to the object's mesh filter and colliders. A platform whose first shape is a
// fence counts as a fence for sounds, physics materials and the ball.
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "game/track/CurveData.h"
#include "game/track/PlatformShape.h"
#include "game/track/PlatformShapeTransform.h"
#include "game/track/Spline.h"

namespace engine {
class Mesh;
}

namespace com::quivo::BezierCurve {

class CurvePlatform {
public:
    std::vector<std::shared_ptr<const PlatformShape>> platformShapes;  // shared assets, swept in order
    std::vector<PlatformShapeTransform> platformShapeTransforms;       // matched to shapes by index
    CurveData curveData;
    bool isSetup = false;  // the mesh has been built and assigned

    // Names used in authoring messages ("platform P of level L").
    std::string platformName = "CurvePlatform";
    std::string levelName = "?";

    // Receives the built mesh (the object's mesh filter and every mesh collider).
    std::function<void(const std::shared_ptr<engine::Mesh>&)> onMeshBuilt;

    // The path: curveData.length unit segments sharing the turn and bank equally.
    Spline GetSpline() const;
    // The combined mesh, or null (with the reason logged) when the authored data cannot be
    // swept. Writes back into platformShapeTransforms as the sweep defines.
    std::shared_ptr<engine::Mesh> GetMesh(const Spline& spline);
    // Builds, marks transient, names "Dynamic" and assigns the mesh; sets isSetup. Null
    // spline: GetSpline. Returns the mesh (null when the platform is skipped).
    std::shared_ptr<engine::Mesh> Setup(const Spline* spline = nullptr);

    bool IsFence() const;
    // The log line for a platform that is not built.
    std::string SkipMessage(const std::string& why) const;
};

}  // namespace com::quivo::BezierCurve
