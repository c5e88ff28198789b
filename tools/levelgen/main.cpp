// levelgen: writes level templates from a seed and a difficulty, and proves each one with
// the autoplayer before it is written. A level the bot cannot finish is generated again
// from the next seed (up to --attempts times) and never written as it was.
//
//   levelgen --out assets/Levels --normal 40 --bonus 3 --seed 1
//   levelgen --type normal --level 7 --difficulty 0.4 --seed 12 --file /tmp/Level_7.json
//   levelgen --race 5 [--ghosts assets/ghosts]    race levels and their recorded ghost runs
//   levelgen --check --out assets/Levels --ghosts assets/ghosts   committed files = output?
#include <CLI/CLI.hpp>
#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <nlohmann/json.hpp>
#include <stdexcept>
#include <string>

#include "engine/assets/AssetDatabase.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/platform/Application.h"
#include "engine/prefs/PlayerPrefs.h"
#include "game/flow/LevelManager.h"
#include "game/services/AdSettings.h"
#include "harness/AutoplayRunner.h"
#include "harness/SandboxAutoplay.h"
#include "levelgen/ExtraLevels.h"
#include "levelgen/LevelGenerator.h"
#include "levelgen/RaceLevels.h"
#include "levelgen/ShippedLevels.h"

namespace fs = std::filesystem;
using com::quivo::game::LevelGenerator;
using com::quivo::game::LevelRecipe;

namespace {

bool Write(const fs::path& file, const nlohmann::ordered_json& json) {
    std::error_code ec;
    fs::create_directories(file.parent_path(), ec);
    std::ofstream out(file);
    out << com::quivo::game::LevelFileText(json);
    return static_cast<bool>(out);
}

using Generator = std::function<nlohmann::ordered_json(const LevelRecipe&)>;

// Generates until the autoplayer finishes the level; returns the seed used, or 0.
unsigned Proven(LevelRecipe recipe, int attempts, nlohmann::ordered_json& level, bool verify,
                const std::string& typeName = "", const Generator& generate = LevelGenerator::Generate) {
    for (int a = 0; a < attempts; ++a, ++recipe.seed) {
        try {
            level = generate(recipe);
        } catch (const std::runtime_error& e) {  // no layout keeps clear of itself: next seed
            std::fprintf(stderr, "  %s seed %u: %s\n", recipe.name.c_str(), recipe.seed, e.what());
            continue;
        }
        if (!verify) return recipe.seed;
        cirrus::AutoplayOptions options;
        const auto result =
            cirrus::PlayLevelInSandbox(nlohmann::json::parse(level.dump()), recipe.name, options);
        std::fprintf(
            stderr, "  %s seed %u: %s%s\n", recipe.name.c_str(), recipe.seed,
            result.Line(!typeName.empty() ? typeName
                        : recipe.bonus    ? "bonus"
                                          : "normal",
                        recipe.levelId)
                .c_str(),
            result.error.empty() ? "" : (" " + result.error).c_str());
        if (result.finished && result.falls == 0) return recipe.seed;
    }
    return 0;
}

}  // namespace

int main(int argc, char** argv) {
    CLI::App app{"Cirrus level generator"};
    std::string out = "assets/Levels", type = "normal", file;
    int normal = 0, bonus = 0, race = 0, level = 1, attempts = 24;
    std::string ghosts = "assets/ghosts";
    int extraCounts[3] = {0, 0, 0};  // super bonus, challenge, portal
    unsigned seed = 1;
    float difficulty = -1.0f;
    bool noVerify = false;
    app.add_option("--out", out, "Asset folder of the levels (Levels/<Type>/Level_<n>.json below it)");
    app.add_option("--normal", normal, "Write normal levels 1..N with rising difficulty");
    app.add_option("--bonus", bonus, "Write bonus levels 1..N");
    app.add_option("--race", race, "Write race levels 1..N with their recorded ghost runs");
    app.add_option("--ghosts", ghosts, "Folder of the race levels' ghost runs (Race_<n>.ghost)");
    app.add_option("--seed", seed, "Base seed; level n starts from seed * 1000 + n");
    app.add_option("--super-bonus", extraCounts[0], "Write super bonus levels 1..N");
    app.add_option("--challenge", extraCounts[1], "Write challenge levels 1..N");
    app.add_option("--portal", extraCounts[2], "Write portal levels 1..N");
    app.add_option("--type", type, "One level: its type (normal, bonus, super_bonus, challenge or portal)");
    app.add_option("--level", level, "One level: its number");
    app.add_option("--difficulty", difficulty,
                   "One level: difficulty 0..1 (default from the number); up to 4 for long test levels");
    app.add_option("--file", file, "One level: write it here");
    app.add_option("--attempts", attempts, "Seeds tried per level before giving up");
    app.add_flag("--no-verify", noVerify, "Skip the autoplayer check");
    bool check = false;
    app.add_flag("--check", check,
                 "Lay every level under --out (and ghost file under --ghosts) again from the recipe "
                 "in its comment and report each file that differs");
    bool kindsTable = false;
    app.add_flag("--kinds-table", kindsTable,
                 "Print the world objects of the normal levels under --out as the Markdown tables of "
                 "docs/levels.md");
    CLI11_PARSE(app, argc, argv);
    if (kindsTable) {
        std::fputs(com::quivo::game::KindsTable(out).c_str(), stdout);
        return 0;
    }
    engine::Log::SetLevel(engine::LogLevel::Warning);
    com::quivo::game::AdSettings::Override("scripted");
    if (check) {
        const auto problems = com::quivo::game::CheckShippedLevels(out, ghosts);
        for (const auto& p : problems) std::fprintf(stderr, "levelgen: %s\n", p.c_str());
        if (problems.empty()) std::printf("every level and ghost file is what levelgen writes\n");
        return problems.empty() ? 0 : 1;
    }

    // Levels are also played through the real game from the asset tree they are written
    // into, as a new player each time, at 20, 60 and 144 fps (normal levels also at the game's
    // own pacing, as the shipped-level tests play them: moving obstacles meet the ball at
    // other moments there than in the sandbox); a layout the bot fails there is not kept.
    auto playedInGame = [&](const char* typeName, int n, bool atOwnPace = false) {
        engine::Application::SetAssetRootOverride(fs::absolute(fs::path(out)).parent_path().string());
        bool ok = true;
        for (int fps : {0, 20, 60, 144}) {
            if (fps == 0 && !atOwnPace) continue;
            engine::AssetDatabase::ResetMain();
            // As `cirrus --headless --autoplay` starts: a new player, the game's seed, and
            // the scripted advert service that never holds the bot up.
            engine::PlayerPrefs::Reset();
            engine::Random::InitState(12345u);
            cirrus::AutoplayOptions options;
            options.type = typeName;
            options.level = n;
            options.frameRate = fps;
            const auto result = cirrus::PlayGameLevel(options);
            std::fprintf(stderr, "    in game at %d fps: %s %s\n", fps, result.Line(typeName, n).c_str(),
                         result.error.c_str());
            ok = ok && result.error.empty() && result.finished && result.falls == 0;
            if (!ok) break;
        }
        engine::Application::SetAssetRootOverride("");
        engine::AssetDatabase::ResetMain();
        return ok;
    };
    auto make = [&](bool isBonus, int n, float d, const fs::path& target) {
        LevelRecipe recipe = com::quivo::game::NormalLevelRecipe(n, isBonus, d, seed);
        // A level proven in the sandbox is written and played in the game; one that fails
        // there is generated again from the next seed, and the file put back as it was when
        // no seed passes.
        std::ifstream previous(target, std::ios::binary);
        const std::string before{std::istreambuf_iterator<char>(previous), std::istreambuf_iterator<char>()};
        const bool inGame = !noVerify && file.empty();
        for (int a = 0; a < attempts;) {
            nlohmann::ordered_json json;
            const unsigned used = Proven(recipe, attempts - a, json, !noVerify);
            if (!used) break;
            a += static_cast<int>(used - recipe.seed) + 1;
            LevelRecipe made = recipe;
            made.seed = used;
            json["comment"] = com::quivo::game::RecipeComment(isBonus ? "bonus" : "normal", made);
            if (!Write(target, json)) {
                std::fprintf(stderr, "levelgen: cannot write %s\n", target.string().c_str());
                return false;
            }
            // A normal level the catalogue also lists as an extra level is played as that too
            // (it starts from another menu, so movers meet the ball at other moments).
            const auto& extra = com::quivo::game::LevelManager{}.exLevelIdList;
            const auto listed = std::find(extra.begin(), extra.end(), n);
            if (inGame && (!playedInGame(isBonus ? "bonus" : "normal", n, true) ||
                           (!isBonus && listed != extra.end() &&
                            !playedInGame("ex_level", static_cast<int>(listed - extra.begin()) + 1)))) {
                recipe.seed = used + 1;
                continue;
            }
            std::printf("%s (seed %u, difficulty %.2f)\n", target.string().c_str(), used, d);
            return true;
        }
        if (inGame) {
            std::error_code ec;
            if (before.empty())
                fs::remove(target, ec);
            else
                std::ofstream(target, std::ios::binary) << before;
        }
        std::fprintf(stderr, "levelgen: %s %d not finished by the autoplayer in %d attempts; not written\n",
                     isBonus ? "bonus" : "normal", n, attempts);
        return false;
    };

    auto makeExtra = [&](com::quivo::game::ExtraLevelKind kind, int n, const fs::path& target) {
        const auto& info = com::quivo::game::ExtraLevelInfo(kind);
        LevelRecipe recipe = com::quivo::game::ExtraLevelRecipe(kind, n, seed);
        for (int a = 0; a < attempts; ++a) {
            nlohmann::ordered_json json;
            const unsigned used = Proven(
                recipe, attempts, json, !noVerify, info.name,
                [kind](const LevelRecipe& r) { return com::quivo::game::GenerateExtraLevel(kind, r); });
            if (!used) break;
            LevelRecipe made = recipe;
            made.seed = used;
            json["comment"] = com::quivo::game::RecipeComment(info.name, made);
            if (!Write(target, json)) break;
            if (!noVerify && file.empty() && !playedInGame(info.name, n)) {
                recipe.seed = used + 1;
                continue;
            }
            std::printf("%s (seed %u)\n", target.string().c_str(), used);
            return true;
        }
        std::fprintf(stderr, "levelgen: %s %d not written\n", info.name, n);
        return false;
    };
    constexpr com::quivo::game::ExtraLevelKind kExtraKinds[] = {com::quivo::game::ExtraLevelKind::SuperBonus,
                                                                com::quivo::game::ExtraLevelKind::Challenge,
                                                                com::quivo::game::ExtraLevelKind::Portal};

    // Race levels: generated, proven, their ghost runs recorded and written beside them.
    auto makeRace = [&](int n) {
        return com::quivo::game::MakeRaceLevel(n, seed, attempts, out, ghosts, Write);
    };
    if (type == "race" && race == 0) return makeRace(level) ? 0 : 1;

    bool ok = true;
    for (int n = 1; n <= race; ++n) ok = makeRace(n) && ok;
    const bool anyExtra = extraCounts[0] + extraCounts[1] + extraCounts[2] > 0;
    for (auto kind : kExtraKinds)
        if (type == com::quivo::game::ExtraLevelInfo(kind).name && !anyExtra && normal == 0 && bonus == 0) {
            const fs::path target = file.empty()
                                        ? fs::path(out) / com::quivo::game::ExtraLevelInfo(kind).folder /
                                              ("Level_" + std::to_string(level) + ".json")
                                        : fs::path(file);
            return makeExtra(kind, level, target) ? 0 : 1;
        }
    for (int k = 0; k < 3; ++k)
        for (int n = 1; n <= extraCounts[k]; ++n)
            ok = makeExtra(kExtraKinds[k], n,
                           fs::path(out) / com::quivo::game::ExtraLevelInfo(kExtraKinds[k]).folder /
                               ("Level_" + std::to_string(n) + ".json")) &&
                 ok;
    if ((anyExtra || race > 0) && normal == 0 && bonus == 0) return ok ? 0 : 1;
    if (normal == 0 && bonus == 0) {
        const bool isBonus = type == "bonus";
        if (!isBonus && type != "normal") {
            std::fprintf(stderr,
                         "levelgen: --type is normal, bonus, super_bonus, challenge, portal or race\n");
            return 2;
        }
        const float d =
            difficulty >= 0.0f ? difficulty : std::min(1.0f, static_cast<float>(level - 1) / 39.0f);
        const fs::path target = file.empty() ? fs::path(out) / (isBonus ? "Bonus" : "Normal") /
                                                   ("Level_" + std::to_string(level) + ".json")
                                             : fs::path(file);
        return make(isBonus, level, d, target) ? 0 : 1;
    }
    for (int n = 1; n <= normal; ++n)
        ok = make(false, n, normal > 1 ? static_cast<float>(n - 1) / static_cast<float>(normal - 1) : 0.0f,
                  fs::path(out) / "Normal" / ("Level_" + std::to_string(n) + ".json")) &&
             ok;
    for (int n = 1; n <= bonus; ++n)
        ok = make(true, n, 0.2f, fs::path(out) / "Bonus" / ("Level_" + std::to_string(n) + ".json")) && ok;
    return ok ? 0 : 1;
}
