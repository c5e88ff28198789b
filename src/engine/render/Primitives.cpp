/*
 * Computes positions, normals, UVs and indices for each shape and passes them to one finishing
 * step that makes the mesh. The shape functions need not care which way their triangles wind,
 * since that step checks every triangle against its vertex normals before the mesh is filled. A
 * new mesh is made on every call; nothing is cached here.
 */
#include "engine/render/Primitives.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Mathf.h"

namespace engine {

namespace {

// Swaps each triangle's winding where it faces against the wanted outward normal.
void FaceOutwards(std::vector<uint32_t>& tris, const std::vector<Vector3>& v,
                  const std::vector<Vector3>& normals) {
    for (size_t i = 0; i + 2 < tris.size(); i += 3) {
        Vector3 a = v[tris[i]], b = v[tris[i + 1]], c = v[tris[i + 2]];
        Vector3 facing = Vector3::Cross(b - a, c - a);
        // Left unnormalised because only the sign of the dot product counts. A zero-area triangle
        // gives 0 and stays as it is.
        Vector3 wanted = normals[tris[i]] + normals[tris[i + 1]] + normals[tris[i + 2]];
        if (Vector3::Dot(facing, wanted) < 0.0f) std::swap(tris[i + 1], tris[i + 2]);
    }
}

std::shared_ptr<Mesh> Build(const char* name, std::vector<Vector3> v, std::vector<Vector3> n,
                            std::vector<Vector2> uv, std::vector<uint32_t> tris) {
    FaceOutwards(tris, v, n);
    auto mesh = std::make_shared<Mesh>(name);
    // A square grid first needs this at 255 by 255 cells, which has 256 * 256 = 65536 vertices.
    if (v.size() > 65535) mesh->indexFormat(IndexFormat::UInt32);
    mesh->vertices(std::move(v));
    mesh->normals(std::move(n));
    mesh->SetUVs(0, std::move(uv));
    mesh->SetTriangles(std::move(tris), 0, true);
    return mesh;
}

}  // namespace

std::shared_ptr<Mesh> Primitives::Sphere(float radius, int segments, int rings) {
    segments = std::max(segments, 3);
    rings = std::max(rings, 3);
    std::vector<Vector3> v, n;
    std::vector<Vector2> uv;
    for (int r = 0; r <= rings; ++r) {
        float phi = Mathf::PI * static_cast<float>(r) / static_cast<float>(rings);
        // The last column repeats the positions of the first so that u can end at 1 instead of
        // running back to 0 across the seam; 32 segments give 33 vertices per ring.
        for (int s = 0; s <= segments; ++s) {
            float theta = 2.0f * Mathf::PI * static_cast<float>(s) / static_cast<float>(segments);
            Vector3 dir{std::sin(phi) * std::cos(theta), std::cos(phi), std::sin(phi) * std::sin(theta)};
            v.push_back(dir * radius);
            n.push_back(dir);
            uv.push_back({static_cast<float>(s) / segments, 1.0f - static_cast<float>(r) / rings});
        }
    }
    std::vector<uint32_t> tris;
    uint32_t row = static_cast<uint32_t>(segments + 1);
    for (uint32_t r = 0; r < static_cast<uint32_t>(rings); ++r) {
        for (uint32_t s = 0; s < static_cast<uint32_t>(segments); ++s) {
            uint32_t a = r * row + s, b = a + row, c = a + 1, d = b + 1;
            // The vertices of a pole ring share one point, so each pole row drops the triangle
            // that would have two corners there. With 32 segments and 16 rings, 2 * 32 * 16 - 64 =
            // 960 triangles remain.
            if (r != 0) tris.insert(tris.end(), {a, b, c});
            if (r + 1 != static_cast<uint32_t>(rings)) tris.insert(tris.end(), {c, b, d});
        }
    }
    return Build("Sphere", std::move(v), std::move(n), std::move(uv), std::move(tris));
}

std::shared_ptr<Mesh> Primitives::Box(Vector3 size) {
    Vector3 h = size * 0.5f;
    std::vector<Vector3> v, n;
    std::vector<Vector2> uv;
    std::vector<uint32_t> tris;
    const Vector3 axes[6] = {{1, 0, 0}, {-1, 0, 0}, {0, 1, 0}, {0, -1, 0}, {0, 0, 1}, {0, 0, -1}};
    for (const Vector3& normal : axes) {
        // u must not be parallel to the normal or the cross product would be zero, hence X for the
        // top and bottom faces.
        Vector3 u = std::fabs(normal.y) > 0.5f ? Vector3{1, 0, 0} : Vector3{0, 1, 0};
        Vector3 w = Vector3::Cross(normal, u);
        uint32_t base = static_cast<uint32_t>(v.size());
        const float corners[4][2] = {{-1, -1}, {1, -1}, {1, 1}, {-1, 1}};
        for (const auto& c : corners) {
            // A corner of the cube from -1 to 1, then scaled by half the size: for size (2, 4, 6),
            // (1, -1, -1) becomes (1, -2, -3).
            Vector3 p = normal + u * c[0] + w * c[1];
            v.push_back(Vector3::Scale(p, h));
            n.push_back(normal);
            uv.push_back({c[0] * 0.5f + 0.5f, c[1] * 0.5f + 0.5f});
        }
        tris.insert(tris.end(), {base, base + 1, base + 2, base, base + 2, base + 3});
    }
    return Build("Box", std::move(v), std::move(n), std::move(uv), std::move(tris));
}

std::shared_ptr<Mesh> Primitives::Plane(float sizeX, float sizeZ, int cellsX, int cellsZ) {
    cellsX = std::max(cellsX, 1);
    cellsZ = std::max(cellsZ, 1);
    std::vector<Vector3> v, n;
    std::vector<Vector2> uv;
    for (int z = 0; z <= cellsZ; ++z) {
        for (int x = 0; x <= cellsX; ++x) {
            float fx = static_cast<float>(x) / cellsX, fz = static_cast<float>(z) / cellsZ;
            v.push_back({(fx - 0.5f) * sizeX, 0, (fz - 0.5f) * sizeZ});
            n.push_back(Vector3::up());
            uv.push_back({fx, fz});
        }
    }
    std::vector<uint32_t> tris;
    uint32_t row = static_cast<uint32_t>(cellsX + 1);
    for (uint32_t z = 0; z < static_cast<uint32_t>(cellsZ); ++z)
        for (uint32_t x = 0; x < static_cast<uint32_t>(cellsX); ++x) {
            // One cell has row = 2 and gives the triangles 0, 2, 1 and 1, 2, 3.
            uint32_t a = z * row + x, b = a + 1, c = a + row, d = c + 1;
            tris.insert(tris.end(), {a, c, b, b, c, d});
        }
    return Build("Plane", std::move(v), std::move(n), std::move(uv), std::move(tris));
}

}  // namespace engine
