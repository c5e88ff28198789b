// The authoring tool's mesh command, run in-process on real files.
#include <gtest/gtest.h>

#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>

#include "cirrus-tool/MeshCommand.h"
#include "engine/assets/AssetDatabase.h"
#include "engine/platform/Application.h"
#include "support/TempDir.h"
#include "support/TestPaths.h"

namespace {
// The destructor resets the process-wide asset root override and main database, so what this test
// sets up does not carry over into the next one.
struct RestoreAssets {
    ~RestoreAssets() {
        engine::Application::SetAssetRootOverride("");
        engine::AssetDatabase::ResetMain();
    }
};
}  // namespace

TEST(CirrusTool, MeshStatsAndObjForEveryPlatformOfAFile) {
    RestoreAssets restore;
    cirrus::test::TempDir dir;
    const std::string file = dir.File("Level.json");
    std::ofstream(file) << R"({ "name": "Level_9", "children": [
      { "name": "Deck", "position": [0, 0, 5], "components": [ { "type": "MeshFilter" },
        { "type": "CurvePlatform", "curveData": { "length": 3, "angle": 0, "directionAngle": 0, "tilt": 0 },
          "platformShapes": ["asset:shapes/TopBordered", "asset:shapes/BorderLeft", "asset:shapes/BorderRight"],
          "platformShapeTransforms": [ { "startCap": true, "finishCap": true }, {}, {} ] } ] },
      { "name": "Broken", "components": [
        { "type": "CurvePlatform", "curveData": { "length": 1 },
          "platformShapes": ["asset:shapes/TopPlain"],
          "platformShapeTransforms": [ { "lengthTrim": 4 } ] } ] } ] })";
    std::ostringstream out, err;
    // Deck can be built, while Broken trims 4 from a curve of length 1. Skipping one platform
    // makes the result 1, yet the other's stats are still printed.
    EXPECT_EQ(cirrus::tool::RunMesh(file, CIRRUS_TEST_ASSETS, "", out, err), 1);  // one platform skipped
    // The whole output parses as one JSON value only because a single platform was built; a second
    // row would make parse throw.
    auto stats = nlohmann::json::parse(out.str());
    EXPECT_EQ(stats["platform"], "Level_9/Deck");
    EXPECT_GT(stats["vertices"].get<int>(), 0);
    EXPECT_GT(stats["triangles"].get<int>(), 0);
    // The straight curve runs along x from 0 to 3, and the node's own position is not included.
    EXPECT_NEAR(stats["bounds"]["max"][0].get<float>(), 3.0f, 1e-4f);  // local bounds: 3 units long
    EXPECT_NE(
        err.str().find("Platform Broken of level Level_9 is not built: shape shapes/TopPlain: lengthTrim 4"),
        std::string::npos)
        << err.str();

    const std::string obj = dir.File("out.obj");
    std::ostringstream out2, err2;
    cirrus::tool::RunMesh(file, CIRRUS_TEST_ASSETS, obj, out2, err2);
    std::ifstream in(obj);
    std::string line;
    int v = 0, f = 0, objects = 0;
    float minZ = 1e9f;
    while (std::getline(in, line)) {
        // The space after the letter matters: it keeps OBJ lines such as "vn" and "vt" out of the
        // vertex count.
        if (line.rfind("v ", 0) == 0) {
            ++v;
            std::istringstream ls(line.substr(2));
            float x, y, z;
            ls >> x >> y >> z;
            minZ = std::min(minZ, z);
        }
        f += line.rfind("f ", 0) == 0;
        objects += line.rfind("o ", 0) == 0;
    }
    EXPECT_EQ(objects, 1);
    EXPECT_EQ(v, stats["vertices"].get<int>());
    EXPECT_EQ(f, stats["triangles"].get<int>());
    // Unlike the stats, the OBJ file includes the node's position: -5 - 1.07 - 0.02 gives -6.09,
    // the smallest z once the axis is flipped.
    EXPECT_NEAR(minZ, -5.0f - 1.07f - 0.02f, 0.05f);  // placed at z = 5, mirrored into OBJ's handedness

    std::ostringstream out3, err3;
    // A file that cannot be opened returns the same 1 as a skipped platform, so the message has to
    // tell them apart.
    EXPECT_EQ(cirrus::tool::RunMesh(dir.File("missing.json"), CIRRUS_TEST_ASSETS, "", out3, err3), 1);
    EXPECT_NE(err3.str().find("cannot open"), std::string::npos);
}
