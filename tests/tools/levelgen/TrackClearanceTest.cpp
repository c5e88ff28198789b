// The track never crosses itself at the same height: a slow ball would catch on the other
// platform's kerb. Shipped levels keep their decks apart, and the check finds a crossing
// when there is one.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <string>

#include "levelgen/LevelGenerator.h"
#include "support/TestPaths.h"

namespace fs = std::filesystem;
using com::quivo::game::LevelGenerator;
using com::quivo::game::LevelRecipe;
using json = nlohmann::ordered_json;

namespace {

// A platform of `length` straight units turning `angle` degrees in all, at `position`
// heading along the rotation's +x; fenced platforms are wider.
json Platform(const std::string& name, json position, float yaw, int length, float angle = 0.0f,
              bool fenced = false) {
    json shapes =
        json::array({"asset:shapes/TopBordered", "asset:shapes/BorderLeft", "asset:shapes/BorderRight"});
    if (fenced) shapes.push_back("asset:shapes/Fence");
    return {{"name", name},
            {"position", position},
            {"rotation", json::array({0, yaw, 0})},
            {"components",
             json::array(
                 {{{"type", "CurvePlatform"},
                   {"curveData", {{"length", length}, {"angle", angle}, {"directionAngle", 0}, {"tilt", 0}}},
                   {"platformShapes", shapes}}})}};
}

// A straight start along +x, two pieces that lead away, and a last piece at `crossing`.
json Track(json last) {
    json level = {{"name", "Level_1"}, {"children", json::array()}};
    auto& c = level["children"];
    c.push_back(Platform("Platform_0", json::array({0, 0, 0}), 0, 6));
    c.push_back(Platform("Platform_1", json::array({6, 0, 0}), 0, 6));
    c.push_back(Platform("Platform_2", json::array({12, 0, 0}), 0, 6));
    c.push_back(std::move(last));
    c.push_back({{"name", "FallZone"}, {"components", json::array({{{"type", "DetectionZone"}}})}});
    return level;
}

TEST(TrackClearance, CatchesAPlatformAcrossAnotherAtTheSameHeight) {
    struct Case {
        const char* what;
        json last;
        bool crosses;
        float gapBelow;
    };
    const Case cases[] = {
        // Straight across the start's deck (yaw 90: heading along -z).
        {"across the deck", Platform("Platform_3", json::array({3, 0, 3}), 90, 6), true, 0.0f},
        // Alongside the start, kerbs 1.3 apart: closer than the gap asked for.
        {"alongside, close", Platform("Platform_3", json::array({0, 0, 3.5f}), 0, 6), true, 2.5f},
        // Walls make the deck wider, so the same place is tighter.
        {"alongside, fenced", Platform("Platform_3", json::array({0, 0, 4.8f}), 0, 6, 0, true), true, 2.5f},
        {"alongside, clear", Platform("Platform_3", json::array({0, 0, 5.5f}), 0, 6), false, 0.0f},
        // Well above the start: a bridge, not a crossing.
        {"passing over", Platform("Platform_3", json::array({3, 4.5f, 3}), 90, 6), false, 0.0f},
        {"just above", Platform("Platform_3", json::array({3, 3.5f, 3}), 90, 6), true, 0.0f},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const auto crossing = LevelGenerator::FindCrossing(Track(c.last));
        ASSERT_EQ(crossing.has_value(), c.crosses);
        if (!crossing) continue;
        EXPECT_EQ(crossing->first, "Platform_0");
        EXPECT_EQ(crossing->second, "Platform_3");
        EXPECT_LT(crossing->gap, c.gapBelow);
    }
}

TEST(TrackClearance, PiecesThatLeadIntoEachOtherAreNotCompared) {
    // Platforms 0..2 touch end to end; only the last piece is far enough down the chain.
    EXPECT_FALSE(LevelGenerator::FindCrossing(Track(Platform("Platform_3", json::array({18, 0, 0}), 0, 6))));
}

TEST(TrackClearance, GeneratedLevelsKeepClearOfThemselves) {
    // Long, twisty levels and ones cut short both once put the finish across earlier track.
    for (float d : {0.3f, 0.7f, 0.9f, 1.0f})
        for (unsigned seed = 1; seed <= 20; ++seed) {
            LevelRecipe r;
            r.seed = seed;
            r.difficulty = d;
            const auto crossing = LevelGenerator::FindCrossing(LevelGenerator::Generate(r));
            EXPECT_FALSE(crossing) << "seed " << seed << " difficulty " << d << ": " << crossing->first
                                   << " and " << crossing->second << " " << crossing->gap << " apart";
        }
}

TEST(TrackClearance, EveryShippedLevelKeepsClearOfItself) {
    int levels = 0;
    for (const auto& folder : fs::directory_iterator(fs::path(CIRRUS_TEST_ASSETS) / "Levels")) {
        if (!folder.is_directory()) continue;
        for (const auto& file : fs::directory_iterator(folder.path())) {
            if (file.path().extension() != ".json") continue;
            ++levels;
            std::ifstream in(file.path());
            const auto crossing = LevelGenerator::FindCrossing(json::parse(in));
            EXPECT_FALSE(crossing) << file.path().string() << ": " << crossing->first << " and "
                                   << crossing->second << " are " << crossing->gap << " apart at ("
                                   << crossing->at.x << ", " << crossing->at.y << ", " << crossing->at.z
                                   << ")";
        }
    }
    EXPECT_GT(levels, 0) << "no shipped levels found";
}

}  // namespace
