#pragma once
// A headless world with the real ball prefab on a level given as prefab JSON, real physics
// and the game's gravity, stepped one fixed step (1/60 s) per frame. Tests drive the finger
// by pushing pointer events before a frame, and watch the ball at three points of each step.
#include <gtest/gtest.h>

#include <functional>
#include <nlohmann/json.hpp>
#include <string>

#include "engine/physics/Rigidbody.h"
#include "engine/platform/Input.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Transform.h"
#include "engine/time/Time.h"
#include "game/ball/BallPlayDriver.h"
#include "game/ball/MovingBall.h"
#include "harness/SandboxWorld.h"

namespace cirrus::test {

class BallRig {
public:
    // level: prefab JSON of the level (platforms, props, checkpoints).
    explicit BallRig(const std::string& level, int width = 540, int height = 960) : world(width, height) {
        std::string error;
        EXPECT_TRUE(world.LoadLevel(nlohmann::json::parse(level), "test level", error)) << error;
        EXPECT_TRUE(world.CreateBall("prefabs/Ball", error)) << error;
        ball = world.ball();
        world.driver()->onStep = [this](com::quivo::game::MovingBall& b) {
            if (beforeInput) beforeInput(b);
        };
        world.driver()->afterInput = [this](com::quivo::game::MovingBall& b) {
            if (afterInput) afterInput(b);
        };
        world.driver()->afterStep = [this](com::quivo::game::MovingBall& b) {
            if (afterStep) afterStep(b);
        };
    }

    // Runs n fixed steps (frames of one step each).
    void Steps(int n) {
        for (int i = 0; i < n; ++i) world.StepFrame();
    }
    // Pushes a finger event for the next frame; position in viewport units.
    void Finger(engine::PointerEvent::Kind kind, engine::Vector2 viewport) {
        engine::PointerEvent e;
        e.kind = kind;
        e.pointerId = 0;
        e.position = {viewport.x * static_cast<float>(engine::Input::screenWidth()),
                      viewport.y * static_cast<float>(engine::Input::screenHeight())};
        engine::Input::Push(e);
    }
    engine::Rigidbody* body() const { return ball->body.get(); }
    engine::Vector3 position() const { return ball->transform()->position(); }

    SandboxWorld world;
    com::quivo::game::MovingBall* ball = nullptr;
    // At the start of each fixed step: the contacts of the last simulation step are in.
    std::function<void(com::quivo::game::MovingBall&)> beforeInput;
    // After the input driver, before the motion model.
    std::function<void(com::quivo::game::MovingBall&)> afterInput;
    // After the ball's step, before the simulation step.
    std::function<void(com::quivo::game::MovingBall&)> afterStep;
};

// A static floor box whose top is at y = 0.
inline std::string FloorLevel(const std::string& extra = "") {
    return R"({"name": "Level", "children": [
        {"name": "Floor", "position": [0, -0.5, 0],
         "components": [{"type": "BoxCollider", "size": [200, 1, 200]}]})" +
           extra + "]}";
}

}  // namespace cirrus::test
