#pragma once
// The shipped game scene booted the way a player finds it on a 540x960 phone, with helpers
// that look at its interface by path and tap its real buttons where they are drawn.
#include <gtest/gtest.h>

#include <string>

#include "engine/platform/Input.h"
#include "engine/prefs/PlayerPrefs.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Transform.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiSystem.h"
#include "game/flow/GameManager.h"
#include "support/GameSceneBoot.h"
#include "support/LogCapture.h"
#include "support/SceneTestContext.h"

namespace cirrus::test {

struct InterfaceFixture : ::testing::Test {
    LogCapture log;
    SceneTestContext ctx;
    engine::UiSystem ui;
    com::quivo::game::GameManager* game = nullptr;
    engine::Transform* interface = nullptr;

    // Boots the game scene with the player at progress index `level` (0 = a fresh install)
    // and waits until the loading screen has gone. The screen is a 540x960 phone unless
    // another size is given (pixels).
    void BootAt(int level, int screenWidth = 540, int screenHeight = 960) {
        if (level > 0) engine::PlayerPrefs::SetInt("LEVEL", level);
        ASSERT_TRUE(PlaceGameScene(ctx, ui, screenWidth, screenHeight));
        WaitOutLoadingScreen(ctx);
        ctx.StepFrames(30);
        game = com::quivo::game::GameManager::Instance();
        ASSERT_NE(game, nullptr);
        interface = game->tapToPlayUI->transform()->parent();
    }

    engine::GameObject* At(const std::string& path) {
        engine::Transform* t = interface->Find(path);
        EXPECT_NE(t, nullptr) << "no " << path;
        return t ? t->gameObject() : nullptr;
    }
    bool Shown(const std::string& path) {
        engine::GameObject* go = At(path);
        return go && go->activeInHierarchy();
    }
    std::string TextOf(const std::string& path) {
        engine::GameObject* go = At(path);
        auto* text = go ? go->GetComponent<engine::Text>() : nullptr;
        return text ? text->text() : "<no text>";
    }
    void TapAt(engine::Vector2 p, double seconds) {
        engine::Input::Push({engine::PointerEvent::Kind::Down, p, 0});
        engine::Input::Push({engine::PointerEvent::Kind::Up, p, 0});
        ctx.Simulate(seconds);
    }
    // A finger tap in the middle of the object's rectangle, then time for its clip.
    void Tap(const std::string& path, double seconds = 0.6) {
        engine::GameObject* go = At(path);
        ASSERT_TRUE(go && go->activeInHierarchy()) << path << " is not on screen";
        auto* rect = go->GetComponent<engine::RectTransform>();
        ASSERT_NE(rect, nullptr);
        const auto corners = rect->GetWorldCorners();
        const engine::Vector2 p{(corners[0].x + corners[2].x) * 0.5f, (corners[0].y + corners[2].y) * 0.5f};
        ASSERT_TRUE(p.x > 0 && p.x < 540 && p.y > 0 && p.y < 960) << path << " is off screen";
        TapAt(p, seconds);
    }
    void TapToStart() {
        Tap("TapToPlay", 0.8);
        ASSERT_EQ(game->gameState(), com::quivo::game::GameState::Play);
    }
};

}  // namespace cirrus::test
