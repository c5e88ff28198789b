#pragma once
// One vertex of a cross-section or source mesh before it is bent onto a path sample.
#include <cstddef>

#include "engine/core/Vector.h"

namespace com::quivo::BezierCurve {

struct MeshVertexData {
    engine::Vector3 position;
    engine::Vector3 normal;
    engine::Vector2 uv;

    MeshVertexData() = default;
    MeshVertexData(engine::Vector3 p, engine::Vector3 n) : position(p), normal(n) {}
    MeshVertexData(engine::Vector3 p, engine::Vector3 n, engine::Vector2 t) : position(p), normal(n), uv(t) {}

    // Position and normal within the comparison tolerance; uv is ignored.
    static bool Approximately(const MeshVertexData& c1, const MeshVertexData& c2);
    bool Approximately(const MeshVertexData& c) const { return Approximately(*this, c); }

    bool operator==(const MeshVertexData&) const = default;
    bool Equals(const MeshVertexData& o) const { return *this == o; }
    size_t GetHashCode() const;
};

}  // namespace com::quivo::BezierCurve
