// A ball on swept track pieces under real physics: the deck carries it without hops and
// the kerbs keep it on.
#include <gtest/gtest.h>

#include "engine/assets/AssetDatabase.h"
#include "engine/mesh/MeshFilter.h"
#include "engine/physics/MeshCollider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/SphereCollider.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Transform.h"
#include "engine/time/Time.h"
#include "game/track/CurvePlatform.h"
#include "support/SceneTestContext.h"
#include "support/TestPaths.h"

using namespace com::quivo::BezierCurve;
using engine::Vector3;

namespace {

// A small scene with real physics. A test lays a platform, drops a ball on it and steps the frames
// itself, reading the ball's position after each one.
struct Track {
    cirrus::test::SceneTestContext ctx;
    engine::AssetDatabase db{CIRRUS_TEST_ASSETS};

    // Fixes the physics step at 1/60 of a second, so the distances and tolerances in the tests do
    // not hang on a value left by another test.
    Track() { engine::Time::fixedDeltaTime(1.0f / 60.0f); }

    // Returns nothing because ASSERT_TRUE can only be used in a void function. A failed assertion
    // leaves this method but not the test that called it.
    void Platform(CurveData path) {
        engine::GameObject* go = ctx.Create("Platform");
        // The object is kept inactive while its components and fields are filled in. Activating it
        // at the end lets the platform set itself up from complete data, which isSetup then
        // confirms.
        go->SetActive(false);
        go->AddComponent<engine::MeshFilter>();
        go->AddComponent<engine::MeshCollider>();
        auto* p = go->AddComponent<CurvePlatform>();
        p->curveData = path;
        for (const char* n : {"TopBordered", "BorderLeft", "BorderRight"})
            p->platformShapes.push_back(db.Load<PlatformShape>(std::string("shapes/") + n).shared());
        // One transform for each of the three shapes, in the same order. Index 0 is the deck, and
        // it alone gets the end caps.
        p->platformShapeTransforms.resize(3);
        p->platformShapeTransforms[0].startCap = p->platformShapeTransforms[0].finishCap = true;
        go->SetActive(true);
        ASSERT_TRUE(p->isSetup);
    }

    // The position is the ball's centre. The tests pass a height of radius + 0.01, so the ball
    // starts just clear of the deck at height 0.
    engine::Rigidbody* Ball(Vector3 at, Vector3 velocity, float radius) {
        engine::GameObject* go = ctx.Create("Ball");
        go->transform()->position(at);
        go->AddComponent<engine::SphereCollider>()->radius(radius);
        auto* body = go->AddComponent<engine::Rigidbody>();
        body->velocity(velocity);
        return body;
    }
};

}  // namespace

TEST(BallOnTrack, RollsAlongAStraightDeckWithoutHopping) {
    Track t;
    t.Platform({8, 0, 0, 0});
    const float r = 0.35f;
    auto* ball = t.Ball({0.5f, r + 0.01f, 0}, {4, 0, 0}, r);
    float highest = 0.0f;
    for (int i = 0; i < 75; ++i) {
        t.ctx.StepFrame();
        // The first 11 frames are left out, since the ball begins 0.01 above the deck and its
        // landing would count as a hop.
        if (i > 10) highest = std::max(highest, ball->transform()->position().y);
    }
    const Vector3 p = ball->transform()->position();
    // From x = 0.5 the ball must cover 2.7 units. Its rolling speed is 4 * 5/7, about 2.86, so
    // that takes a little under a second.
    EXPECT_GT(p.x, 3.2f);  // sliding turns into rolling at 5/7 of the speed
    EXPECT_NEAR(p.z, 0.0f, 0.01f);
    EXPECT_LT(highest, r + 0.005f) << "the ball left the deck";
    EXPECT_GT(p.y, r - 0.02f) << "the ball sank into the deck";
}

TEST(BallOnTrack, KerbsTurnBackABallRollingSideways) {
    Track t;
    t.Platform({6, 0, 0, 0});
    const float r = 0.5f;
    // Profile +x (the right kerb) is the path's -z.
    auto* ball = t.Ball({1.0f, r + 0.01f, 0}, {1, 0, -2.5f}, r);
    float mostLateral = 0.0f;
    for (int i = 0; i < 90; ++i) {
        t.ctx.StepFrame();
        // Keeps the furthest point towards the kerb over all frames, so a ball that climbs too far
        // and rolls back still fails.
        mostLateral = std::min(mostLateral, ball->transform()->position().z);
    }
    EXPECT_GT(mostLateral, -0.95f) << "the ball rolled over the kerb";
    // The height is checked as well, because a ball that dropped off the track could end with an
    // acceptable sideways position.
    EXPECT_GT(ball->transform()->position().y, 0.0f) << "the ball fell off";
}
