#pragma once
// The shipped level set as levelgen writes it. Every file names its recipe in its root's
// comment ("levelgen: type=normal level=7 seed=1259 difficulty=0.15384616"), so the whole
// set can be laid again from those recipes without the bot (which only chose the seed) and
// compared, byte for byte, with what is committed.
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "levelgen/LevelGenerator.h"

namespace com::quivo::game {

// A level file's text: one object per line, so diffs show which piece changed.
std::string LevelFileText(const nlohmann::ordered_json& level);

// Keys on the first levels, so a player holds three early; later every fifth level has one.
int NormalLevelKeys(int level);

// The first recipe tried for normal (or bonus) level `n`; `baseSeed` is levelgen's --seed.
LevelRecipe NormalLevelRecipe(int n, bool bonus, float difficulty, unsigned baseSeed);

// The root comment that names the recipe a file was made from, and its reading.
std::string RecipeComment(const std::string& type, const LevelRecipe& recipe);
struct RecordedRecipe {
    std::string type;  // normal, bonus, super_bonus, challenge, portal or race
    int level = 0;
    unsigned seed = 0;
    float difficulty = 0.0f;
};
bool ReadRecipeComment(const std::string& comment, RecordedRecipe& out);

// The level (and for a race its ghost runs, as the file's bytes) that `recorded` gives,
// without proving it. False with `error` when it cannot be made.
bool RemakeLevel(const RecordedRecipe& recorded, nlohmann::ordered_json& level, std::string& ghostBytes,
                 std::string& error);

// Every level file under levelsDir/<Type>/ and every ghost file under ghostsDir laid again
// from its recorded recipe; one line per file that differs, lacks its recipe or is missing.
std::vector<std::string> CheckShippedLevels(const std::string& levelsDir, const std::string& ghostsDir);

// The world objects of the normal levels under levelsDir/Normal as two Markdown tables: per
// level the kinds it holds (with a count where more than one) and its pieces without kerbs,
// then per kind its first level and how many levels hold it. docs/levels.md carries it.
std::string KindsTable(const std::string& levelsDir);

}  // namespace com::quivo::game
