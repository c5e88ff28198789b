/*
 * Turns an authored path and its shapes into one mesh and gives it to the object's filter and
 * colliders. Enabling runs Setup, which takes the path from GetSpline when none is passed, lets
 * GetMesh sweep the shapes along it and assigns the result. A failed build is logged and nothing
 * is assigned. The reflection blocks register the authored fields under their names.
 */
#include "game/track/CurvePlatform.h"

#include "engine/core/Log.h"
#include "engine/mesh/Mesh.h"
#include "engine/mesh/MeshFilter.h"
#include "engine/physics/MeshCollider.h"
#include "engine/reflect/TypeRegistry.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Transform.h"
#include "game/track/PlatformExtrusion.h"

namespace com::quivo::BezierCurve {

CIRRUS_REFLECT(CurveData) {
    t.Field("length", &CurveData::length)
        .Range(1, CurveData::kMaxLength)
        .Field("angle", &CurveData::angle)
        .Field("directionAngle", &CurveData::directionAngle)
        .Field("tilt", &CurveData::tilt);
}

CIRRUS_REFLECT(PlatformShapeTransform) {
    using T = PlatformShapeTransform;
    // The sweep multiplies both trims by 10 and casts them to int; a bound of 1000 keeps that
    // product within 10000.
    t.Field("useCurveOffset", &T::useCurveOffset)
        .Field("pivot", &T::pivot)
        .Field("offset", &T::offset)
        .Field("scale", &T::scale)
        .Field("useScaleCurveY", &T::useScaleCurveY)
        .Field("scaleCurveY", &T::scaleCurveY)
        .Field("scaleCurveZ", &T::scaleCurveZ)
        .Field("textureScale", &T::textureScale)
        .Field("textureOffset", &T::textureOffset)
        .Field("startFence", &T::startFence)
        .Field("finishFence", &T::finishFence)
        .Field("startCap", &T::startCap)
        .Field("finishCap", &T::finishCap)
        .Field("startTrim", &T::startTrim)
        .Range(-1.0e3f, 1.0e3f)
        .Field("lengthTrim", &T::lengthTrim)
        .Range(-1.0e3f, 1.0e3f)
        .Field("curveOffsetConnect", &T::curveOffsetConnect)
        .Field("curveOffsetTransformId", &T::curveOffsetTransformId)
        .Field("curveOffsetdistance", &T::curveOffsetdistance)
        .Field("useplatformMesh", &T::useplatformMesh)
        .Field("platformMesh", &T::platformMesh);
}

CIRRUS_REFLECT(CurvePlatform) {
    t.Field("platformShapes", &CurvePlatform::platformShapes)
        .Field("platformShapeTransforms", &CurvePlatform::platformShapeTransforms)
        .Field("curveData", &CurvePlatform::curveData)
        .Field("isSetup", &CurvePlatform::isSetup);
}

Spline CurvePlatform::GetSpline() const {
    Spline spline;
    const int n = curveData.length;
    // Out of range: no path, and GetMesh reports the field.
    if (n < 1 || n > CurveData::kMaxLength) return spline;
    // Length 3 with angle 90 gives three unit segments of 30 degrees each. directionAngle names
    // the plane of the turn, not an amount, so it is copied whole.
    const float k = 1.0f / static_cast<float>(n);
    CurveData part;
    part.length = 1;
    part.angle = k * curveData.angle;
    part.directionAngle = curveData.directionAngle;
    part.tilt = k * curveData.tilt;
    spline.AddCurves(std::vector<CurveData>(static_cast<size_t>(n), part));
    return spline;
}

std::string CurvePlatform::Describe() const {
    const engine::GameObject* go = gameObject();
    if (!go) return "Platform (detached) of level ?";
    std::string path = go->name();
    const engine::Transform* root = go->transform();
    // Climbs to the root and puts each ancestor's name in front, except the root's own: Piece
    // under Group under Level gives "Group/Piece", and Level is reported as the level.
    for (const engine::Transform* p = root->parent(); p; p = p->parent()) {
        root = p;
        if (p->parent()) path = p->gameObject()->name() + "/" + path;
    }
    // An object without a parent is its own root, so there is no level to name.
    const std::string level = root == go->transform() ? "?" : root->gameObject()->name();
    return "Platform " + path + " of level " + level;
}

std::shared_ptr<engine::Mesh> CurvePlatform::GetMesh(const Spline& spline) {
    std::string error;
    auto mesh = PlatformExtrusion::Build(platformShapes, platformShapeTransforms, curveData, spline, &error);
    if (!mesh) engine::Log::Error(Describe() + " is not built: " + error);
    return mesh;
}

std::shared_ptr<engine::Mesh> CurvePlatform::Setup(const Spline* spline) {
    std::shared_ptr<engine::Mesh> mesh = spline ? GetMesh(*spline) : GetMesh(GetSpline());
    if (!mesh) return nullptr;
    mesh->hideFlags = engine::HideFlags::HideAndDontSave;
    mesh->name = "Dynamic";
    if (engine::GameObject* go = gameObject()) {
        // A missing filter or collider is passed over, and the mesh is still returned to the
        // caller.
        if (auto* filter = go->GetComponent<engine::MeshFilter>()) filter->sharedMesh(mesh);
        for (auto* collider : go->GetComponents<engine::MeshCollider>()) collider->sharedMesh(mesh);
    }
    isSetup = true;
    return mesh;
}

bool CurvePlatform::IsFence() const {
    // An empty list or a null first entry counts as no fence.
    return !platformShapes.empty() && platformShapes[0] && platformShapes[0]->isFence();
}

// Each enable builds a new mesh; isSetup is not consulted.
void CurvePlatform::OnEnable() { Setup(nullptr); }

float PlatformShapeTransform::curveOffsetdistanceTotal() const {
    // Reads the connected platform's own field and does not follow that platform's connection
    // further. With no connection, or an index outside its list, the result is 0, and AddRings
    // then measures texture distance from 0.
    const CurvePlatform* other = curveOffsetConnect.get();
    if (!other) return 0.0f;
    const auto& list = other->platformShapeTransforms;
    if (curveOffsetTransformId < 0 || static_cast<size_t>(curveOffsetTransformId) >= list.size()) return 0.0f;
    return list[static_cast<size_t>(curveOffsetTransformId)].curveOffsetdistance;
}

}  // namespace com::quivo::BezierCurve
