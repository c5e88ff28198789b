// Transform benchmarks: world values of an object deep in a hierarchy, as the renderer and
// the physics read them for every object every frame.
#include <benchmark/benchmark.h>

#include "engine/runtime/Runtime.h"
#include "engine/scene/Scene.h"

namespace {

engine::Transform* Chain(engine::Scene& scene, int depth) {
    engine::Transform* t = nullptr;
    for (int i = 0; i < depth; ++i) {
        t = scene.CreateGameObject("Node", t)->transform();
        t->localPosition({1, 0, 0.5f});
        t->localRotation(engine::Quaternion::Euler(0, 10.0f * i, 5));
        t->localScale({1.1f, 1, 1});
    }
    return t;
}

void BM_WorldPositionAtDepth(benchmark::State& state) {
    engine::Runtime runtime;
    engine::Transform* leaf = Chain(runtime.scene(), static_cast<int>(state.range(0)));
    for (auto _ : state) benchmark::DoNotOptimize(leaf->position());
}
BENCHMARK(BM_WorldPositionAtDepth)->Arg(1)->Arg(4)->Arg(8);

void BM_LocalToWorldAtDepth(benchmark::State& state) {
    engine::Runtime runtime;
    engine::Transform* leaf = Chain(runtime.scene(), static_cast<int>(state.range(0)));
    for (auto _ : state) benchmark::DoNotOptimize(leaf->localToWorldMatrix());
}
BENCHMARK(BM_LocalToWorldAtDepth)->Arg(1)->Arg(4)->Arg(8);

// A moving parent: its subtree is marked stale, then one leaf is read again.
void BM_MoveRootThenReadLeaf(benchmark::State& state) {
    engine::Runtime runtime;
    engine::Transform* leaf = Chain(runtime.scene(), static_cast<int>(state.range(0)));
    engine::Transform* root = leaf->root();
    float x = 0.0f;
    for (auto _ : state) {
        root->localPosition({x += 0.01f, 0, 0});
        benchmark::DoNotOptimize(leaf->position());
    }
}
BENCHMARK(BM_MoveRootThenReadLeaf)->Arg(4)->Arg(8);

}  // namespace
