// Every shipped level is played to the finish by the autoplayer through the real game (the
// game scene, a tap, the finger, the finish and the payout), each as its own test.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <ostream>
#include <string>
#include <vector>

#include "harness/AutoplayRunner.h"
#include "support/TestPaths.h"

namespace fs = std::filesystem;

namespace {

struct ShippedLevel {
    std::string type;  // folder name
    int number;
    std::string file;
};

void PrintTo(const ShippedLevel& level, std::ostream* os) { *os << level.file; }

std::vector<ShippedLevel> FindShippedLevels() {
    std::vector<ShippedLevel> levels;
    const fs::path root = fs::path(CIRRUS_TEST_ASSETS) / "Levels";
    std::error_code ec;
    for (const auto& folder : fs::directory_iterator(root, ec)) {
        if (!folder.is_directory()) continue;
        for (const auto& entry : fs::directory_iterator(folder.path())) {
            const std::string stem = entry.path().stem().string();
            if (entry.path().extension() != ".json" || stem.rfind("Level_", 0) != 0) continue;
            levels.push_back(
                {folder.path().filename().string(), std::stoi(stem.substr(6)), entry.path().string()});
        }
    }
    std::sort(levels.begin(), levels.end(), [](const auto& a, const auto& b) {
        return a.type != b.type ? a.type < b.type : a.number < b.number;
    });
    return levels;
}

class ShippedLevels : public ::testing::TestWithParam<ShippedLevel> {};

TEST_P(ShippedLevels, TheAutoplayerFinishesIt) {
    const ShippedLevel& level = GetParam();
    std::ifstream in(level.file);
    const auto json = nlohmann::json::parse(in);
    EXPECT_EQ(json.value("name", ""), "Level_" + std::to_string(level.number)) << level.file;
    cirrus::AutoplayOptions options;
    options.type = level.type;
    options.level = level.number;
    const auto result = cirrus::PlayGameLevel(options);
    ASSERT_TRUE(result.error.empty()) << result.error;
    EXPECT_TRUE(result.finished) << result.Line(level.type, level.number);
    EXPECT_EQ(result.falls, 0) << result.Line(level.type, level.number);
    EXPECT_GE(result.coins, 10) << "the payout: " << result.Line(level.type, level.number);
    EXPECT_GT(result.time, 1.0f) << "the level timer ran: " << result.Line(level.type, level.number);
}

INSTANTIATE_TEST_SUITE_P(Levels, ShippedLevels, ::testing::ValuesIn(FindShippedLevels()),
                         [](const auto& info) {
                             return info.param.type + "_" + std::to_string(info.param.number);
                         });

TEST(ShippedLevelCatalogue, NormalLevelsRunWithoutGapsAndThereAreBonusLevels) {
    int normal = 0, bonus = 0;
    for (const auto& l : FindShippedLevels()) {
        if (l.type == "Normal") {
            EXPECT_EQ(l.number, ++normal) << "normal levels are numbered 1..N";
        }
        if (l.type == "Bonus") ++bonus;
    }
    EXPECT_GE(normal, 1);
    EXPECT_GE(bonus, 3);
}

}  // namespace
