// A level file is content from outside the program: a number in it that becomes a size, a
// count or a loop bound is limited, and a file over a limit is refused at load with an
// error naming the file, the object and the field, before anything is sized by it.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <regex>
#include <sstream>

#include "engine/assets/AssetDatabase.h"
#include "engine/platform/Application.h"
#include "game/flow/AssetsLoader.h"
#include "support/LogCapture.h"
#include "support/TempDir.h"
#include "support/TestPaths.h"

using namespace com::quivo::game;
using cirrus::test::LogCapture;
using cirrus::test::TempDir;
namespace fs = std::filesystem;

namespace {

std::string ShippedLevel(int n) {
    std::ifstream in(std::string(CIRRUS_TEST_ASSETS) + "/Levels/Normal/Level_" + std::to_string(n) + ".json");
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

// The shipped assets with one level file replaced, as the asset root while it lives.
struct PatchedRoot {
    TempDir dir;
    explicit PatchedRoot(const std::string& level1) {
        for (const auto& entry : fs::directory_iterator(CIRRUS_TEST_ASSETS))
            if (entry.path().filename() != "Levels")
                fs::create_directory_symlink(entry.path(), dir.File(entry.path().filename().string()));
        dir.Write("Levels/Normal/Level_1.json", level1);
        engine::Application::SetAssetRootOverride(dir.path());
        engine::AssetDatabase::ResetMain();
    }
    ~PatchedRoot() {
        engine::Application::SetAssetRootOverride("");
        engine::AssetDatabase::ResetMain();
    }
};

TEST(LevelContentBounds, ANumberOverItsLimitRefusesTheLevelNamingFileObjectAndField) {
    struct Case {
        const char* what;
        std::regex from;
        std::string to;
        std::string field, limit;
    };
    const Case cases[] = {
        {"a platform a billion segments long", std::regex(R"("length":\d+)"), R"("length":1000000000)",
         "curveData.length", "is 1000000000; must be 1 .. 1000"},
        {"a platform of no segments", std::regex(R"("length":\d+)"), R"("length":0)", "curveData.length",
         "must be 1 .. 1000"},
        {"a trim far beyond any path", std::regex(R"("startCap":true)"),
         R"("startCap":true,"startTrim":1e30)", "startTrim", "must be -1000 .. 1000"},
        {"a length that is no 32-bit number", std::regex(R"("length":\d+)"),
         R"("length":18446744073709551615)", "curveData.length", ""},
        {"a length that wraps to 1 in 32 bits", std::regex(R"("length":\d+)"), R"("length":4294967297)",
         "curveData.length", "not a whole number within 32 bits"},
        {"a float beyond float range", std::regex(R"("angle":0\.0)"), R"("angle":1e300)", "curveData.angle",
         "beyond float range"},
    };
    const std::string shipped = ShippedLevel(1);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        std::string patched =
            std::regex_replace(shipped, c.from, c.to, std::regex_constants::format_first_only);
        ASSERT_NE(patched, shipped);
        PatchedRoot root(patched);
        LogCapture log;
        LevelReferance level = AssetsLoader::GetLevelNormal(1);
        EXPECT_FALSE(level) << "the level is refused";
        EXPECT_TRUE(
            log.Has(engine::LogLevel::Error, {"Levels/Normal/Level_1", "Platform_0", c.field, c.limit}))
            << "the error names the file, the object and the field";
    }
}

TEST(LevelContentBounds, TheShippedLevelStillLoadsThroughThePatchedRoot) {
    PatchedRoot root(ShippedLevel(1));
    LogCapture log;
    EXPECT_TRUE(AssetsLoader::GetLevelNormal(1));
    EXPECT_TRUE(log.errors().empty());
}

}  // namespace
