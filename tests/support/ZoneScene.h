#pragma once
// The headless game in play, with detection zones made on the spot: each far from the ball
// and from the others, so only Enter() makes the ball enter one.
#include <gtest/gtest.h>

#include <functional>

#include "engine/physics/BoxCollider.h"
#include "engine/physics/Collider.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Transform.h"
#include "game/ball/DetectionZone.h"
#include "game/flow/GameFixture.h"

namespace cirrus::test {

struct ZoneScene : ::testing::Test {
    GameFixture g;
    engine::Collider* ballCollider = g.ball->GetComponent<engine::Collider>();
    int made = 0;  // things placed so far; each gets its own spot 100 units along x

    void SetUp() override {
        g.ctx.StepFrames(10);  // past the freeze frame
        g.game->TapToPlay();
    }
    // A trigger zone under the level, authored by `author`.
    com::quivo::game::DetectionZone* MakeZone(
        const std::function<void(com::quivo::game::DetectionZone&)>& author) {
        engine::GameObject* go = g.ctx.Create("Zone", g.game->level->transform());
        go->transform()->position({100.0f * static_cast<float>(++made), 500, 0});
        go->AddComponent<engine::BoxCollider>()->isTrigger(true);
        auto* zone = go->AddComponent<com::quivo::game::DetectionZone>();
        author(*zone);
        return zone;
    }
    // The ball enters, and the reaction runs a frame later.
    void Enter(com::quivo::game::DetectionZone* zone) {
        zone->OnTriggerEnter(ballCollider);
        g.ctx.StepFrame();
    }
};

}  // namespace cirrus::test
