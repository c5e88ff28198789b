#pragma once
// A piece of track: an authored path (curveData) and an ordered list of cross-section
// shapes with per-shape settings. Each time it becomes enabled in play it sweeps them into
// one mesh named "Dynamic" and hands it to the object's MeshFilter and every MeshCollider.
// A platform whose first shape is a fence counts as a fence for sounds, physics materials
// and the ball.
#include <memory>
#include <string>
#include <vector>

#include "engine/scene/Behaviour.h"
#include "game/track/CurveData.h"
#include "game/track/PlatformShape.h"
#include "game/track/PlatformShapeTransform.h"
#include "game/track/Spline.h"

namespace engine {
class Mesh;
}

namespace com::quivo::BezierCurve {

class CurvePlatform : public engine::Behaviour {
public:
    std::vector<std::shared_ptr<const PlatformShape>> platformShapes;  // shared assets, swept in order
    std::vector<PlatformShapeTransform> platformShapeTransforms;       // matched to shapes by index
    CurveData curveData;
    bool isSetup = false;  // the mesh has been built and assigned

    // The path: curveData.length unit segments sharing the turn and bank equally.
    Spline GetSpline() const;
    // The combined mesh, or null (with the reason logged, naming platform and level) when
    // the authored data cannot be swept. Writes back into platformShapeTransforms.
    std::shared_ptr<engine::Mesh> GetMesh(const Spline& spline);
    // Builds, marks transient, names "Dynamic" and assigns the mesh; sets isSetup. Null
    // spline: GetSpline. Returns the mesh (null when the platform is skipped).
    std::shared_ptr<engine::Mesh> Setup(const Spline* spline = nullptr);

    bool IsFence() const;

    void OnEnable() override;

    // "Platform <object path> of level <root name>": which piece an authoring message means.
    std::string Describe() const;
};

}  // namespace com::quivo::BezierCurve
