/*
 * Maps each LevelType to its fixed text through a plain switch.
 */
#include "game/foundation/LevelType.h"

namespace com::quivo::game {

std::string LevelTypeName(LevelType t) {
    switch (t) {
        case LevelType::NORMAL:
            return "normal";
        case LevelType::BONUS:
            return "bonus";
        case LevelType::SUPER_BONUS:
            return "super_bonus";
        case LevelType::CHALLENGE:
            return "challenge";
        case LevelType::RACE:
            return "race";
        case LevelType::PORTAL:
            return "portal";
        case LevelType::EX_LEVEL:
            return "ex_level";
    }
    // Reached for a value outside the enumerators, such as a cast integer. Having no default case
    // lets a compiler warn when a new type is not handled above.
    return "normal";
}

}  // namespace com::quivo::game
