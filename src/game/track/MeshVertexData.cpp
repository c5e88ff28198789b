/*
 * Compares vertices within a tolerance and hashes them to match the exact operator==.
 */
#include "game/track/MeshVertexData.h"

#include <functional>

#include "game/track/SplineExpressions.h"

namespace com::quivo::BezierCurve {

bool MeshVertexData::Approximately(const MeshVertexData& c1, const MeshVertexData& c2) {
    return SplineExpressions::Approximately(c1.position, c2.position) &&
           SplineExpressions::Approximately(c1.normal, c2.normal);
}

// Folds all eight floats, uv included. Vertices that are merely Approximately equal can hash
// differently, so this hash belongs with exact equality.
size_t MeshVertexData::GetHashCode() const {
    const float f[] = {position.x, position.y, position.z, normal.x, normal.y, normal.z, uv.x, uv.y};
    size_t h = 0;
    // +0.0f folds -0.0f onto 0.0f so equal values hash alike.
    for (float v : f) h = h * 1000003u ^ std::hash<float>{}(v + 0.0f);
    return h;
}

}  // namespace com::quivo::BezierCurve
