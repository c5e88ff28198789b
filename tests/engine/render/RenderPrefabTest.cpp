// Cameras, lights, mesh renderers and particle systems authored in prefab files, copied
// into a playing scene.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "engine/assets/Prefab.h"
#include "engine/render/Camera.h"
#include "engine/render/Light.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/ParticleSystem.h"
#include "engine/scene/GameObject.h"
#include "support/SceneTestContext.h"

using namespace engine;

// The rig is loaded once and instantiated twice, so the same test can check values inside one copy
// and sharing between the two. Each child carries a different kind of component, so
// GetComponentInChildren has just one match per copy.
TEST(RenderPrefab, AuthoredFieldsAndMaterialsArriveInTheCopies) {
    // Enum fields are authored as plain integers: the checks below expect clearFlags 3 to arrive
    // as Depth, shadows 1 as Hard, shape 1 as Sphere and renderMode 1 as Stretch. Renumbering one
    // of those enums changes what this JSON means.
    const auto json = nlohmann::json::parse(R"({ "name": "Rig", "children": [
      { "name": "Main Camera", "tag": "MainCamera", "components": [
        { "type": "Camera", "fieldOfView": 30, "nearClipPlane": 0.5, "farClipPlane": 410, "clearFlags": 3,
          "backgroundColor": "#336699", "depth": 2 } ] },
      { "name": "Sun", "components": [ { "type": "Light", "color": [1, 0.9, 0.8], "intensity": 0.7, "shadows": 1,
        "shadowStrength": 0.75 } ] },
      { "name": "Platform", "components": [ { "type": "MeshFilter" },
        { "type": "MeshRenderer", "materials": ["asset:materials/Platform1", "asset:materials/Border1"],
          "castShadows": false } ] },
      { "name": "Trail", "components": [ { "type": "ParticleSystem", "materials": ["asset:materials/Trail"],
        "rateOverDistance": 12, "rateOverDistanceMultiplier": 0.5, "shape": 1, "renderMode": 1,
        "sizeOverLifetime": { "keys": [[0, 1], [1, 0]] } } ] } ] })");
    std::string errors;
    auto prefab = Prefab::FromJson(json, "prefabs/Rig", &errors);
    ASSERT_TRUE(prefab) << errors;

    cirrus::test::SceneTestContext ctx;
    GameObject* a = prefab->Instantiate(ctx.scene());
    GameObject* b = prefab->Instantiate(ctx.scene());
    ASSERT_TRUE(a && b);

    auto* cam = a->GetComponentInChildren<Camera>();
    ASSERT_TRUE(cam);
    EXPECT_FLOAT_EQ(cam->fieldOfView(), 30.0f);
    EXPECT_FLOAT_EQ(cam->nearClipPlane(), 0.5f);
    EXPECT_FLOAT_EQ(cam->farClipPlane(), 410.0f);
    EXPECT_EQ(cam->clearFlags(), CameraClearFlags::Depth);
    EXPECT_FLOAT_EQ(cam->depth(), 2.0f);
    // Both copies hold a camera tagged MainCamera, so this depends on a being instantiated before
    // b.
    EXPECT_EQ(Camera::main(), cam) << "the first copy's camera is the main one";

    auto* sun = a->GetComponentInChildren<Light>();
    ASSERT_TRUE(sun);
    EXPECT_EQ(sun->shadows, LightShadows::Hard);
    EXPECT_FLOAT_EQ(sun->intensity, 0.7f);

    auto* ra = a->GetComponentInChildren<MeshRenderer>();
    auto* rb = b->GetComponentInChildren<MeshRenderer>();
    ASSERT_TRUE(ra && rb);
    ASSERT_EQ(ra->sharedMaterials().size(), 2u);
    // The shader name and texture are not in the JSON above. They come from the Platform1 material
    // asset, which has to be available to the test.
    EXPECT_EQ(ra->sharedMaterials()[0]->shader(), "Lit");
    EXPECT_TRUE(ra->sharedMaterials()[0]->mainTexture());
    EXPECT_EQ(ra->sharedMaterials()[0], rb->sharedMaterials()[0]) << "copies share the material asset";
    EXPECT_FALSE(ra->castShadows());

    auto* trail = a->GetComponentInChildren<ParticleSystem>();
    ASSERT_TRUE(trail);
    EXPECT_FLOAT_EQ(trail->rateOverDistance, 12.0f);
    EXPECT_EQ(trail->shape, ParticleShape::Sphere);
    EXPECT_EQ(trail->renderMode, ParticleRenderMode::Stretch);
    // The keys fall from 1 at time 0 to 0 at time 1, so halfway gives 0.5. The tolerance is there
    // because Evaluate computes the value.
    EXPECT_NEAR(trail->sizeOverLifetime.Evaluate(0.5f), 0.5f, 1e-4f);
    EXPECT_TRUE(trail->isPlaying()) << "plays on awake";
}

// The JSON itself is well formed, so parsing succeeds and the failure has to come from resolving
// the material reference.
TEST(RenderPrefab, AMissingMaterialIsALoadErrorNamingTheField) {
    const auto json = nlohmann::json::parse(R"({ "name": "Broken", "components": [
      { "type": "MeshRenderer", "materials": ["asset:materials/NoSuchMaterial"] } ] })");
    std::string errors;
    auto prefab = Prefab::FromJson(json, "prefabs/Broken", &errors);
    // Nothing below dereferences the prefab, so a non-fatal check lets the message checks run as
    // well.
    EXPECT_FALSE(prefab);
    EXPECT_NE(errors.find("materials"), std::string::npos) << errors;
    EXPECT_NE(errors.find("NoSuchMaterial"), std::string::npos) << errors;
}
