#include "game/flow/Level.h"

#include "engine/reflect/TypeRegistry.h"

namespace com::quivo::game {

CIRRUS_REFLECT(Level) {
    t.Field("levelId", &Level::levelId)
        .Field("levelType", &Level::levelType)
        .Field("checkPointFirst", &Level::checkPointFirst)
        .Field("groundAngle", &Level::groundAngle);
}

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
    return "normal";
}

}  // namespace com::quivo::game
