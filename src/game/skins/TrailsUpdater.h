#pragma once
// TrailsUpdater: a trail shown outside play that always follows the player's selected trail
// skin. Child 0 is the shown trail; every selection replaces it with a copy of the catalogue
// entry (without its skin entry), started at once.
#include "engine/scene/Behaviour.h"

namespace engine {
class GameObject;
}

namespace com::quivo::game {

class TrailsUpdater : public engine::Behaviour {
public:
    void SetTrail(engine::GameObject* trail);

    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;
};

}  // namespace com::quivo::game
