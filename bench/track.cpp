// Track build cost: sweeping every platform of a long level, as each level build does.
//   build/release/bench/bench_track --benchmark_repetitions=10 --benchmark_report_aggregates_only
#include <benchmark/benchmark.h>

#include <memory>
#include <vector>

#include "engine/assets/AssetDatabase.h"
#include "engine/core/Log.h"
#include "engine/mesh/Mesh.h"
#include "engine/physics/TriangleMeshShape.h"
#include "engine/platform/BuildInfo.h"
#include "game/track/CurvePlatform.h"
#include "support/SweepKit.h"

using namespace com::quivo::BezierCurve;

namespace {

struct Level {
    std::vector<std::unique_ptr<CurvePlatform>> platforms;
};

// 40 platforms: straights, flat and climbing curves, banked turns, walled and railed
// pieces, plain decks and stand-alone fences, with caps and rounded or curled ends.
Level LongLevel(engine::AssetDatabase& db) {
    const cirrus::test::SweepKit kit(db);
    const auto &top = kit.top, &plain = kit.plain, &left = kit.left, &right = kit.right, &fence = kit.fence,
               &rail = kit.rail;
    const auto &capped = kit.capped, &none = kit.none, &wallL = kit.wallL, &wallR = kit.wallR,
               &railL = kit.railL;
    PlatformShapeTransform narrowing = capped;
    narrowing.scaleCurveZ = engine::AnimationCurve::Linear(0, 1.4f, 1, 1.0f);

    struct Kind {
        CurveData path;
        std::vector<std::shared_ptr<const PlatformShape>> shapes;
        std::vector<PlatformShapeTransform> transforms;
    };
    const std::vector<Kind> kinds = {
        {{6, 0, 0, 0}, {top, left, right}, {capped, none, none}},     // straight
        {{5, 90, 0, 0}, {top, left, right}, {capped, none, none}},    // flat curve
        {{4, -60, 0, 30}, {top, left, right}, {capped, none, none}},  // banked turn
        {{6, 40, 90, 0}, {top, left, right}, {capped, none, none}},   // climb
        {{8, 120, 0, 0},
         {top, left, right, fence, fence},
         {capped, none, none, wallL, wallR}},               // walled bend
        {{4, 0, 0, 0}, {plain, rail}, {narrowing, railL}},  // narrowing deck, rail
        {{3, 0, 0, 45}, {plain}, {capped}},                 // twisting plain deck
        {{5, 70, 0, 0}, {fence}, {wallL}},                  // fence platform
    };
    Level level;
    for (int i = 0; i < 40; ++i) {
        const Kind& k = kinds[static_cast<size_t>(i) % kinds.size()];
        auto p = std::make_unique<CurvePlatform>();
        p->curveData = k.path;
        p->platformShapes = k.shapes;
        p->platformShapeTransforms = k.transforms;
        level.platforms.push_back(std::move(p));
    }
    return level;
}

void BM_SweepLongLevel(benchmark::State& state) {
    engine::Log::SetLevel(engine::LogLevel::Warning);  // the quality lines are diagnostics
    engine::AssetDatabase db(engine::BuildInfo::defaultAssets());
    Level level = LongLevel(db);
    int64_t vertices = 0, triangles = 0;
    for (auto _ : state) {
        vertices = triangles = 0;
        for (auto& p : level.platforms) {
            auto mesh = p->Setup();
            if (!mesh) {
                state.SkipWithError("a platform was not built");
                return;
            }
            vertices += mesh->vertexCount();
            triangles += mesh->triangleCount();
            benchmark::DoNotOptimize(mesh.get());
        }
    }
    state.counters["platforms"] = static_cast<double>(level.platforms.size());
    state.counters["vertices"] = static_cast<double>(vertices);
    state.counters["triangles"] = static_cast<double>(triangles);
}
BENCHMARK(BM_SweepLongLevel)->Unit(benchmark::kMillisecond);

// What the level build spends after the sweep: each platform's collision shape (tree and
// edge table) built from the swept mesh, as its MeshCollider does.
void BM_LevelCollisionShapes(benchmark::State& state) {
    engine::Log::SetLevel(engine::LogLevel::Warning);
    engine::AssetDatabase db(engine::BuildInfo::defaultAssets());
    Level level = LongLevel(db);
    std::vector<std::shared_ptr<engine::Mesh>> meshes;
    for (auto& p : level.platforms) meshes.push_back(p->Setup());
    int64_t triangles = 0;
    for (auto _ : state) {
        triangles = 0;
        for (const auto& m : meshes) {
            engine::TriangleMeshShape shape(m->vertices(), m->triangles());
            triangles += shape.triangleCount();
            benchmark::DoNotOptimize(shape.valid());
        }
    }
    state.counters["triangles"] = static_cast<double>(triangles);
}
BENCHMARK(BM_LevelCollisionShapes)->Unit(benchmark::kMillisecond);

// Path queries the ball rides and zones make every step.
void BM_SplineGetSample(benchmark::State& state) {
    CurvePlatform p;
    p.curveData = {8, 180, 20, 60};
    const Spline spline = p.GetSpline();
    float d = 0.0f;
    for (auto _ : state) {
        benchmark::DoNotOptimize(spline.GetSample(d));
        d += 0.0137f;
        if (d > 8.0f) d -= 8.0f;
    }
}
BENCHMARK(BM_SplineGetSample);

}  // namespace
