#pragma once
// The shipped game scene booted into a test's scene the way the program boots it, for the
// tests that play the whole game through its screens.
#include "engine/assets/AssetDatabase.h"
#include "engine/assets/Prefab.h"
#include "engine/platform/Input.h"
#include "engine/ui/UiSystem.h"
#include "game/flow/LoadingScreenBarSystem.h"
#include "support/SceneTestContext.h"

namespace cirrus::test {

// Installs the interface system, sets a phone screen (540x960 unless told) and places the
// game scene file. False when the file did not load or place (its errors are logged).
inline bool PlaceGameScene(SceneTestContext& ctx, engine::UiSystem& ui, int screenWidth = 540,
                           int screenHeight = 960) {
    ui.Install(ctx.runtime());
    engine::Input::SetScreenSize(screenWidth, screenHeight);
    auto scene = engine::AssetDatabase::Main().Load<engine::Prefab>("scenes/Game");
    return scene && scene->Instantiate(ctx.scene());
}

// Frames until the loading screen has faded out and removed itself (at most 20 s).
inline void WaitOutLoadingScreen(SceneTestContext& ctx) {
    for (int i = 0; i < 1200 && ctx.scene().FindObjectOfType<com::quivo::game::LoadingScreenBarSystem>(true);
         ++i)
        ctx.StepFrame();
}

}  // namespace cirrus::test
