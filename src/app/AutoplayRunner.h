#pragma once
// The autoplay runner: one shipped level built in a headless world the way the game builds
// it (a copy of the template, the ball at its first checkpoint, one gravity source), played
// by the Autoplayer through the pointer, with the game's checkpoint and fall rules: a
// checkpoint reached becomes the restart point, a fall puts the ball back there.
//
//   cirrus --headless --autoplay --type TYPE --level N [--seed S]
// ends with one line (without --headless a window shows the bot playing first)
//   autoplay: type=TYPE level=N result=finished|failed time=SECONDS coins=C falls=F
#include <string>

#include <nlohmann/json_fwd.hpp>

#include "game/flow/LevelType.h"

namespace cirrus {

struct AutoplayOptions {
    std::string type = "normal";  // level type name (normal, bonus, super_bonus, ...) or folder name
    int level = 1;
    unsigned seed = 0;            // 0: the bot's default tuning; others vary it slightly
    float maxSeconds = 150.0f;    // game time before the run counts as failed
    int maxFalls = 8;             // falls before the run counts as failed
    int width = 540, height = 960;
    bool headless = true;         // false: a window shows the bot playing, in real time
};

struct AutoplayResult {
    bool finished = false;
    float time = 0.0f;  // game seconds from the start to the finish line (or to giving up)
    int coins = 0;      // value of the coin pickups taken
    int falls = 0;
    std::string error;  // set when the level could not be built
    std::string Line(const std::string& type, int level) const;
};

// Parses a type name ("normal", "Normal", "super_bonus", "SuperBonus"); false if unknown.
bool ParseLevelType(const std::string& name, com::quivo::game::LevelType& type);

// Plays a level given as prefab JSON (file names it in errors).
AutoplayResult PlayLevel(const nlohmann::json& level, const std::string& file, const AutoplayOptions& options);
// Plays the shipped level of options.type and options.level from the asset root.
AutoplayResult PlayShippedLevel(const AutoplayOptions& options);

// The command: prints the result line; exit code 0 when finished, 1 when failed, 2 on errors.
int RunAutoplay(const AutoplayOptions& options);

}  // namespace cirrus
