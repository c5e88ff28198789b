#pragma once
// LevelGenerator: writes a level template (prefab JSON) from a seed and a difficulty. The
// track is a chain of platforms, each starting where the last one ends with its heading:
// straights, flat curves (fenced or kerbed), slopes down and up, banked bends and
// narrowings through the width curve. Along it go the start checkpoint, checkpoints,
// coins, keys, the finish line and one fall zone under everything.
//
// The same seed, difficulty and settings always give the same file.
#include <string>

#include <nlohmann/json.hpp>

namespace com::quivo::game {

struct LevelRecipe {
    std::string name = "Level_1";  // the root object's name
    int levelId = 1;
    unsigned seed = 1;
    float difficulty = 0.0f;  // 0 (first level) to 1 (hardest): length, turns, narrowings
    bool bonus = false;       // a short, wide coin run
    int keys = 0;             // key pickups placed on the centre line
};

class LevelGenerator {
public:
    // The template for the recipe. Throws std::invalid_argument for a difficulty outside
    // [0, 1] or a negative key count.
    static nlohmann::ordered_json Generate(const LevelRecipe& recipe);
};

}  // namespace com::quivo::game
