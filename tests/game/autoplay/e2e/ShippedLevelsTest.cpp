// Every shipped level is played to the finish by the autoplayer through the real game (the
// game scene, a tap, the finger, the finish and the payout), each as its own test: at the
// game's own pacing and at 20, 60 and 144 frames a second.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <nlohmann/json.hpp>
#include <ostream>
#include <set>
#include <string>
#include <vector>

#include "game/flow/LevelManager.h"
#include "harness/AutoplayRunner.h"
#include "support/TestPaths.h"

namespace fs = std::filesystem;

namespace {

// Turns the level files on disk and the extra-level list into records of type, number, file and
// frame rate, and has the autoplayer play each record as a parameterised test. Folder scan and
// list both pass through AtEveryFrameRate, which makes four records of each level, and both suites
// end in PlayToTheFinish. The records are built when the tests are registered, before a test body
// runs. The catalogue tests play nothing: they compare the same folder scan with the scene's JSON
// and check its numbering.
struct ShippedLevel {
    std::string type;  // folder name
    int number;
    std::string file;
    int fps = 0;  // 0: the game's own pacing
};

// GoogleTest finds this by the parameter's type and uses it in failure messages, so it has to stay
// in the same namespace as the struct.
void PrintTo(const ShippedLevel& level, std::ostream* os) {
    *os << level.file << (level.fps ? " at " + std::to_string(level.fps) + " fps" : "");
}

// Each level once per frame rate the bot must cope with.
std::vector<ShippedLevel> AtEveryFrameRate(const std::vector<ShippedLevel>& levels) {
    std::vector<ShippedLevel> out;
    for (const ShippedLevel& level : levels)
        for (int fps : {0, 20, 60, 144}) {
            // The rate is set on the copy, so the source record keeps its 0. Two levels give eight
            // entries, the first level's four coming first.
            out.push_back(level);
            out.back().fps = fps;
        }
    return out;
}

// GoogleTest accepts only letters, digits and underscores here and wants each name once in a
// suite, so level folders must be named accordingly. Race 7 becomes "Race_7" at the game's pacing
// and "Race_7_at60" at 60.
std::string TestName(const ShippedLevel& level) {
    return level.type + "_" + std::to_string(level.number) +
           (level.fps ? "_at" + std::to_string(level.fps) : "");
}

std::vector<ShippedLevel> FindShippedLevels() {
    std::vector<ShippedLevel> levels;
    const fs::path root = fs::path(CIRRUS_TEST_ASSETS) / "Levels";
    std::error_code ec;
    // With ec a missing root gives an empty list instead of an exception during test registration.
    // The inner iterator has no such argument and throws.
    for (const auto& folder : fs::directory_iterator(root, ec)) {
        if (!folder.is_directory()) continue;
        for (const auto& entry : fs::directory_iterator(folder.path())) {
            const std::string stem = entry.path().stem().string();
            // rfind from position 0 is a prefix test. The prefix is six characters long, which is
            // why the number is read from index 6: "Level_12" gives 12. A stem without digits
            // there makes stoi throw.
            if (entry.path().extension() != ".json" || stem.rfind("Level_", 0) != 0) continue;
            levels.push_back(
                {folder.path().filename().string(), std::stoi(stem.substr(6)), entry.path().string()});
        }
    }
    // Directory order is unspecified, and numbers are compared as integers so that 2 comes before
    // 10. The check for gaps in the normal levels relies on this order.
    std::sort(levels.begin(), levels.end(), [](const auto& a, const auto& b) {
        return a.type != b.type ? a.type < b.type : a.number < b.number;
    });
    return levels;
}

// The bot plays the level through the real game: it runs, finishes without a fall and pays.
void PlayToTheFinish(const ShippedLevel& level, cirrus::AutoplayResult& result) {
    cirrus::AutoplayOptions options;
    options.type = level.type;
    options.level = level.number;
    options.frameRate = level.fps;
    result = cirrus::PlayGameLevel(options);
    // A fatal assertion leaves only this helper, not the test that called it. A caller that goes
    // on to read the result has to check for that itself.
    ASSERT_TRUE(result.error.empty()) << result.error;
    EXPECT_TRUE(result.finished) << result.Line(level.type, level.number);
    EXPECT_EQ(result.falls, 0) << result.Line(level.type, level.number);
    EXPECT_GE(result.coins, 10) << "the payout: " << result.Line(level.type, level.number);
}

class ShippedLevels : public ::testing::TestWithParam<ShippedLevel> {};

TEST_P(ShippedLevels, TheAutoplayerFinishesIt) {
    const ShippedLevel& level = GetParam();
    std::ifstream in(level.file);
    const auto json = nlohmann::json::parse(in);
    // The name inside the file must agree with the number in the file name, so Level_12.json holds
    // "Level_12". A missing name reads as empty and fails too.
    EXPECT_EQ(json.value("name", ""), "Level_" + std::to_string(level.number)) << level.file;
    cirrus::AutoplayResult result;
    // Ends the test if the run reported an error, so that time and place are not judged from a run
    // that has none.
    ASSERT_NO_FATAL_FAILURE(PlayToTheFinish(level, result));
    EXPECT_GT(result.time, 1.0f) << "the level timer ran: " << result.Line(level.type, level.number);
    if (level.type == "Race") {
        EXPECT_GE(result.place, 1) << "a race ends with a place: " << result.Line(level.type, level.number);
    }
}

// A new Level_N.json in a level folder becomes four more tests without a change here.
INSTANTIATE_TEST_SUITE_P(Levels, ShippedLevels, ::testing::ValuesIn(AtEveryFrameRate(FindShippedLevels())),
                         [](const auto& info) { return TestName(info.param); });

// Extra levels are normal levels the catalogue lists; each is played as the extra level.
std::vector<ShippedLevel> ExLevels() {
    std::vector<ShippedLevel> levels;
    const auto list = com::quivo::game::LevelManager{}.exLevelIdList;
    // The number is the place in the list counted from 1, not the listed id: if the first id is
    // 12, the record is extra level 1 with the file Normal/Level_12.json.
    for (size_t i = 0; i < list.size(); ++i)
        levels.push_back(
            {"ex_level", static_cast<int>(i) + 1,
             std::string(CIRRUS_TEST_ASSETS) + "/Levels/Normal/Level_" + std::to_string(list[i]) + ".json"});
    return AtEveryFrameRate(levels);
}

class ShippedExLevels : public ::testing::TestWithParam<ShippedLevel> {};

TEST_P(ShippedExLevels, TheAutoplayerFinishesIt) {
    const ShippedLevel& level = GetParam();
    // The run goes by type and number alone, so the path is checked here to report a listed id
    // that has no file.
    ASSERT_TRUE(fs::is_regular_file(level.file)) << level.file;
    cirrus::AutoplayResult result;
    PlayToTheFinish(level, result);
}

INSTANTIATE_TEST_SUITE_P(Levels, ShippedExLevels, ::testing::ValuesIn(ExLevels()),
                         [](const auto& info) { return TestName(info.param); });

// The scene's per-type counts are the shipped files, and over the first 30 levels the cards
// offer every extra type that has levels.
TEST(ShippedLevelCatalogue, SceneCountsMatchTheFilesAndCardsOfferEveryType) {
    std::ifstream in(std::string(CIRRUS_TEST_ASSETS) + "/scenes/Game.json");
    const auto scene = nlohmann::json::parse(in);
    nlohmann::json manager;
    // A std::function, because a plain lambda cannot call itself by name. The search goes on below
    // a match, so the last LevelManager found is kept; with none, manager stays null and the
    // assertion after the search stops the test.
    std::function<void(const nlohmann::json&)> find = [&](const nlohmann::json& node) {
        if (node.is_object()) {
            if (node.value("type", "") == "LevelManager") manager = node;
            for (auto& [k, v] : node.items()) find(v);
        } else if (node.is_array()) {
            for (auto& v : node) find(v);
        }
    };
    find(scene);
    ASSERT_TRUE(manager.is_object());
    std::map<std::string, int> files;
    for (const auto& l : FindShippedLevels()) ++files[l.type];
    const struct {
        const char* field;
        const char* folder;
        int type;
    } kinds[] = {{"levelBonusCount", "Bonus", 1},
                 {"levelSuperBonusCount", "SuperBonus", 2},
                 {"levelChallengeCount", "Challenge", 3},
                 {"levelRaceCount", "Race", 4},
                 {"levelPortalCount", "Portal", 5}};
    std::set<int> offered;
    for (const auto& card : manager.at("cards"))
        if (card.at("levelId").get<int>() <= 30) offered.insert(card.at("levelType").get<int>());
    // Checked both ways: a type with files must be on a card, and a type without files must not
    // be. A folder that was not found reads as 0 through the map.
    for (const auto& k : kinds) {
        EXPECT_EQ(manager.value(k.field, 0), files[k.folder]) << k.field;
        if (files[k.folder] > 0) {
            EXPECT_TRUE(offered.count(k.type)) << k.folder << " is never offered";
        } else {
            EXPECT_FALSE(offered.count(k.type)) << k.folder << " is offered but has no levels";
        }
    }
    // Type 6 is not in the table above because extra levels have no folder to count; they reuse
    // files of the normal levels.
    EXPECT_TRUE(offered.count(6)) << "extra levels are offered";
    EXPECT_GE(files["SuperBonus"], 3);
    EXPECT_GE(files["Challenge"], 18) << "two pages of the challenge list";
    EXPECT_GE(files["Portal"], 5);
}

TEST(ShippedLevelCatalogue, NormalLevelsRunWithoutGapsAndThereAreBonusLevels) {
    int normal = 0, bonus = 0;
    for (const auto& l : FindShippedLevels()) {
        if (l.type == "Normal") {
            // Works only on the sorted list. Files 1, 2, 4 fail at the third, where 4 meets an
            // expected 3, and each later number then fails as well.
            EXPECT_EQ(l.number, ++normal) << "normal levels are numbered 1..N";
        }
        if (l.type == "Bonus") ++bonus;
    }
    EXPECT_GE(normal, 1);
    EXPECT_GE(bonus, 3);
}

}  // namespace
