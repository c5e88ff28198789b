#include "engine/physics/MeshShapeCache.h"

#include <algorithm>
#include <mutex>
#include <vector>

#include "engine/physics/TriangleMeshShape.h"

namespace engine {

namespace {

struct Entry {
    std::weak_ptr<Mesh> mesh;  // compared by identity: a new mesh at a freed one's address is another mesh
    const Mesh* address;
    uint64_t version;
    Vector3 scale;
    std::weak_ptr<TriangleMeshShape> shape;
};

std::mutex& CacheMutex() {
    static std::mutex m;
    return m;
}

std::vector<Entry>& Entries() {
    static std::vector<Entry> entries;
    return entries;
}

bool SameMesh(const Entry& e, const std::shared_ptr<Mesh>& mesh) {
    if (e.address != mesh.get()) return false;
    return !e.mesh.owner_before(mesh) && !mesh.owner_before(e.mesh) && !e.mesh.expired();
}

}  // namespace

std::shared_ptr<TriangleMeshShape> MeshShapeCache::Get(const std::shared_ptr<Mesh>& mesh, Vector3 scale) {
    if (!mesh) return nullptr;
    const uint64_t version = mesh->version();
    {
        std::lock_guard<std::mutex> lock(CacheMutex());
        auto& entries = Entries();
        std::erase_if(entries, [](const Entry& e) { return e.shape.expired() || e.mesh.expired(); });
        for (const Entry& e : entries)
            if (SameMesh(e, mesh) && e.version == version && e.scale == scale)
                if (auto shape = e.shape.lock()) return shape;
    }
    // Built outside the lock, so one thread's build does not hold up another's: two threads
    // asking for the same new shape at once may both build it (two equal shapes).
    std::vector<Vector3> vertices = mesh->vertices();
    for (Vector3& v : vertices) v = Vector3::Scale(v, scale);
    auto shape = std::make_shared<TriangleMeshShape>(std::move(vertices), mesh->triangles());
    std::lock_guard<std::mutex> lock(CacheMutex());
    Entries().push_back({mesh, mesh.get(), version, scale, shape});
    return shape;
}

}  // namespace engine
