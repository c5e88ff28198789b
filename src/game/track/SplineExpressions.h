#pragma once
// Comparison helpers shared by the track geometry (tolerance `precision`) and the mesh
// operations that bend meshes along a path.
#include <memory>
#include <vector>

#include "engine/core/Quaternion.h"
#include "engine/core/Vector.h"

namespace engine {
class Mesh;
}

namespace com::quivo::BezierCurve {

class Spline;

class SplineExpressions {
public:
    static inline float precision = 1e-5f;

    // |b - a| < precision (strict); vectors and quaternions component by component.
    static bool Approximately(float a, float b);
    static bool Approximately(engine::Vector2 a, engine::Vector2 b);
    static bool Approximately(engine::Vector3 a, engine::Vector3 b);
    static bool Approximately(engine::Vector4 a, engine::Vector4 b);
    static bool Approximately(const engine::Quaternion& a, const engine::Quaternion& b);

    // A new mesh: sourceMesh bent along the spline, its x measured from offset.x along the
    // path. Vertices beyond either end are flattened onto the end cross-section.
    static std::shared_ptr<engine::Mesh> PathDeform(const Spline& spline, const engine::Mesh& sourceMesh,
                                                    engine::Vector3 offset);

    // Rotates texture coordinates in place about (0.5, 0.5) by r radians.
    static void RotateUVs(std::vector<engine::Vector2>& uvs, float r);
};

}  // namespace com::quivo::BezierCurve
