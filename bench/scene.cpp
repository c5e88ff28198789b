// Scene benchmarks: copying a large prefab, and one frame of many updating behaviours.
#include <benchmark/benchmark.h>

#include "engine/assets/PrefabLoader.h"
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

}  // namespace
