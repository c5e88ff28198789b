#pragma once
// The extra level types the generator writes besides normal and bonus levels, each with its
// own character:
//   super bonus: a coin run whose coins are worth double, and past the finish a long run-out
//     through x3, x4 and x5 gates the ball reaches on its own momentum;
//   challenge:   short, hard tracks (high difficulty, few pieces);
//   portal:      a gentle track through two portals into other worlds and back home, with
//     rings to collect in between; checkpoints restore the world the ball was in.
#include <nlohmann/json.hpp>
#include <string>

#include "levelgen/LevelGenerator.h"

namespace com::quivo::game {

enum class ExtraLevelKind { SuperBonus, Challenge, Portal };

struct ExtraLevelKindInfo {
    ExtraLevelKind kind;
    const char* name;    // command line and log: "super_bonus", "challenge", "portal"
    const char* folder;  // under Levels/: "SuperBonus", "Challenge", "Portal"
};

const ExtraLevelKindInfo& ExtraLevelInfo(ExtraLevelKind kind);

// The recipe of level `number` (1-based) of the kind; `seed` is the generator's base seed.
LevelRecipe ExtraLevelRecipe(ExtraLevelKind kind, int number, unsigned seed);

// Adds what makes the kind to a generated level (gates, portals, rings, coin values).
void DressExtraLevel(ExtraLevelKind kind, nlohmann::ordered_json& level);

// Generate + dress, trying the seed's layout variations until the dressed level keeps clear
// of itself. Throws std::runtime_error when none does.
nlohmann::ordered_json GenerateExtraLevel(ExtraLevelKind kind, const LevelRecipe& recipe);

}  // namespace com::quivo::game
