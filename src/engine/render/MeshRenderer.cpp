/*
 * Places the mesh of the object's MeshFilter in the world: bounds gives its world box, and Collect
 * appends one DrawItem for each submesh that has a material. Both read the filter, mesh and
 * transform anew at each call, so nothing is cached here. The items hold plain pointers to the
 * material and this renderer, so both must outlive the drawing.
 */
#include "engine/render/MeshRenderer.h"

#include "engine/mesh/MeshFilter.h"
#include "engine/render/Camera.h"
#include "engine/render/DrawItem.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Transform.h"

namespace engine {

namespace {

// A box with extents (1, 2, 0) turned 90° about z gives x = (0, 1, 0) and y = (-2, 0, 0), so ext
// is (2, 1, 0). The absolute values keep opposite signs from cancelling.
Bounds TransformBounds(const Bounds& local, const Matrix4x4& m) {
    Vector3 c = m.MultiplyPoint3x4(local.center);
    Vector3 e = local.extents;
    // Extents of the rotated box: sum of absolute matrix columns scaled by the extents.
    Vector3 x = m.MultiplyVector({e.x, 0, 0}), y = m.MultiplyVector({0, e.y, 0}),
            z = m.MultiplyVector({0, 0, e.z});
    Vector3 ext{std::fabs(x.x) + std::fabs(y.x) + std::fabs(z.x),
                std::fabs(x.y) + std::fabs(y.y) + std::fabs(z.y),
                std::fabs(x.z) + std::fabs(y.z) + std::fabs(z.z)};
    Bounds b;
    b.center = c;
    b.extents = ext;
    return b;
}

}  // namespace

Bounds MeshRenderer::bounds() const {
    auto* filter = GetComponent<MeshFilter>();
    if (!filter || !filter->sharedMesh()) return Bounds(transform()->position(), Vector3::zero());
    return TransformBounds(filter->sharedMesh()->bounds(), transform()->localToWorldMatrix());
}

void MeshRenderer::Collect(const Camera& camera, std::vector<DrawItem>& out) {
    auto* filter = GetComponent<MeshFilter>();
    if (!filter || !filter->sharedMesh() || _materials.empty()) return;
    const Mesh& mesh = *filter->sharedMesh();
    if (mesh.vertexCount() == 0) return;
    Matrix4x4 model = transform()->localToWorldMatrix();
    // Measured to the centre of the whole mesh, so its submeshes share one distance.
    float distance =
        Vector3::Distance(camera.transform()->position(), model.MultiplyPoint3x4(mesh.bounds().center));
    int count = std::max(mesh.subMeshCount(), 1);
    for (int s = 0; s < count && s < mesh.subMeshCount(); ++s) {
        // The last material serves submeshes beyond the list: 2 materials and 4 submeshes pick 0,
        // 1, 1, 1. The empty check above keeps size() - 1 from wrapping.
        const Material* m = _materials[std::min<size_t>(static_cast<size_t>(s), _materials.size() - 1)].get();
        if (!m) continue;
        DrawItem item;
        item.queue = m->renderQueue();
        item.material = m;
        item.distance = distance;
        item.mesh = filter->sharedMesh();
        item.submesh = s;
        item.model = model;
        item.block = propertyBlock();
        item.renderer = this;
        item.castShadows = _castShadows;
        out.push_back(item);
    }
}

}  // namespace engine

#include "engine/reflect/TypeRegistry.h"

namespace engine {

CIRRUS_REFLECT(MeshRenderer) { t.Base<Renderer>(); }

}  // namespace engine
