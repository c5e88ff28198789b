#include "game/track/CurvePlatform.h"

#include "engine/core/Log.h"
#include "engine/render/Mesh.h"
#include "game/track/PlatformExtrusion.h"

namespace com::quivo::BezierCurve {

Spline CurvePlatform::GetSpline() const {
    Spline spline;
    const int n = curveData.length;
    if (n < 1) return spline;
    const float k = 1.0f / static_cast<float>(n);
    CurveData part;
    part.length = 1;
    part.angle = k * curveData.angle;
    part.directionAngle = curveData.directionAngle;
    part.tilt = k * curveData.tilt;
    spline.AddCurves(std::vector<CurveData>(static_cast<size_t>(n), part));
    return spline;
}

std::string CurvePlatform::SkipMessage(const std::string& why) const {
    return "Platform " + platformName + " of level " + levelName + " is not built: " + why;
}

std::shared_ptr<engine::Mesh> CurvePlatform::GetMesh(const Spline& spline) {
    std::string error;
    auto mesh = PlatformExtrusion::Build(platformShapes, platformShapeTransforms, curveData, spline, &error);
    if (!mesh) engine::Log::Error(SkipMessage(error));
    return mesh;
}

std::shared_ptr<engine::Mesh> CurvePlatform::Setup(const Spline* spline) {
    std::shared_ptr<engine::Mesh> mesh = spline ? GetMesh(*spline) : GetMesh(GetSpline());
    if (!mesh) return nullptr;
    mesh->hideFlags = engine::HideFlags::HideAndDontSave;
    mesh->name = "Dynamic";
    if (onMeshBuilt) onMeshBuilt(mesh);
    isSetup = true;
    return mesh;
}

bool CurvePlatform::IsFence() const {
    return !platformShapes.empty() && platformShapes[0] && platformShapes[0]->isFence();
}

float PlatformShapeTransform::curveOffsetdistanceTotal() const {
    if (!curveOffsetConnect) return 0.0f;
    const auto& list = curveOffsetConnect->platformShapeTransforms;
    if (curveOffsetTransformId < 0 || static_cast<size_t>(curveOffsetTransformId) >= list.size()) return 0.0f;
    return list[static_cast<size_t>(curveOffsetTransformId)].curveOffsetdistance;
}

}  // namespace com::quivo::BezierCurve
