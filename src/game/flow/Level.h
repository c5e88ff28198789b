#pragma once
// The component on the root of every level template.
#include "engine/core/Ref.h"
#include "engine/scene/Behaviour.h"
#include "engine/scene/GameObject.h"
#include "game/foundation/LevelType.h"

namespace com::quivo::game {

class Level : public engine::Behaviour {
public:
    int levelId = 0;                                  // authored number; shown in the EX_LEVEL title
    LevelType levelType = LevelType::NORMAL;          // set on the built instance
    engine::Ref<engine::GameObject> checkPointFirst;  // the ball starts here
    float groundAngle = 0.0f;                         // authored; not read by the game
};

}  // namespace com::quivo::game
