#pragma once
// Batching by material: opaque mesh draws that share a material, carry no property block
// and have not moved or changed since the previous frame (track platforms, props at rest)
// are merged into one world-space mesh and drawn with one call. Merged meshes are cached
// by the exact set of pieces they hold, so a still scene merges once; anything that moves
// is drawn on its own until it settles again.
#include <cstdint>
#include <memory>
#include <unordered_map>
#include <vector>

#include "engine/render/DrawItem.h"

namespace engine {

class Mesh;
class Renderer;

class StaticBatcher {
public:
    // Replaces mergeable runs in items (already sorted by queue and material) with merged
    // draws. Call once per camera after sorting.
    void Batch(std::vector<DrawItem>& items, long long frame);
    // Forgets pieces and merged meshes not used for a while. Call once per frame.
    void EndFrame(long long frame);

    int mergedMeshCount() const { return static_cast<int>(batches.size()); }
    static StaticBatcher& Shared();

    // Groups smaller than this are drawn as they are.
    static constexpr int kMinimumPieces = 2;

private:
    struct Settled {
        Matrix4x4 model;
        uint64_t meshVersion = 0;
        const Mesh* mesh = nullptr;
        long long seenFrame = -1;
        long long stableSince = -1;
    };
    struct Merged {
        std::shared_ptr<Mesh> mesh;
        std::vector<std::weak_ptr<const Mesh>> owners;  // the pieces' meshes, to spot reused addresses
        long long usedFrame = 0;
    };

    bool IsSettled(const DrawItem& item, long long frame);
    static uint64_t KeyOf(const std::vector<const DrawItem*>& pieces);
    static std::shared_ptr<Mesh> Merge(const std::vector<const DrawItem*>& pieces);

    std::unordered_map<const Renderer*, std::vector<Settled>> settled;  // per submesh
    std::unordered_map<uint64_t, Merged> batches;
};

}  // namespace engine
