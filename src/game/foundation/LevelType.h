#pragma once
// The kinds of level the game plays. Recorded in preferences and analytics: never renumber.
#include <string>

namespace com::quivo::game {

enum class LevelType {
    NORMAL = 0,
    BONUS = 1,
    SUPER_BONUS = 2,
    CHALLENGE = 3,
    RACE = 4,
    PORTAL = 5,
    EX_LEVEL = 6
};

// Whether v names a LevelType value.
inline bool IsLevelType(int v) { return v >= 0 && v <= 6; }

// The value's name in lower case ("super_bonus"), as analytics reports it.
std::string LevelTypeName(LevelType t);

}  // namespace com::quivo::game
