// Scene benchmarks: copying a large prefab, one frame of many updating behaviours, and the
// updates of a headless frame holding many spinning coins (nothing draws them, so they must
// cost nothing: the time at 1000 coins should match the time at none).
#include <benchmark/benchmark.h>

#include "engine/assets/AssetDatabase.h"
#include "engine/assets/Prefab.h"
#include "engine/assets/PrefabLoader.h"
#include "engine/platform/Application.h"
#include "engine/platform/BuildInfo.h"
#include "engine/reflect/TypeRegistry.h"
#include "engine/runtime/Runtime.h"
#include "engine/scene/Behaviour.h"
#include "engine/time/Time.h"

namespace {

using engine::GameObject;

class Spinner : public engine::Behaviour {
public:
    float speed = 90.0f;
    engine::Vector3 axis = engine::Vector3::up();
    engine::Ref<engine::Transform> pivot;
    void Update() override { transform()->Rotate(axis * (speed * engine::Time::deltaTime())); }
};

CIRRUS_REFLECT(Spinner) {
    t.Field("speed", &Spinner::speed).Field("axis", &Spinner::axis).Field("pivot", &Spinner::pivot);
}

// A root with `count` children in groups of ten, each with a Spinner aimed at its group.
nlohmann::json BigPrefab(int count) {
    nlohmann::json groups = nlohmann::json::array();
    for (int g = 0; g < count / 10; ++g) {
        nlohmann::json kids = nlohmann::json::array();
        std::string id(1, 'g');
        id += std::to_string(g);
        std::string ref(1, '@');
        ref += id;
        for (int i = 0; i < 9; ++i)
            kids.push_back({{"name", "Item"},
                            {"position", {i, 0, g}},
                            {"components", {{{"type", "Spinner"}, {"speed", i * 10}, {"pivot", ref}}}}});
        groups.push_back({{"id", id}, {"name", "Group"}, {"children", kids}});
    }
    return {{"name", "Big"}, {"children", groups}};
}

void BM_Instantiate2000ObjectPrefab(benchmark::State& state) {
    engine::Runtime runtime;
    engine::Scene templates("Templates");
    templates.dormant(true);
    engine::PrefabLoader loader("bench/Big");
    GameObject* tpl = loader.Load(BigPrefab(2000), templates);
    if (!tpl) {
        state.SkipWithError(loader.errorText().c_str());
        return;
    }
    for (auto _ : state) {
        GameObject* copy = runtime.scene().Instantiate(tpl);
        benchmark::DoNotOptimize(copy);
        state.PauseTiming();
        runtime.scene().DestroyImmediate(copy);
        state.ResumeTiming();
    }
    state.counters["objects"] = static_cast<double>(templates.objectCount());
}
BENCHMARK(BM_Instantiate2000ObjectPrefab)->Unit(benchmark::kMillisecond);

void BM_Frame2000Behaviours(benchmark::State& state) {
    engine::Runtime runtime;
    for (int i = 0; i < 2000; ++i) runtime.scene().CreateGameObject("Spinner")->AddComponent<Spinner>();
    runtime.Frame();
    for (auto _ : state) runtime.Frame();
}
BENCHMARK(BM_Frame2000Behaviours)->Unit(benchmark::kMicrosecond);

void BM_FrameWithCoinsOutOfSight(benchmark::State& state) {
    engine::Application::SetAssetRootOverride(engine::BuildInfo::defaultAssets());
    auto coin = engine::AssetDatabase::Main().Load<engine::Prefab>("prefabs/props/Coin");
    if (!coin) {
        state.SkipWithError("no coin prefab");
        return;
    }
    engine::Runtime runtime;
    for (int i = 0; i < state.range(0); ++i)
        coin->Instantiate(runtime.scene())->transform()->position({static_cast<float>(i % 40), 0, i / 40.0f});
    runtime.Frame();
    // The frame's updates alone: the coins' trigger colliders are the physics benches' part.
    for (auto _ : state) runtime.scene().Update();
    state.counters["coins"] = static_cast<double>(state.range(0));
}
BENCHMARK(BM_FrameWithCoinsOutOfSight)->Arg(0)->Arg(100)->Arg(1000)->Unit(benchmark::kMicrosecond);

}  // namespace
