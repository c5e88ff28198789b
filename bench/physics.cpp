// Cost of one fixed physics step of a full level: a ball rolling at 10 units/s along 30 track
// platforms (separate triangle meshes tessellated like swept platforms), 50 sleeping props,
// 10 awake props and 5 kinematic movers, with contact callbacks delivered. And the cost of
// building the collision shapes of a long level's swept platforms, with each way of finding
// the inner edges. The median of the repetitions is the number to quote.
#include <benchmark/benchmark.h>

#include <cmath>
#include <memory>
#include <vector>

#include "engine/assets/AssetDatabase.h"
#include "engine/core/Log.h"
#include "engine/mesh/Mesh.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/MeshCollider.h"
#include "engine/physics/PhysicsScene.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/SphereCollider.h"
#include "engine/physics/TriangleMeshShape.h"
#include "engine/platform/BuildInfo.h"
#include "engine/runtime/Runtime.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Transform.h"
#include "engine/time/Time.h"
#include "game/track/CurvePlatform.h"
#include "support/SweepKit.h"

using namespace engine;

namespace {

constexpr int kPlatforms = 30;
constexpr float kPlatformLength = 8.0f;
constexpr float kStep = 1.0f / 60.0f;

// A platform top: rows every 0.1 units along z, six quads across, faces up.
std::shared_ptr<Mesh> PlatformMesh() {
    const int rows = static_cast<int>(kPlatformLength / 0.1f), cols = 6;
    std::vector<Vector3> v;
    std::vector<uint32_t> idx;
    for (int r = 0; r <= rows; ++r)
        for (int c = 0; c <= cols; ++c) v.push_back({-1.5f + 3.0f * c / cols, 0, kPlatformLength * r / rows});
    for (int r = 0; r < rows; ++r)
        for (int c = 0; c < cols; ++c) {
            const uint32_t a = r * (cols + 1) + c, b = a + 1, d = a + cols + 1, e = d + 1;
            idx.insert(idx.end(), {a, d, b, b, d, e});
        }
    auto mesh = std::make_shared<Mesh>("platform");
    mesh->vertices(std::move(v));
    mesh->triangles(std::move(idx));
    return mesh;
}

// Slides a kinematic body back and forth across the track, as an animated obstacle does.
class Sweeper : public Behaviour {
public:
    float phase = 0;
    Vector3 origin;
    void FixedUpdate() override {
        phase += Time::fixedDeltaTime();
        transform()->position(origin + Vector3{std::sin(phase * 2.0f) * 1.2f, 0, 0});
    }
};

void BM_PhysicsFixedStep(benchmark::State& state) {
    Log::SetStderr(false);
    Runtime runtime;
    Time::fixedDeltaTime(kStep);
    Scene& scene = runtime.scene();
    auto mesh = PlatformMesh();
    for (int i = 0; i < kPlatforms; ++i) {
        GameObject* p = scene.CreateGameObject("Platform");
        p->transform()->position({0, 0, i * kPlatformLength});
        p->AddComponent<MeshCollider>()->sharedMesh(mesh);
    }
    auto prop = [&](Vector3 at) {
        GameObject* go = scene.CreateGameObject("Prop");
        go->transform()->position(at);
        go->AddComponent<BoxCollider>()->size({0.5f, 0.5f, 0.5f});
        return go->AddComponent<Rigidbody>();
    };
    std::vector<Rigidbody*> sleeping, awake;
    // Sleeping props line the edges, out of the ball's and the movers' way.
    const float edge[] = {-1.3f, -0.8f, 0.8f, 1.3f};
    for (int i = 0; i < 50; ++i) {
        const int row = i / 4;  // four props a row, rows 15 m apart
        sleeping.push_back(prop({edge[i % 4], 0.25f, 20.0f + static_cast<float>(row) * 15.0f}));
    }
    // Awake props rest on the track beside the ball's line and are kept awake every step.
    for (int i = 0; i < 10; ++i) awake.push_back(prop({i % 2 ? 1.1f : -1.1f, 0.25f, 10.0f + i * 3.0f}));
    for (int i = 0; i < 5; ++i) {
        GameObject* go = scene.CreateGameObject("Mover");
        go->transform()->position({0, 0.5f, 30.0f + i * 40.0f});
        go->AddComponent<BoxCollider>()->size({0.6f, 1.0f, 0.6f});
        go->AddComponent<Rigidbody>()->isKinematic(true);
        auto* s = go->AddComponent<Sweeper>();
        s->origin = go->transform()->position();
        s->phase = i;
    }
    GameObject* ballObject = scene.CreateGameObject("Ball");
    ballObject->transform()->position({0, 0.5f, 0});
    ballObject->AddComponent<SphereCollider>();
    Rigidbody* ball = ballObject->AddComponent<Rigidbody>();
    ball->maxAngularVelocity(100);
    PhysicsScene* physics = PhysicsScene::Find(&scene);
    auto step = [&] {
        scene.FixedUpdate();
        physics->Simulate(kStep);
        physics->DispatchCallbacks();
    };
    for (int i = 0; i < 120; ++i) step();
    for (Rigidbody* r : sleeping) r->Sleep();

    for (auto _ : state) {
        // The ball rolls the length of the level, then starts again.
        if (ball->position().z > kPlatforms * kPlatformLength - 4) ball->position({0, 0.5f, 0});
        ball->velocity({0, ball->velocity().y, 10});
        ball->angularVelocity({20, 0, 0});
        for (Rigidbody* r : awake) r->WakeUp();
        step();
    }
    int asleep = 0;
    for (Rigidbody* r : sleeping) asleep += r->IsSleeping();
    state.counters["sleeping"] = asleep;
    state.counters["bodies"] = physics->world().bodyCount();
}

}  // namespace

BENCHMARK(BM_PhysicsFixedStep)
    ->Unit(benchmark::kMicrosecond)
    ->MinTime(1.0)
    ->Repetitions(7)
    ->ReportAggregatesOnly(true);

namespace {

// The swept meshes of a 40-platform level: straights, curves, banked turns, climbs, walled
// bends, railed and twisting decks and fences (~35k triangles).
std::vector<std::shared_ptr<Mesh>> LongLevelMeshes() {
    using namespace com::quivo::BezierCurve;
    Log::SetLevel(LogLevel::Warning);  // the sweep's quality lines are diagnostics
    AssetDatabase db(engine::BuildInfo::defaultAssets());
    const cirrus::test::SweepKit kit(db);
    const auto &top = kit.top, &plain = kit.plain, &left = kit.left, &right = kit.right, &fence = kit.fence,
               &rail = kit.rail;
    const auto &capped = kit.capped, &none = kit.none, &wallL = kit.wallL, &wallR = kit.wallR,
               &railL = kit.railL;
    PlatformShapeTransform narrowing = capped;
    narrowing.scaleCurveZ = AnimationCurve::Linear(0, 1.4f, 1, 1.0f);
    struct Kind {
        CurveData path;
        std::vector<std::shared_ptr<const PlatformShape>> shapes;
        std::vector<PlatformShapeTransform> transforms;
    };
    const std::vector<Kind> kinds = {
        {{6, 0, 0, 0}, {top, left, right}, {capped, none, none}},
        {{5, 90, 0, 0}, {top, left, right}, {capped, none, none}},
        {{4, -60, 0, 30}, {top, left, right}, {capped, none, none}},
        {{6, 40, 90, 0}, {top, left, right}, {capped, none, none}},
        {{8, 120, 0, 0}, {top, left, right, fence, fence}, {capped, none, none, wallL, wallR}},
        {{4, 0, 0, 0}, {plain, rail}, {narrowing, railL}},
        {{3, 0, 0, 45}, {plain}, {capped}},
        {{5, 70, 0, 0}, {fence}, {wallL}},
    };
    std::vector<std::shared_ptr<Mesh>> meshes;
    for (int i = 0; i < 40; ++i) {
        const Kind& k = kinds[static_cast<size_t>(i) % kinds.size()];
        CurvePlatform p;
        p.curveData = k.path;
        p.platformShapes = k.shapes;
        p.platformShapeTransforms = k.transforms;
        if (auto mesh = p.Setup()) meshes.push_back(std::move(mesh));
    }
    return meshes;
}

// Every platform's shape, as its MeshCollider builds it at the level's start. Arg 1: Bullet's
// own builders (before): tree and the whole inner-edge table. Arg 0: ours, which the game
// uses: the same tree, and the edge table left for play to fill as contacts come.
void BM_LevelCollisionShapes(benchmark::State& state) {
    const auto build = state.range(0) ? TriangleMeshShape::Build::Bullet : TriangleMeshShape::Build::Fast;
    const auto meshes = LongLevelMeshes();
    if (meshes.size() != 40) {
        state.SkipWithError("a platform was not swept");
        return;
    }
    int64_t triangles = 0;
    for (auto _ : state) {
        triangles = 0;
        for (const auto& m : meshes) {
            TriangleMeshShape shape(m->vertices(), m->triangles(), build);
            triangles += shape.triangleCount();
            benchmark::DoNotOptimize(shape.valid());
        }
    }
    state.counters["triangles"] = static_cast<double>(triangles);
    state.SetLabel(state.range(0) ? "Bullet's builders (before)" : "ours");
}

// Ours with the whole edge table worked out at once: what play would pay in total if the
// ball and the props touched every triangle of the level.
void BM_LevelCollisionShapesWithFullEdgeTables(benchmark::State& state) {
    const auto meshes = LongLevelMeshes();
    for (auto _ : state)
        for (const auto& m : meshes) {
            TriangleMeshShape shape(m->vertices(), m->triangles());
            shape.CompleteEdgeTable();
            benchmark::DoNotOptimize(shape.valid());
        }
}

}  // namespace

BENCHMARK(BM_LevelCollisionShapes)
    ->Arg(1)
    ->Arg(0)
    ->Unit(benchmark::kMillisecond)
    ->Repetitions(7)
    ->ReportAggregatesOnly(true);
BENCHMARK(BM_LevelCollisionShapesWithFullEdgeTables)
    ->Unit(benchmark::kMillisecond)
    ->Repetitions(7)
    ->ReportAggregatesOnly(true);
