/*
 * Provides tolerance tests for floats, vectors and quaternions, a mesh bend and a texture
 * rotation. The wider comparisons all reduce to the float one, so changing `precision` shifts them
 * together, along with the end snapping in Spline::GetSample. PathDeform samples the spline once
 * per vertex and builds a new mesh, leaving the source as it was.
 */
#include "game/track/SplineExpressions.h"

#include "engine/core/Mathf.h"
#include "engine/mesh/Mesh.h"
#include "game/track/Spline.h"

using engine::Mesh;
using engine::Vector2;
using engine::Vector3;

namespace com::quivo::BezierCurve {

bool SplineExpressions::Approximately(float a, float b) { return engine::Mathf::Abs(b - a) < precision; }

bool SplineExpressions::Approximately(Vector2 a, Vector2 b) {
    return Approximately(a.x, b.x) && Approximately(a.y, b.y);
}

bool SplineExpressions::Approximately(Vector3 a, Vector3 b) {
    return Approximately(a.x, b.x) && Approximately(a.y, b.y) && Approximately(a.z, b.z);
}

bool SplineExpressions::Approximately(engine::Vector4 a, engine::Vector4 b) {
    return Approximately(a.x, b.x) && Approximately(a.y, b.y) && Approximately(a.z, b.z) &&
           Approximately(a.w, b.w);
}

// Compares components, not orientations: q and -q describe the same rotation but do not match
// here.
bool SplineExpressions::Approximately(const engine::Quaternion& a, const engine::Quaternion& b) {
    return Approximately(engine::Vector4(a.x, a.y, a.z, a.w), engine::Vector4(b.x, b.y, b.z, b.w));
}

std::shared_ptr<Mesh> SplineExpressions::PathDeform(const Spline& spline, const Mesh& source,
                                                    Vector3 offset) {
    auto mesh = std::make_shared<Mesh>(source.name);
    const std::vector<Vector3>& src = source.vertices();
    const std::vector<Vector3>& srcNormals = source.normals();
    std::vector<Vector3> verts(src.size()), norms(src.size());
    for (size_t i = 0; i < src.size(); ++i) {
        const Vector3 v = src[i];
        // A source with fewer normals than vertices gets straight up for the rest.
        const Vector3 n = i < srcNormals.size() ? srcNormals[i] : Vector3::up();
        const float x = offset.x + v.x;
        // GetSample throws outside the path, so the distance is clamped: on a path of length 3, x
        // = 3.4 samples at 3.
        const float d = engine::Mathf::Max(0.0f, engine::Mathf::Min(spline.length(), x));
        const MeshVertexData bent =
            spline.GetSample(d).Bent(MeshVertexData(Vector3(x, offset.y + v.y, offset.z + v.z), n));
        verts[i] = bent.position;
        norms[i] = bent.normal;
    }
    mesh->vertices(std::move(verts));
    mesh->normals(std::move(norms));
    // Vertices keep their order and count, so texture coordinates and triangle indices carry over
    // unchanged.
    mesh->SetUVs(0, source.uv(0));
    mesh->SetTriangles(source.triangles(), 0, true);
    return mesh;
}

void SplineExpressions::RotateUVs(std::vector<Vector2>& uvs, float r) {
    const float c = engine::Mathf::Cos(r), s = engine::Mathf::Sin(r);
    for (Vector2& t : uvs) {
        // Both coordinates are read before t is overwritten. A quarter turn takes (1, 0.5) to
        // (0.5, 1).
        const float u = t.x - 0.5f, v = t.y - 0.5f;
        t = Vector2(c * u - s * v + 0.5f, s * u + c * v + 0.5f);
    }
}

}  // namespace com::quivo::BezierCurve
