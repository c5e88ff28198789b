/*
 * Replaces runs of unmoving opaque draws that share a queue and material with one world-space
 * mesh. Batch is called for each camera with a sorted list; it asks IsSettled which items have
 * stopped changing, looks the group up by the hash from KeyOf, and calls Merge only when no usable
 * mesh is stored. EndFrame then drops what has gone unused, so it belongs after the last camera of
 * a frame.
 */
#include "engine/render/StaticBatcher.h"

#include <cstring>

#include "engine/mesh/Mesh.h"
#include "engine/render/Material.h"

namespace engine {

namespace {

// The result depends on the order of the values, so the same pieces in another order give another
// key.
uint64_t Mix(uint64_t h, uint64_t v) {
    h ^= v + 0x9e3779b97f4a7c15ull + (h << 6) + (h >> 2);
    return h;
}

uint64_t HashMatrix(const Matrix4x4& m) {
    uint64_t h = 1469598103934665603ull;
    for (float f : m.m) {
        uint32_t bits;
        // Hashes the exact bits, so even the smallest change of a matrix counts.
        std::memcpy(&bits, &f, sizeof bits);
        h = Mix(h, bits);
    }
    return h;
}

}  // namespace

StaticBatcher& StaticBatcher::Shared() {
    static StaticBatcher batcher;
    return batcher;
}

// An item must stay the same beyond the frame of its last change, which keeps moving objects from
// forcing a merge every frame. One that changed in frame 10 is refused in frame 10 and accepted in
// frame 11 if it is unchanged.
bool StaticBatcher::IsSettled(const DrawItem& item, long long frame) {
    auto& slots = settled[item.renderer];
    size_t index = static_cast<size_t>(item.submesh);
    if (slots.size() <= index) slots.resize(index + 1);
    Settled& s = slots[index];
    bool same = s.mesh == item.mesh.get() && s.meshVersion == item.mesh->version() && s.model == item.model;
    if (s.seenFrame != frame) {
        // Being unseen for a frame also restarts the wait.
        if (!same || s.seenFrame < frame - 1) s.stableSince = frame;
        s.seenFrame = frame;
        s.mesh = item.mesh.get();
        s.meshVersion = item.mesh->version();
        s.model = item.model;
    } else if (!same) {
        s.stableSince = frame;  // a second camera sees it changed within the frame
    }
    return s.stableSince < frame;
}

uint64_t StaticBatcher::KeyOf(const std::vector<const DrawItem*>& pieces) {
    uint64_t h = Mix(0, pieces.front()->material->id());
    for (const DrawItem* p : pieces) {
        h = Mix(h, reinterpret_cast<uintptr_t>(p->mesh.get()));
        h = Mix(h, p->mesh->version());
        h = Mix(h, static_cast<uint64_t>(p->submesh));
        h = Mix(h, HashMatrix(p->model));
    }
    return h;
}

std::shared_ptr<Mesh> StaticBatcher::Merge(const std::vector<const DrawItem*>& pieces) {
    std::vector<Vector3> positions, normals;
    std::vector<Vector2> uvs;
    std::vector<Color> colors;
    std::vector<uint32_t> indices;
    for (const DrawItem* p : pieces) {
        const Mesh& m = *p->mesh;
        const auto& v = m.vertices();
        const auto& n = m.normals();
        const auto& uv = m.uv(0);
        const auto& c = m.colors();
        const auto& tris = m.GetTriangles(p->submesh);
        // The inverse transpose keeps normals perpendicular to the surface under uneven scaling.
        Matrix4x4 normalMatrix = p->model.inverse().transpose();
        // Only the vertices this submesh uses are copied, renumbered in first-use order.
        std::vector<int32_t> remap(v.size(), -1);
        for (uint32_t index : tris) {
            if (index >= v.size()) continue;
            if (remap[index] < 0) {
                // If 100 vertices are already merged, the indices 5, 7, 5 become 100, 101, 100.
                remap[index] = static_cast<int32_t>(positions.size());
                positions.push_back(p->model.MultiplyPoint3x4(v[index]));
                normals.push_back(
                    normalMatrix.MultiplyVector(index < n.size() ? n[index] : Vector3::up()).normalized());
                // Missing attributes get a default so that all arrays keep the same length.
                uvs.push_back(index < uv.size() ? uv[index] : Vector2{});
                colors.push_back(index < c.size() ? c[index] : Color::white());
            }
            indices.push_back(static_cast<uint32_t>(remap[index]));
        }
    }
    auto merged = std::make_shared<Mesh>("StaticBatch");
    merged->indexFormat(IndexFormat::UInt32);
    merged->vertices(std::move(positions));
    merged->normals(std::move(normals));
    merged->SetUVs(0, std::move(uvs));
    merged->colors(std::move(colors));
    merged->SetTriangles(std::move(indices), 0, true);
    return merged;
}

void StaticBatcher::Batch(std::vector<DrawItem>& items, long long frame) {
    std::vector<DrawItem> out;
    out.reserve(items.size());
    size_t i = 0;
    while (i < items.size()) {
        const DrawItem& first = items[i];
        size_t end = i + 1;
        while (end < items.size() && items[end].queue == first.queue && items[end].material == first.material)
            ++end;
        bool opaque = first.material && !first.material->transparent();
        std::vector<const DrawItem*> pieces;
        std::vector<size_t> loose;
        for (size_t k = i; k < end; ++k) {
            const DrawItem& item = items[k];
            // IsSettled comes last, so only items that could be merged are tracked.
            if (opaque && !item.dynamic && item.mesh && !item.block && item.renderer &&
                IsSettled(item, frame))
                pieces.push_back(&item);
            else
                loose.push_back(k);
        }
        if (static_cast<int>(pieces.size()) >= kMinimumPieces) {
            uint64_t key = KeyOf(pieces);
            Merged& batch = batches[key];
            // The key contains mesh addresses, and a freed address can be used again. The weak
            // references reveal this: an expired owner yields null and forces a new merge.
            bool valid = batch.mesh && batch.owners.size() == pieces.size();
            for (size_t k = 0; valid && k < pieces.size(); ++k)
                valid = batch.owners[k].lock().get() == pieces[k]->mesh.get();
            if (!valid) {
                batch.mesh = Merge(pieces);
                batch.owners.clear();
                for (const DrawItem* p : pieces) batch.owners.push_back(p->mesh);
            }
            batch.usedFrame = frame;
            // The remaining fields, such as material and queue, come from the first piece.
            DrawItem merged = *pieces.front();
            merged.mesh = batch.mesh;
            merged.submesh = 0;
            // The vertices are already in world space.
            merged.model = Matrix4x4::identity();
            merged.renderer = nullptr;
            out.push_back(std::move(merged));
        } else {
            for (const DrawItem* p : pieces) out.push_back(*p);
        }
        // Transparent items are all loose, so their back-to-front order survives.
        for (size_t k : loose) out.push_back(items[k]);
        i = end;
    }
    items = std::move(out);
}

void StaticBatcher::EndFrame(long long frame) {
    // At frame 100, a batch last used in frame 69 goes and one used in frame 70 stays.
    std::erase_if(batches, [frame](const auto& b) { return b.second.usedFrame < frame - 30; });
    std::erase_if(settled, [frame](const auto& s) {
        // One recently seen submesh keeps the renderer's whole entry.
        for (const Settled& slot : s.second)
            if (slot.seenFrame >= frame - 30) return false;
        return true;
    });
}

}  // namespace engine
