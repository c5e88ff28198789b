/*
 * Writes level files in one fixed layout, stamps them with the recipe they came from and checks
 * that they can be made again from it. The check reads a file, takes the recipe from its comment,
 * remakes the level and compares the text byte for byte, so a change in the generator or in the
 * layout shows up as a difference. Race levels have their ghost runs remade and compared in the
 * same way. A separate report counts the objects on the normal levels.
 */
#include "levelgen/ShippedLevels.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <sstream>
#include <stdexcept>

#include "game/ghost/GhostRecordsFile.h"
#include "levelgen/ExtraLevels.h"
#include "levelgen/ObjectPlacement.h"
#include "levelgen/RaceLevels.h"

namespace com::quivo::game {

namespace fs = std::filesystem;
using json = nlohmann::ordered_json;

namespace {

// Binary mode keeps line endings as they are, which the byte comparison needs. A file that cannot
// be opened gives an empty string.
std::string ReadAll(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// Null means the type is none of the extra kinds, and RemakeLevel then goes on to try race.
const ExtraLevelKindInfo* ExtraKindNamed(const std::string& type) {
    for (auto kind : {ExtraLevelKind::SuperBonus, ExtraLevelKind::Challenge, ExtraLevelKind::Portal})
        if (type == ExtraLevelInfo(kind).name) return &ExtraLevelInfo(kind);
    return nullptr;
}

// The folder under Levels/ of each type levelgen writes, with its type name.
struct TypeFolder {
    // Compared with the type in each file's recipe, so a level lying in another type's folder is
    // reported.
    const char* type;
    const char* folder;
};
constexpr TypeFolder kFolders[] = {{"normal", "Normal"},          {"bonus", "Bonus"},
                                   {"super_bonus", "SuperBonus"}, {"challenge", "Challenge"},
                                   {"portal", "Portal"},          {"race", "Race"}};

}  // namespace

// Puts each child on a line of its own, so a changed object shows as one changed line. Name,
// components and children must be present, as a const lookup does not create them; other top-level
// keys, apart from the comment, are not written.
std::string LevelFileText(const json& level) {
    std::ostringstream out;
    out << "{\"name\": " << level["name"].dump();
    if (level.contains("comment")) out << ",\n \"comment\": " << level["comment"].dump();
    out << ",\n \"components\": " << level["components"].dump() << ",\n \"children\": [\n";
    const auto& children = level["children"];
    for (size_t i = 0; i < children.size(); ++i)
        out << "  " << children[i].dump() << (i + 1 < children.size() ? ",\n" : "\n");
    out << " ]}\n";
    return out.str();
}

// One key on levels 1 to 3 and on every fifth level, otherwise none: level 4 has none, level 5 has
// one.
int NormalLevelKeys(int level) { return level <= 3 || level % 5 == 0 ? 1 : 0; }

LevelRecipe NormalLevelRecipe(int n, bool bonus, float difficulty, unsigned baseSeed) {
    LevelRecipe recipe;
    recipe.name = "Level_" + std::to_string(n);
    recipe.levelId = n;
    recipe.bonus = bonus;
    recipe.difficulty = difficulty;
    recipe.keys = bonus ? 0 : NormalLevelKeys(n);
    // Base seed 2 and level 5 give 2185 for the normal level and 2685 for the bonus level, so the
    // two do not share a layout seed.
    recipe.seed = baseSeed * 1000u + static_cast<unsigned>(n) * 37u + (bonus ? 500u : 0u);
    recipe.worldObjects = !bonus;
    return recipe;
}

// Must stay in step with the pattern in ReadRecipeComment. Nine significant digits bring a float
// back exactly: 0.1f is written as 0.100000001 and reads back as the same value.
std::string RecipeComment(const std::string& type, const LevelRecipe& recipe) {
    char text[160];
    std::snprintf(text, sizeof text, "levelgen: type=%s level=%d seed=%u difficulty=%.9g", type.c_str(),
                  recipe.levelId, recipe.seed, static_cast<double>(recipe.difficulty));
    return text;
}

// All four fields must be read. The type ends at the first blank and holds at most 31 characters.
// On false, level and seed in `out` may already have been overwritten.
bool ReadRecipeComment(const std::string& comment, RecordedRecipe& out) {
    char type[32] = {};
    double difficulty = 0.0;
    if (std::sscanf(comment.c_str(), "levelgen: type=%31s level=%d seed=%u difficulty=%lf", type, &out.level,
                    &out.seed, &difficulty) != 4)
        return false;
    out.type = type;
    out.difficulty = static_cast<float>(difficulty);
    return true;
}

// Rebuilds the recipe through the same functions that make new levels, then puts the recorded seed
// in place of the computed one. `ghostBytes` stays empty except for a race.
bool RemakeLevel(const RecordedRecipe& recorded, json& level, std::string& ghostBytes, std::string& error) {
    ghostBytes.clear();
    try {
        if (recorded.type == "normal" || recorded.type == "bonus") {
            LevelRecipe recipe =
                NormalLevelRecipe(recorded.level, recorded.type == "bonus", recorded.difficulty, 0);
            // The base seed of 0 passed above has no effect, because the recorded seed replaces
            // the result.
            recipe.seed = recorded.seed;
            level = LevelGenerator::Generate(recipe);
            level["comment"] = RecipeComment(recorded.type, recipe);
            return true;
        }
        if (const ExtraLevelKindInfo* info = ExtraKindNamed(recorded.type)) {
            // Difficulty comes from the kind and level here, as it does from the number for a
            // race. A different recorded value still shows, since the comment is written anew and
            // compared with the rest.
            LevelRecipe recipe = ExtraLevelRecipe(info->kind, recorded.level, 0);
            recipe.seed = recorded.seed;
            level = GenerateExtraLevel(info->kind, recipe);
            level["comment"] = RecipeComment(recorded.type, recipe);
            return true;
        }
        if (recorded.type == "race") {
            LevelRecipe recipe = RaceLevelRecipe(recorded.level, 0);
            recipe.seed = recorded.seed;
            std::vector<GhostRecord> runs;
            if (!LayRaceLevel(recipe, recorded.level, level, runs, error)) return false;
            ghostBytes = GhostRecordsFile::Write(runs);
            return true;
        }
    } catch (const std::exception& e) {
        // Turns an exception into a message, so one bad recipe does not stop the check of the
        // remaining files.
        error = e.what();
        return false;
    }
    error = "no such level type: " + recorded.type;
    return false;
}

// Returns one line per problem, and an empty list when everything matches. Each file is judged on
// its own, and a missing type folder is passed over.
std::vector<std::string> CheckShippedLevels(const std::string& levelsDir, const std::string& ghostsDir) {
    std::vector<std::string> problems;
    std::vector<std::string> racesSeen;
    for (const TypeFolder& t : kFolders) {
        const fs::path folder = fs::path(levelsDir) / t.folder;
        if (!fs::is_directory(folder)) continue;
        for (const auto& entry : fs::directory_iterator(folder)) {
            if (entry.path().extension() != ".json") continue;
            const std::string name = (fs::path(t.folder) / entry.path().filename()).string();
            const std::string committed = ReadAll(entry.path());
            RecordedRecipe recorded;
            // With exceptions off, broken text gives a discarded value, which the next test
            // catches before the comment is looked up.
            json file = json::parse(committed, nullptr, false);
            if (file.is_discarded() || !file.contains("comment") || !file["comment"].is_string() ||
                !ReadRecipeComment(file["comment"].get<std::string>(), recorded)) {
                problems.push_back(name + ": names no levelgen recipe in its comment");
                continue;
            }
            json level;
            std::string ghostBytes, error;
            // The type is compared first, so a file in the wrong folder is not remade and its
            // message carries no further reason.
            if (recorded.type != t.type || !RemakeLevel(recorded, level, ghostBytes, error)) {
                problems.push_back(name + ": its recipe (" + file["comment"].get<std::string>() +
                                   ") gives no level" + (error.empty() ? "" : ": " + error));
                continue;
            }
            if (LevelFileText(level) != committed)
                problems.push_back(name + ": differs from what levelgen writes for " +
                                   file["comment"].get<std::string>());
            if (recorded.type != "race") continue;
            const fs::path ghost =
                fs::path(ghostsDir) / ("Race_" + std::to_string(recorded.level) + ".ghost");
            // The name comes from the level number in the recipe, not from the level's file name.
            // It is noted before the file is looked for, ready for the reverse check below.
            racesSeen.push_back(ghost.filename().string());
            if (!fs::exists(ghost))
                problems.push_back(ghost.filename().string() + ": missing");
            else if (ReadAll(ghost) != ghostBytes)
                problems.push_back(ghost.filename().string() + ": differs from the runs levelgen records");
        }
    }
    // Looks the other way round, from ghost files to levels, to find runs left behind by a race
    // that is gone.
    if (fs::is_directory(ghostsDir))
        for (const auto& entry : fs::directory_iterator(ghostsDir)) {
            const std::string file = entry.path().filename().string();
            if (entry.path().extension() == ".ghost" &&
                std::find(racesSeen.begin(), racesSeen.end(), file) == racesSeen.end())
                problems.push_back(file + ": belongs to no race level");
        }
    return problems;
}

// Gathers counts in maps sorted by level number, so level 10 follows 9 whatever order the folder
// is read in, then prints one table by level and one by kind.
std::string KindsTable(const std::string& levelsDir) {
    std::map<int, std::map<std::string, int>> kindsOf;  // level -> kind -> count
    std::map<int, int> openOf;
    for (const auto& entry : fs::directory_iterator(fs::path(levelsDir) / "Normal")) {
        const std::string stem = entry.path().stem().string();
        if (entry.path().extension() != ".json" || stem.rfind("Level_", 0) != 0) continue;
        // Skips the six characters of "Level_", so Level_12 gives 12.
        const int n = std::atoi(stem.c_str() + 6);
        const json level = json::parse(ReadAll(entry.path()), nullptr, false);
        if (level.is_discarded()) continue;
        // Gives each level that was read a row, even one without objects or open straights.
        openOf[n] = 0;
        for (const auto& child : level.value("children", json::array())) {
            const std::string prefab = child.value("prefab", "");
            // Cuts off the 14 characters of "prefabs/world/" to leave the kind's name. The finish
            // arrangement is left out because it is not one of the pool's kinds.
            if (prefab.rfind("prefabs/world/", 0) == 0 && prefab != "prefabs/world/FinishProps")
                ++kindsOf[n][prefab.substr(14)];
            // A CurvePlatform with exactly one platform shape counts as open; one without the list
            // has size 0 and does not.
            for (const auto& c : child.value("components", json::array()))
                if (c.value("type", "") == "CurvePlatform" &&
                    c.value("platformShapes", json::array()).size() == 1)
                    ++openOf[n];
        }
    }
    std::ostringstream out;
    out << "| level | objects | open |\n|---|---|---|\n";
    for (const auto& [n, open] : openOf) {
        out << "| " << n << " | ";
        bool first = true;
        // Follows the order of introduction, so a counted prefab that is not in Kinds() does not
        // appear.
        for (const auto& kind : ObjectPlacement::Kinds()) {
            const auto& kinds = kindsOf[n];
            const auto it = kinds.find(kind.name);
            if (it == kinds.end()) continue;
            out << (first ? "" : ", ") << kind.name;
            if (it->second > 1) out << " x" << it->second;
            first = false;
        }
        out << " | " << (open ? std::to_string(open) : "") << " |\n";
    }
    out << "\n| kind | first level | levels holding it |\n|---|---|---|\n";
    for (const auto& kind : ObjectPlacement::Kinds()) {
        int levels = 0;
        // Counts levels, not objects: a level with three of a kind adds one.
        for (const auto& [n, kinds] : kindsOf) levels += kinds.count(kind.name) ? 1 : 0;
        out << "| `" << kind.name << "` | " << kind.firstLevel << " | " << levels << " |\n";
    }
    return out.str();
}

}  // namespace com::quivo::game
