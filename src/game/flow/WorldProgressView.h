#pragma once
// The levels panel's "world" strip: the look of the tracks changes every four normal levels
// (a world); the strip names the player's world and marks their place among its four
// levels. Refreshed each time the panel opens.
//
// Layout it expects: `worldText` gets "WORLD n" (n from 1); each child of `steps` is one
// level of the world with child 0 shown when that level is passed and child 1 when it is
// the current one (both hidden for the levels ahead).
#include "engine/core/Ref.h"
#include "engine/scene/Behaviour.h"
#include "engine/scene/GameObject.h"

namespace engine {
class Text;
}

namespace com::quivo::game {

class WorldProgressView : public engine::Behaviour {
public:
    static constexpr int LEVELS_PER_WORLD = 4;

    engine::Ref<engine::Text> worldText;
    engine::Ref<engine::GameObject> steps;

    // Shows the world and step of progress index `levelId` (0-based).
    void Show(int levelId);

    void OnEnable() override;
};

}  // namespace com::quivo::game
