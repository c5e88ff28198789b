#pragma once
// SandboxWorld: a headless scene for the ball on its own, without the game manager. It
// holds a runtime with 1/60 s frames and fixed steps, the input manager fed by an optional
// scripted finger, one gravity source, a level prefab and the ball prefab placed at the
// level's first checkpoint (or the origin), driven by BallPlayDriver. The sandbox command,
// the ball tests and the ball benchmark build on it.
//
// The level's first checkpoint is found as the game finds it (checkpoint zones: the one
// marked first, else the first checkpoint); a level without zones may name an object
// "CheckPoint…" instead (the first active one in hierarchy order).
#include <memory>
#include <nlohmann/json_fwd.hpp>
#include <string>

#include "app/RunHost.h"
#include "engine/core/Ref.h"
#include "engine/runtime/FrameSystems.h"
#include "engine/runtime/Runtime.h"

namespace engine {
class GameObject;
class ScriptedPointer;
}  // namespace engine

namespace com::quivo::game {
class BallPlayDriver;
class MovingBall;
}  // namespace com::quivo::game

namespace cirrus {

class SandboxWorld : private engine::InputSystem {
public:
    static constexpr float kFixedStep = 1.0f / 60.0f;

    // Screen size in pixels: the scripted finger's viewport units are scaled to it.
    explicit SandboxWorld(int width = 540, int height = 960);
    // On a host of the caller's (a window or an offscreen context, RunHost::Open). Without
    // input of its own the world feeds the finger itself.
    explicit SandboxWorld(std::unique_ptr<RunHost> host);
    // The headless host of the ball tests: 1/60 s frames, no frame tasks, no screens.
    static std::unique_ptr<RunHost> HeadlessHost(int width, int height);
    ~SandboxWorld() override;
    SandboxWorld(const SandboxWorld&) = delete;
    SandboxWorld& operator=(const SandboxWorld&) = delete;

    engine::Runtime& runtime() { return _host->runtime(); }
    engine::Scene& scene() { return _host->scene(); }
    RunHost& host() { return *_host; }

    // A finger replayed at the start of every frame (not owned; null for none).
    void SetPointer(engine::ScriptedPointer* pointer) { _pointer = pointer; }

    // Builds the level from prefab JSON (file names it in errors). False with the errors.
    bool LoadLevel(const nlohmann::json& json, const std::string& file, std::string& error);
    engine::GameObject* level() const { return _level.get(); }

    // Places a copy of the ball prefab (asset path) and its driver; the ball restarts at
    // the level's first checkpoint on its first frame. False with a message on failure.
    bool CreateBall(const std::string& prefabPath, std::string& error);
    com::quivo::game::MovingBall* ball() const;
    com::quivo::game::BallPlayDriver* driver() const;

    void StepFrame() { _host->runtime().Frame(kFixedStep); }
    // Whole frames until `seconds` of game time have passed.
    void Simulate(float seconds);

private:
    class Link;
    void Poll() override;

    std::unique_ptr<RunHost> _host;
    engine::ScriptedPointer* _pointer = nullptr;
    engine::Ref<engine::GameObject> _level;
    engine::Ref<com::quivo::game::MovingBall> _ball;
    engine::Ref<com::quivo::game::BallPlayDriver> _driver;
    std::unique_ptr<Link> _link;
};

}  // namespace cirrus
