#pragma once
// Authored play-order records of the level catalogue.
#include <vector>

#include "game/foundation/LevelType.h"

namespace com::quivo::game {

// 1-based normal level numbers in play order.
struct LevelIdList {
    std::vector<int> levelIdList;
};

// The extra level offered at a normal level of the card cycle.
struct Card {
    int levelId = 0;  // 1-based normal level number within the cycle
    LevelType levelType = LevelType::NORMAL;
};

}  // namespace com::quivo::game
