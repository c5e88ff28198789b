/*
 * Checks the platform shapes that ship as assets, and the loading of shape files. The first test
 * loads six shapes from the asset database, combines them into pieces with matching transforms,
 * sweeps each piece along several paths and counts faces that point against their normals. The
 * second writes small JSON shapes into a temporary folder and checks error messages, defaults and
 * sharing through a database opened on that folder.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <fstream>

#include "engine/assets/AssetDatabase.h"
#include "engine/mesh/Mesh.h"
#include "game/track/CurvePlatform.h"
#include "game/track/PlatformExtrusion.h"
#include "support/LogCapture.h"
#include "support/TempDir.h"
#include "support/TestPaths.h"

using namespace com::quivo::BezierCurve;
using engine::Vector3;

namespace {

// Uses EXPECT because gtest's ASSERT macros only work in functions returning void. A failed load
// is therefore just recorded here, and the caller must check the pointer before using it.
std::shared_ptr<const PlatformShape> Shape(engine::AssetDatabase& db, const std::string& name) {
    auto h = db.Load<PlatformShape>("shapes/" + name);
    EXPECT_TRUE(h) << name;
    return h.shared();
}

// Faces whose winding disagrees with their vertex normals, and how many triangles there are.
int FlippedFaces(const engine::Mesh& m) {
    const auto& v = m.vertices();
    const auto& n = m.normals();
    const auto t = m.triangles();
    int flipped = 0;
    for (size_t i = 0; i < t.size(); i += 3) {
        Vector3 f = Vector3::Cross(v[t[i + 1]] - v[t[i]], v[t[i + 2]] - v[t[i]]);
        // The cross product's length is twice the area; collapsed triangles have no direction
        // worth comparing.
        if (f.magnitude() < 1e-7f) continue;
        if (Vector3::Dot(f, n[t[i]] + n[t[i + 1]] + n[t[i + 2]]) <= 0.0f) ++flipped;
    }
    return flipped;
}

}  // namespace

// Every shipped shape, in the combinations levels use, sweeps into a mesh whose faces all
// point the way their normals do, straight and bent, with plain, capped and fenced ends.
TEST(ShapeAssets, ShippedShapesSweepCleanlyInEveryEndTreatment) {
    engine::AssetDatabase db(CIRRUS_TEST_ASSETS);
    auto top = Shape(db, "TopBordered"), plain = Shape(db, "TopPlain"), left = Shape(db, "BorderLeft"),
         right = Shape(db, "BorderRight"), fence = Shape(db, "Fence"), rail = Shape(db, "FenceRail");
    ASSERT_TRUE(top && plain && left && right && fence && rail);
    EXPECT_TRUE(top->isPlatform() && top->isbordered());
    EXPECT_TRUE(left->isBorder() && left->offset.x < 0 && right->isBorder() && right->offset.x > 0);
    // Thirteen points is the least the sweep accepts for a fence.
    EXPECT_GE(fence->platformShapeVertices.size(), 13u);
    EXPECT_GE(rail->platformShapeVertices.size(), 13u);

    // Shapes and transforms are paired by index. The transform list may be shorter than the shape
    // list, as in the bordered pieces, and the shapes beyond it then sweep without authored
    // settings.
    struct Piece {
        const char* name;
        std::vector<std::shared_ptr<const PlatformShape>> shapes;
        std::vector<PlatformShapeTransform> transforms;
        // Walls 1.2 beside the path fold on their inside at tighter turns: the rounded
        // end's pitched rings sit closer there than the wall is tall.
        float maxTurnPerUnit = 90.0f;
    };
    PlatformShapeTransform capped;
    capped.startCap = capped.finishCap = true;
    PlatformShapeTransform wallLeft, wallRight, raisedRail;
    wallLeft.offset = {-1.2f, 0};
    wallRight.offset = {1.2f, 0};
    // Walls stay at height 0 and so get rounded ends, while the rail raised to 0.45 gets curled
    // ones; both end treatments are covered this way.
    wallLeft.startFence = wallLeft.finishFence = wallRight.startFence = wallRight.finishFence = true;
    raisedRail.offset = {-1.05f, 0.45f};
    raisedRail.startFence = raisedRail.finishFence = true;
    const std::vector<Piece> pieces = {
        {"bordered", {top, left, right}, {capped}},
        {"bordered open ends", {top, left, right}, {}},
        {"walled", {top, left, right, fence, fence}, {capped, {}, {}, wallLeft, wallRight}, 25.0f},
        {"plain with rail", {plain, rail}, {capped, raisedRail}},
        {"fence platform", {fence}, {wallLeft}, 25.0f},
        {"rail platform", {rail}, {raisedRail}},
    };
    const CurveData paths[] = {{3, 0, 0, 0},    {4, 90, 0, 0}, {5, 120, 0, 40},
                               {3, -30, 90, 0}, {2, 50, 0, 0}, {2, 70, 0, 0}};
    for (const Piece& piece : pieces) {
        for (const CurveData& path : paths) {
            // Compares the turn for each unit of length. The walled pieces allow 25, so {2, 50} at
            // exactly 25 still runs and only {2, 70} at 35 is skipped; the default of 90 lets all
            // six paths through.
            if (std::abs(path.angle) / static_cast<float>(path.length) > piece.maxTurnPerUnit) continue;
            CurvePlatform p;
            p.curveData = path;
            p.platformShapes = piece.shapes;
            // A copy for each run, because the sweep writes caps and border settings back and
            // these must not leak into the next path.
            p.platformShapeTransforms = piece.transforms;
            std::string error;
            auto mesh = PlatformExtrusion::Build(p.platformShapes, p.platformShapeTransforms, p.curveData,
                                                 p.GetSpline(), &error);
            // Names the piece and the path as length/angle/direction/tilt in any failure that
            // follows in this round of the loop.
            SCOPED_TRACE(std::string(piece.name) + " on " + std::to_string(path.length) + "/" +
                         std::to_string(path.angle) + "/" + std::to_string(path.directionAngle) + "/" +
                         std::to_string(path.tilt));
            ASSERT_TRUE(mesh) << error;
            EXPECT_GT(mesh->triangleCount(), 0);
            EXPECT_EQ(FlippedFaces(*mesh), 0) << "of " << mesh->triangleCount();
        }
    }
}

TEST(ShapeAssets, ShapesLoadOnceAndBadFilesNameTheField) {
    cirrus::test::TempDir dir;
    const std::filesystem::path root(dir.path());
    std::filesystem::create_directories(root / "shapes");
    // The stream is a temporary that closes at the end of the statement, so the text is on disk
    // before the database reads it. The point has one number instead of two, and the error must
    // name the exact element.
    std::ofstream(root / "shapes/Bad.json")
        << R"({"isFence": true, "platformShapeVertices": [{"point": [0]}]})";
    // An unknown key is refused rather than ignored, so a misspelt field does not silently fall
    // back to its default.
    std::ofstream(root / "shapes/Odd.json") << R"({"isFence": true, "colour": 3})";
    // The first vertex leaves out its normal to show the default of (0, 1); the second spells it
    // out.
    std::ofstream(root / "shapes/Ok.json") << R"({"isPlatform": true, "borderCount": 1, "offset": [0.1, 0],
              "platformShapeVertices": [{"point": [-1, 0], "uVZero": true}, {"point": [1, 0], "normal": [0, 1], "uCoord": 1, "border": true}]})";
    engine::AssetDatabase db(dir.path());
    cirrus::test::LogCapture log;
    std::string error;
    EXPECT_FALSE(db.Load<PlatformShape>("shapes/Bad", &error));
    EXPECT_NE(error.find("platformShapeVertices[0].point"), std::string::npos) << error;
    EXPECT_FALSE(db.Load<PlatformShape>("shapes/Odd", &error));
    EXPECT_NE(error.find("colour"), std::string::npos) << error;
    auto ok = db.Load<PlatformShape>("shapes/Ok");
    ASSERT_TRUE(ok);
    EXPECT_EQ(ok.get(), db.Load<PlatformShape>("shapes/Ok").get());  // shared, not reloaded
    EXPECT_EQ(ok->borderCount(), 1);
    EXPECT_EQ(ok->platformShapeVertices[0].normal, engine::Vector2(0, 1));  // default
    EXPECT_TRUE(ok->platformShapeVertices[0].uVZero);
    EXPECT_TRUE(ok->platformShapeVertices[1].border);
    // The JSON holds no name, so the shape takes the path it was loaded by.
    EXPECT_EQ(ok->name, "shapes/Ok");
}
