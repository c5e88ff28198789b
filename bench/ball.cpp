// Cost of one fixed step of play for the ball: the input driver and motion model, the
// physics step and the contact callbacks, on a 30-platform level with 50 sleeping props,
// 10 awake props and 5 kinematic movers. The ball rolls along the track under a held
// finger; each iteration is one frame of one 1/60 s step. Quote the median.
#include <benchmark/benchmark.h>

#include <cmath>
#include <nlohmann/json.hpp>
#include <string>

#include "engine/core/Log.h"
#include "engine/physics/Rigidbody.h"
#include "engine/platform/Input.h"
#include "engine/reflect/TypeRegistry.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Transform.h"
#include "engine/time/Time.h"
#include "game/ball/MovingBall.h"
#include "harness/SandboxWorld.h"

namespace {

constexpr int kPlatforms = 30;
constexpr float kPlatformLength = 12.0f;

// Keeps a prop body awake, as a prop that was knocked over keeps tumbling.
class KeepAwake : public engine::Behaviour {
public:
    void FixedUpdate() override {
        if (auto* rb = GetComponent<engine::Rigidbody>()) rb->WakeUp();
    }
};

// A kinematic block going up and down above the track.
class Bobbing : public engine::Behaviour {
public:
    void Start() override { base = transform()->position(); }
    void FixedUpdate() override {
        if (auto* rb = GetComponent<engine::Rigidbody>()) {
            rb->MovePosition(base + engine::Vector3(0, 0.5f * std::sin(engine::Time::fixedTime() * 2.0f), 0));
        }
    }
    engine::Vector3 base;
};

std::string Num(float v) { return std::to_string(v); }

std::string Box(const std::string& name, float x, float y, float z, bool kinematic) {
    return R"({"name": ")" + name + R"(", "position": [)" + Num(x) + ", " + Num(y) + ", " + Num(z) +
           R"(], "components": [{"type": "BoxCollider", "size": [0.3, 0.3, 0.3]},
             {"type": "Rigidbody", "mass": 0.2, "isKinematic": )" +
           (kinematic ? "true" : "false") + "}]}";
}

std::string Level() {
    // The track runs along +x: the steering frame looks that way, as the camera would.
    std::string children = R"({"name": "CheckPoint_0", "position": [1, 0, 0]},
        {"name": "InputSpace", "rotation": [0, 90, 0]})";
    for (int i = 0; i < kPlatforms; ++i) {
        children += R"(, {"name": "Platform_)" + std::to_string(i) + R"(", "position": [)" +
                    Num(i * kPlatformLength) +
                    R"(, 0, 0], "components": [{"type": "MeshFilter"}, {"type": "MeshCollider"},
              {"type": "CurvePlatform", "curveData": {"length": 12, "angle": 0, "directionAngle": 0, "tilt": 0},
               "platformShapes": ["asset:shapes/TopPlain"], "platformShapeTransforms": [{}]}]})";
    }
    // Props stand at the deck's edges, out of the ball's lane; movers bob above it.
    for (int i = 0; i < 50; ++i)
        children += ", " + Box("Sleeping_" + std::to_string(i), 3.0f + i * 7.0f, 0.15f,
                               (i % 2) ? 0.7f : -0.7f, false);
    for (int i = 0; i < 10; ++i)
        children +=
            ", " + Box("Awake_" + std::to_string(i), 5.0f + i * 30.0f, 0.15f, (i % 2) ? -0.7f : 0.7f, false);
    for (int i = 0; i < 5; ++i)
        children += ", " + Box("Mover_" + std::to_string(i), 20.0f + i * 70.0f, 2.5f, 0, true);
    return R"({"name": "Level", "children": [)" + children + "]}";
}

void BM_BallFixedStep(benchmark::State& state) {
    engine::Log::SetStderr(false);
    cirrus::SandboxWorld world;
    std::string error;
    if (!world.LoadLevel(nlohmann::json::parse(Level()), "bench level", error) ||
        !world.CreateBall("prefabs/Ball", error)) {
        state.SkipWithError(error.c_str());
        return;
    }
    for (engine::Transform* t : world.level()->transform()->children()) {
        engine::GameObject* go = t->gameObject();
        auto* rb = go->GetComponent<engine::Rigidbody>();
        if (!rb) continue;
        if (go->name().rfind("Sleeping_", 0) == 0) rb->Sleep();
        if (go->name().rfind("Awake_", 0) == 0) go->AddComponent<KeepAwake>();
        if (go->name().rfind("Mover_", 0) == 0) go->AddComponent<Bobbing>();
    }
    com::quivo::game::MovingBall* ball = world.ball();
    ball->playerInputSpace = world.level()->transform()->Find("InputSpace");
    world.StepFrame();
    // A finger held down and pushed forward a little each step.
    engine::PointerEvent press;
    press.kind = engine::PointerEvent::Kind::Down;
    press.pointerId = 0;
    press.position = {270, 100};
    engine::Input::Push(press);
    world.StepFrame();
    float y = 100;
    const float trackEnd = kPlatforms * kPlatformLength - 5.0f;
    int restarts = 0;
    float farthest = 0;
    for (auto _ : state) {
        farthest = std::fmax(farthest, ball->transform()->position().x);
        if (ball->transform()->position().x > trackEnd || ball->transform()->position().y < -2.0f) {
            state.PauseTiming();
            ball->Restart(false);
            ++restarts;
            state.ResumeTiming();
        }
        y = y > 900 ? 100 : y + 2;
        engine::PointerEvent move = press;
        move.kind = engine::PointerEvent::Kind::Move;
        move.position = {270, y};
        engine::Input::Push(move);
        world.StepFrame();
    }
    state.counters["farthestX"] = farthest;
    state.counters["restarts"] = restarts;
}

}  // namespace

BENCHMARK(BM_BallFixedStep)
    ->Unit(benchmark::kMicrosecond)
    ->Iterations(2000)
    ->Repetitions(5)
    ->ReportAggregatesOnly(true);
