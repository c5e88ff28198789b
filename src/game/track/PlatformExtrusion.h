#pragma once
// Sweeps a platform's cross-sections along its path into one mesh: decimation of gentle
// stretches, profile thinning, rounded and curled ends, end caps with their border bands,
// texture layout, and authored meshes bent along the path. CurvePlatform drives it; the
// authoring tool and the benchmark call it directly.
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

class PlatformExtrusion {
public:
    using ShapeList = std::vector<std::shared_ptr<const PlatformShape>>;

    // Builds the combined mesh (one submesh, bounds computed). Null shapes are skipped.
    // The transforms list receives the builder's write-backs (fenced ends turn their caps
    // on, borders of a bordered top store their derived settings) only when the build
    // succeeds. On authored data the sweep cannot honour (a fence profile under 13
    // vertices, a trim beyond the path, an end too short for its treatment, an empty
    // path) it returns null, writes nothing back and puts the reason in *error.
    static std::shared_ptr<engine::Mesh> Build(const ShapeList& shapes,
                                               std::vector<PlatformShapeTransform>& transforms,
                                               const CurveData& curveData, const Spline& spline,
                                               std::string* error = nullptr);

    // The sample decimation step for a per-segment turn and bank (degrees): 1 to 4.
    static int QualityStep(float turn, float bank);
};

}  // namespace com::quivo::BezierCurve
