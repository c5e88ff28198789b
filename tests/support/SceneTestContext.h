#pragma once
// Headless scene test context: a fresh Runtime (and so a fresh scene and clock) per test,
// stepped with a fixed frame time so runs are deterministic.
//
//   cirrus::test::SceneTestContext ctx;                 // 1/60 s frames, fixedDeltaTime 0.02
//   auto* go = ctx.Create("Ball");
//   auto* ball = go->AddComponent<MovingBall>();
//   ctx.StepFrame();                            // one frame: Start, fixed steps, Update, ...
//   ctx.Simulate(2.0f);                         // two seconds of frames
#include <memory>
#include <string>
#include <vector>

#include "app/RunHost.h"
#include "engine/runtime/Runtime.h"
#include "engine/scene/Behaviour.h"
#include "engine/scene/Scene.h"
#include "engine/time/Time.h"

namespace cirrus::test {

class SceneTestContext {
public:
    explicit SceneTestContext(double frameTime = 1.0 / 60.0);

    engine::Runtime& runtime() { return _host->runtime(); }
    engine::Scene& scene() { return _host->scene(); }
    double frameTime() const { return _frameTime; }

    engine::GameObject* Create(const std::string& name = "GameObject", engine::Transform* parent = nullptr) {
        return scene().CreateGameObject(name, parent);
    }

    void StepFrame() { _host->runtime().Frame(_frameTime); }
    void StepFrames(int n) {
        for (int i = 0; i < n; ++i) StepFrame();
    }
    // Runs whole frames until at least `seconds` of unscaled time have passed.
    void Simulate(double seconds);

private:
    std::unique_ptr<RunHost> _host;
    double _frameTime;
};

// An ordered record of what happened, for asserting call order.
class Journal {
public:
    void Add(std::string entry) { _entries.push_back(std::move(entry)); }
    const std::vector<std::string>& entries() const { return _entries; }
    void Clear() { _entries.clear(); }
    // Index of the first entry equal to e, or -1.
    int IndexOf(const std::string& e) const;
    int Count(const std::string& e) const;

private:
    std::vector<std::string> _entries;
};

}  // namespace cirrus::test
