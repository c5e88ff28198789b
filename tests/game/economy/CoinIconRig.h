#pragma once
// Coin-fly icons for tests: groups of ButtonCoinAnimUI icons (with an Image each) under a
// group object, aimed at one HUD target.
#include <string>
#include <vector>

#include "engine/scene/GameObject.h"
#include "engine/scene/Transform.h"
#include "engine/ui/Image.h"
#include "game/economy/ButtonCoinAnimUI.h"
#include "support/SceneTestContext.h"

namespace cirrus::test {

// The ten frames the icons turn through.
inline std::vector<std::string> CoinFrames() {
    std::vector<std::string> frames;
    for (int i = 0; i < 10; ++i) frames.push_back("coin_frame_" + std::to_string(i));
    return frames;
}

// `count` icons named Coin_0 ... under a new group object placed at `origin`.
inline std::vector<com::quivo::game::ButtonCoinAnimUI*> AddCoinGroup(SceneTestContext& ctx,
                                                                     engine::Transform* parent,
                                                                     const std::string& name, int count,
                                                                     engine::Transform* target = nullptr,
                                                                     engine::Vector3 origin = {}) {
    engine::GameObject* group = ctx.Create(name, parent);
    group->transform()->position(origin);
    std::vector<com::quivo::game::ButtonCoinAnimUI*> icons;
    for (int i = 0; i < count; ++i) {
        engine::GameObject* go = ctx.Create("Coin_" + std::to_string(i), group->transform());
        go->AddComponent<engine::Image>();
        auto* icon = go->AddComponent<com::quivo::game::ButtonCoinAnimUI>();
        icon->coinTransform = target;
        icon->coinSptite = CoinFrames();
        icons.push_back(icon);
    }
    return icons;
}

inline std::vector<int> CoinsOf(const std::vector<com::quivo::game::ButtonCoinAnimUI*>& icons) {
    std::vector<int> coins;
    for (auto* icon : icons) coins.push_back(icon->coin);
    return coins;
}

}  // namespace cirrus::test
