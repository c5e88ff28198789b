/*
 * Builds and steps a small scene in which the ball runs without the game manager. The constructor
 * prepares time, input and the support objects on a host; LoadLevel and CreateBall then fill the
 * scene, and each StepFrame advances it by one fixed step. The ball reaches its surroundings
 * through Link, which answers from the world's current level. When the host has no input, the
 * world registers itself as the input system, and Poll feeds the scripted finger. The runtime and
 * the ball both hold pointers into this object, so the destructor has to detach them.
 */
#include "harness/SandboxWorld.h"

#include <cmath>
#include <nlohmann/json.hpp>

#include "engine/assets/AssetDatabase.h"
#include "engine/assets/Prefab.h"
#include "engine/assets/PrefabLoader.h"
#include "engine/core/Log.h"
#include "engine/platform/Input.h"
#include "engine/platform/ScriptedPointer.h"
#include "engine/render/GraphicsContext.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Transform.h"
#include "engine/time/Time.h"
#include "game/ball/AutoAnimation.h"
#include "game/ball/BallGameLink.h"
#include "game/ball/BallPlayDriver.h"
#include "game/ball/DetectionZone.h"
#include "game/ball/GravitySource.h"
#include "game/ball/MovingBall.h"
#include "game/foundation/BareWorld.h"
#include "game/foundation/InputManager.h"

namespace cirrus {

using com::quivo::game::BallPlayDriver;
using com::quivo::game::MovingBall;
using engine::GameObject;

// The sandbox's answers for the game around the ball: the loaded level, its start
// checkpoint, its animated obstacles as in the game, and a log line for the notices it has
// no screen for. It has no portals.
class SandboxWorld::Link : public com::quivo::game::BallGameLink {
public:
    explicit Link(SandboxWorld& world) : _world(world) {}
    GameObject* level() override { return _world.level(); }
    com::quivo::game::LevelType levelType() override { return com::quivo::game::LevelType::NORMAL; }
    // As in the game: the first active checkpoint zone marked as the level's first, else the
    // first checkpoint zone; a plain sandbox file may instead name an object "CheckPoint…".
    GameObject* FirstCheckPoint() override {
        GameObject* root = _world.level();
        if (!root) return nullptr;
        com::quivo::game::DetectionZone* any = nullptr;
        for (auto* zone : root->GetComponentsInChildren<com::quivo::game::DetectionZone>()) {
            if (zone->checkPointFirst) return zone->gameObject();
            // Only remembered, not returned, because a later zone may still be the one marked
            // first. With zones A (checkpoint) and B (marked first), the result is B although A
            // comes earlier.
            if (!any && zone->checkPoint) any = zone;
        }
        return any ? any->gameObject() : FindByName(root);
    }
    void PortalCheckPointReset(GameObject*) override {}
    void RestartAnimations(bool useCameraFirstRotation) override {
        com::quivo::game::AutoAnimation::RestartAll(_world.level(), useCameraFirstRotation);
    }
    bool IsAnimatedObstacle(GameObject* object) override {
        return com::quivo::game::AutoAnimation::IsAnimatedObstacle(object);
    }
    void ShowInfoMenuUI(int id) override { engine::Log::Info("Sandbox: info notice " + std::to_string(id)); }

private:
    // Searches depth first, testing a parent before its children. An inactive object ends the
    // search of its whole branch. The name must begin with the text: "CheckPoint2" matches,
    // "OldCheckPoint" does not.
    static GameObject* FindByName(GameObject* go) {
        if (!go->activeInHierarchy()) return nullptr;
        if (go->name().rfind("CheckPoint", 0) == 0) return go;
        for (engine::Transform* child : go->transform()->children())
            if (GameObject* found = FindByName(child->gameObject())) return found;
        return nullptr;
    }
    SandboxWorld& _world;
};

std::unique_ptr<RunHost> SandboxWorld::HeadlessHost(int width, int height) {
    RunSettings run;
    run.width = width;
    run.height = height;
    run.frameTime = kFixedStep;
    run.input = false;
    run.frameTasks = false;
    run.interface = false;
    std::string error;
    return RunHost::Open(run, error);
}

SandboxWorld::SandboxWorld(int width, int height) : SandboxWorld(HeadlessHost(width, height)) {}

// Link only stores the reference to this half-built world, so creating it in the initializer list
// is fine; it must not call into the world there.
SandboxWorld::SandboxWorld(std::unique_ptr<RunHost> host)
    : _host(std::move(host)), _link(std::make_unique<Link>(*this)) {
    engine::Time::fixedDeltaTime(kFixedStep);
    // Input is shared static state, so it is reset before this world sets its own screen size.
    engine::Input::Reset();
    engine::Input::SetScreenSize(_host->settings().width, _host->settings().height);
    if (engine::GraphicsContext* graphics = _host->graphics()) graphics->SyncScreenSize();
    // The destructor repeats this same test, so a host's own input system is neither replaced nor
    // removed.
    if (!_host->input()) runtime().SetInputSystem(this);

    // The ball's world only: the game manager and the other managers are left out, so the
    // zones' game effects have nothing to reach and looking for them is no error.
    scene().CreateGameObject("BareWorld")->AddComponent<com::quivo::game::BareWorld>();
    scene().CreateGameObject("InputManager")->AddComponent<com::quivo::game::InputManager>();
    scene().CreateGameObject("Gravity")->AddComponent<com::quivo::game::GravitySource>();
}

SandboxWorld::~SandboxWorld() {
    // The members die after this body, _link before _host. The ball lives in the host's scene and
    // would outlast the link, so its pointer is cleared while both still exist. It is null when no
    // ball was made.
    if (MovingBall* b = ball()) b->gameLink = nullptr;
    if (!_host->input()) runtime().SetInputSystem(nullptr);
}

void SandboxWorld::Poll() {
    if (_pointer) _pointer->Feed(engine::Time::time());
    engine::Input::BeginFrame();
}

bool SandboxWorld::LoadLevel(const nlohmann::json& json, const std::string& file, std::string& error) {
    engine::PrefabLoader loader(file);
    GameObject* root = loader.Load(json, scene());
    if (!root) {
        error = loader.errorText();
        return false;
    }
    // Set only after a successful load; a failed one leaves the earlier level in place.
    _level = root;
    return true;
}

bool SandboxWorld::CreateBall(const std::string& prefabPath, std::string& error) {
    auto prefab = engine::AssetDatabase::Main().Load<engine::Prefab>(prefabPath, &error);
    if (!prefab) return false;
    GameObject* go = prefab->Instantiate(scene());
    // Only the root of the copy is searched, so a MovingBall on a child object counts as missing.
    MovingBall* b = go ? go->GetComponent<MovingBall>() : nullptr;
    if (!b) {
        error = prefabPath + ": the ball prefab has no MovingBall on its root";
        return false;
    }
    // The world keeps ownership of the link; the ball just borrows it.
    b->gameLink = _link.get();
    _ball = b;
    _driver = go->AddComponent<BallPlayDriver>();
    return true;
}

MovingBall* SandboxWorld::ball() const { return _ball.get(); }

BallPlayDriver* SandboxWorld::driver() const { return _driver.get(); }

void SandboxWorld::Simulate(float seconds) {
    // Rounds to the nearest frame, so a quotient just under a whole number does not lose one. For
    // example 0.1 s gives 6 frames, 0.02 s (1.2 frames) gives 1, and less than half a step gives
    // none.
    const int frames = static_cast<int>(std::lround(seconds / kFixedStep));
    for (int i = 0; i < frames; ++i) StepFrame();
}

}  // namespace cirrus
