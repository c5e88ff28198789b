#pragma once
// The cubes at the finish: dealt at random to a row of depth slots a quarter unit apart,
// filled from both ends towards the middle, one cube per slot.
#include "engine/core/Ref.h"
#include "engine/scene/Behaviour.h"

namespace engine {
class GameObject;
}

namespace com::quivo::game {

class LevelFinishCubeRandomPosition : public engine::Behaviour {
public:
    float positionRangeZ = 0.25f;  // depth offset of the slot row
    engine::Ref<engine::GameObject> cubesParent;

    void Start() override { RandomPosition(); }
    void RandomPosition();
    // Slot of the i-th cube dealt: 0, 6, 1, 5, 2, 4, then 3.
    static int Slot(int i);
};

}  // namespace com::quivo::game
