#pragma once
// The bombs at the finish: a random six or more of the authored bombs are shown, each
// jittered sideways and set at a random depth, so every finish smashes differently.
#include "engine/core/Ref.h"
#include "engine/scene/Behaviour.h"

namespace engine {
class GameObject;
class Transform;
}  // namespace engine

namespace com::quivo::game {

class LevelFinishBombRandomPosition : public engine::Behaviour {
public:
    float positionRangeX = 0.2f;  // sideways jitter
    float positionRangeZ = 0.8f;  // depth range
    engine::Ref<engine::GameObject> bombsParent;

    void Start() override { RandomPosition(); }
    void RandomPosition();
    void RandomPosition(engine::Transform* bomb);
};

}  // namespace com::quivo::game
