// The gravity registry with real GravitySource components in a headless scene.
#include <gtest/gtest.h>

#include <vector>

#include "engine/physics/Physics.h"
#include "engine/scene/GameObject.h"
#include "game/ball/CustomGravity.h"
#include "game/ball/GravitySource.h"
#include "support/SceneTestContext.h"

using namespace engine;
using com::quivo::game::CustomGravity;
using com::quivo::game::GravitySource;

namespace {

void ExpectVec(Vector3 actual, Vector3 expected, const char* what) {
    EXPECT_NEAR(actual.x, expected.x, 1e-5f) << what;
    EXPECT_NEAR(actual.y, expected.y, 1e-5f) << what;
    EXPECT_NEAR(actual.z, expected.z, 1e-5f) << what;
}

}  // namespace

TEST(CustomGravityTest, SourcesAddUpAndSetTheUpAxis) {
    struct Case {
        std::vector<float> multipliers;
        float expectedY;  // gravity along y, in units of the engine's gravity
        // A unit length or 0, whatever the strength: multipliers 0.5 and 2 give a gravity of
        // -24.525 along y, but the up axis stays 1.
        float upY;
    };
    const Case cases[] = {
        {{}, 0, 0},                            // no source: no gravity, no up axis
        {{1}, 1, 1},          {{1, 1}, 2, 1},  // two sources double it
        {{-1}, -1, -1},                        // upside down
        {{1, -1}, 0, 0},                       // cancelled
        {{0.5f, 2}, 2.5f, 1},
    };
    const float g = -9.81f;
    for (const Case& c : cases) {
        // The registry is static and outlives a scene, so each case gets its own context; sources
        // left from the case before would break the size check below.
        cirrus::test::SceneTestContext ctx;
        for (float m : c.multipliers)
            ctx.Create("Gravity")->AddComponent<GravitySource>()->gravityMultiplayer = m;
        ASSERT_EQ(CustomGravity::sources().size(), c.multipliers.size());
        // Starts with a wrong value, so the cases without gravity show that GetGravity writes zero
        // to the up axis instead of leaving it untouched.
        Vector3 up{9, 9, 9};
        const Vector3 at{3, -7, 100};  // the position plays no part
        ExpectVec(CustomGravity::GetGravity(at, up), {0, g * c.expectedY, 0}, "gravity");
        ExpectVec(up, {0, c.upY, 0}, "up axis");
        ExpectVec(CustomGravity::GetUpAxis(at), {0, c.upY, 0}, "GetUpAxis");
        ExpectVec(CustomGravity::GetGravity(at), {0, g * c.expectedY, 0}, "GetGravity");
    }
    EXPECT_TRUE(CustomGravity::sources().empty()) << "scenes unregister their sources when torn down";
}

TEST(CustomGravityTest, SourcesCountWhileEnabledAndFollowTheEngineGravity) {
    cirrus::test::SceneTestContext ctx;
    auto* a = ctx.Create("A")->AddComponent<GravitySource>();
    GameObject* bObject = ctx.Create("B");
    auto* b = bObject->AddComponent<GravitySource>();
    EXPECT_EQ(CustomGravity::sources(), (std::vector<GravitySource*>{a, b}));
    a->enabled(false);
    EXPECT_EQ(CustomGravity::sources(), (std::vector<GravitySource*>{b}));
    // Enabling appends to the list instead of restoring the old place, so the order is that of the
    // latest registration.
    a->enabled(true);
    EXPECT_EQ(CustomGravity::sources(), (std::vector<GravitySource*>{b, a})) << "re-enabled sources go last";
    // Deactivating the object takes its source out too, although the component's own enabled
    // switch was not touched.
    bObject->SetActive(false);
    EXPECT_EQ(CustomGravity::sources(), (std::vector<GravitySource*>{a}));
    CustomGravity::Unregister(b);  // not registered: nothing happens
    EXPECT_EQ(CustomGravity::sources().size(), 1u);

    // The engine gravity is read at the call, so sources that are already registered follow the
    // change.
    Physics::gravity({0, 0, -4});
    ExpectVec(CustomGravity::GetGravity({}), {0, 0, -4}, "a sideways world");
    ExpectVec(CustomGravity::GetUpAxis({}), {0, 0, 1}, "up is against it");
    // This setting is global. Left at the sideways value, it would upset later tests that count on
    // -9.81 along y.
    Physics::gravity({0, -9.81f, 0});
}
