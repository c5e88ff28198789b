// Platforms authored in a level file, copied into a playing scene as a level build does.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "engine/assets/Prefab.h"
#include "engine/mesh/Mesh.h"
#include "engine/mesh/MeshFilter.h"
#include "engine/physics/MeshCollider.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Transform.h"
#include "game/track/CurvePlatform.h"
#include "support/LogCapture.h"
#include "support/SceneTestContext.h"

using namespace com::quivo::BezierCurve;

// Follows authored data the whole way: JSON becomes a dormant template, the template is copied
// into a scene, and the copies sweep their meshes. The second platform connects to the first, so
// the copy must also carry over a reference between siblings.
TEST(CurvePlatformScene, LevelCopiesSweepTheirPlatformsFromAuthoredData) {
    // The id "first" is what "@first:CurvePlatform" refers to. The second platform has no
    // MeshCollider, so it also covers a platform that is swept for display alone.
    const auto json = nlohmann::json::parse(R"({ "name": "Level_4", "children": [
      { "id": "first", "name": "Platform_0", "components": [ { "type": "MeshFilter" }, { "type": "MeshCollider" },
        { "type": "CurvePlatform", "curveData": { "length": 4, "angle": 60, "directionAngle": 0, "tilt": 20 },
          "platformShapes": ["asset:shapes/TopBordered", "asset:shapes/BorderLeft", "asset:shapes/BorderRight"],
          "platformShapeTransforms": [ { "startCap": true, "curveOffsetdistance": 2.5 }, {}, {} ] } ] },
      { "name": "Platform_1", "position": [0, 0, 8], "components": [ { "type": "MeshFilter" },
        { "type": "CurvePlatform", "curveData": { "length": 2 },
          "platformShapes": ["asset:shapes/Fence"],
          "platformShapeTransforms": [ { "useCurveOffset": true, "offset": [1.2, 0], "textureScale": [1, 2],
                                         "curveOffsetConnect": "@first:CurvePlatform",
                                         "scaleCurveZ": { "keys": [[0, 1], [1, 1]] } } ] } ] } ] })");
    std::string errors;
    auto prefab = engine::Prefab::FromJson(json, "Levels/Normal/Level_4", &errors);
    ASSERT_TRUE(prefab) << errors;
    // The template itself stays dormant: nothing is swept there.
    EXPECT_FALSE(prefab->root()->GetComponentInChildren<CurvePlatform>(true)->isSetup);

    cirrus::test::SceneTestContext ctx;
    engine::GameObject* level = prefab->Instantiate(ctx.scene());
    ASSERT_TRUE(level);
    // The checks below rely on the order of the children: index 0 is Platform_0 with the deck and
    // borders, index 1 is the fence.
    auto platforms = level->GetComponentsInChildren<CurvePlatform>();
    ASSERT_EQ(platforms.size(), 2u);
    for (CurvePlatform* p : platforms) {
        // Naming the object tells which of the two platforms was not set up. The assertion stops
        // the test before the missing mesh is used.
        ASSERT_TRUE(p->isSetup) << p->gameObject()->name();
        auto mesh = p->gameObject()->GetComponent<engine::MeshFilter>()->sharedMesh();
        ASSERT_TRUE(mesh);
        EXPECT_EQ(mesh->name, "Dynamic");
        EXPECT_GT(mesh->triangleCount(), 0);
    }
    // The pointers are compared, so collider and filter must share one mesh object. Two meshes
    // with equal contents would fail.
    EXPECT_EQ(platforms[0]->gameObject()->GetComponent<engine::MeshCollider>()->sharedMesh(),
              platforms[0]->gameObject()->GetComponent<engine::MeshFilter>()->sharedMesh());
    EXPECT_FALSE(platforms[0]->IsFence());
    EXPECT_TRUE(platforms[1]->IsFence());
    // The authored values arrived, and the borders stored their derived settings.
    EXPECT_EQ(platforms[0]->curveData.length, 4);
    EXPECT_FLOAT_EQ(platforms[0]->curveData.tilt, 20.0f);
    // The entry for this border is an empty object in the JSON, so the true value can't have been
    // authored and must come from the platform's setup.
    EXPECT_TRUE(platforms[0]->platformShapeTransforms[1].useCurveOffset);
    // The connection points at the copy, and the fence's texture continues from 2.5.
    const auto& tr = platforms[1]->platformShapeTransforms[0];
    // The pointer must be the first platform of this instance. A reference left on the template
    // would point at a platform that is never swept.
    EXPECT_EQ(tr.curveOffsetConnect.get(), platforms[0]);
    // The fence has no offset distance of its own, so its total is the 2.5 of the platform it
    // connects to.
    EXPECT_FLOAT_EQ(tr.curveOffsetdistanceTotal(), 2.5f);
    // The first vertex shows the carried distance scaled by the 2 in textureScale: 2.5 * 2 = 5.0.
    // Without the connection the texture would begin at 0.
    EXPECT_FLOAT_EQ(platforms[1]->gameObject()->GetComponent<engine::MeshFilter>()->sharedMesh()->uv(0)[0].x,
                    5.0f);
}

// The key "angel" is a deliberate misspelling of "angle". An unknown field has to stop the load,
// since ignoring it would quietly build a straight platform.
TEST(CurvePlatformScene, BadAuthoredFieldsFailTheLoadNamingTheField) {
    const auto json = nlohmann::json::parse(R"({ "name": "Level_5", "children": [
      { "name": "Platform_0", "components": [
        { "type": "CurvePlatform", "curveData": { "length": 2, "angel": 30 } } ] } ] })");
    std::string errors;
    cirrus::test::LogCapture log;
    EXPECT_FALSE(engine::Prefab::FromJson(json, "Levels/Normal/Level_5", &errors));
    // The message must hold both the field and the object's name, so that the place can be found
    // in a level with many platforms.
    EXPECT_NE(errors.find("angel"), std::string::npos) << errors;
    EXPECT_NE(errors.find("Platform_0"), std::string::npos) << errors;
}
