#pragma once
// BallsUpdater: a ball shown outside play (a menu, the level-progress screen) that always
// wears the player's selected ball skin. Child 0 is the shown ball; a new selection replaces
// it with a copy of the catalogue entry in the same place, layer and active state.
#include "engine/scene/Behaviour.h"

namespace engine {
class GameObject;
}

namespace com::quivo::game {

class BallsUpdater : public engine::Behaviour {
public:
    // Nothing without a template or when child 0 already shows that skin.
    void SetBall(engine::GameObject* ball);

    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;
};

}  // namespace com::quivo::game
