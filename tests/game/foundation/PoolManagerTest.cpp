/*
 * Drives PoolManager with one template object through warming, spawning and releasing. Spawning
 * takes an inactive copy from the template's pool, making the pool or another copy when there is
 * none, and releasing switches the copy off and gives it back. Where messages are checked, the log
 * capture is made just before the calls in question, so that earlier output is not counted.
 */
#include <gtest/gtest.h>

#include <stdexcept>

#include "engine/scene/Transform.h"
#include "game/foundation/PoolManager.h"
#include "support/LogCapture.h"
#include "support/SceneTestContext.h"

using cirrus::test::LogCapture;
using cirrus::test::SceneTestContext;
using com::quivo::game::PoolManager;
using engine::Quaternion;
using engine::Vector3;

namespace {

struct PoolFixture : ::testing::Test {
    SceneTestContext ctx;
    // These initialisers use the context, so it has to be declared above them.
    PoolManager* pools = ctx.Create("Pools")->AddComponent<PoolManager>();
    engine::GameObject* bullet = ctx.Create("Bullet");
};

TEST_F(PoolFixture, OneWarmItemGrowsOnceThenReuses) {
    pools->warmPool(bullet, 1);
    auto* a = pools->spawnObject(bullet);
    auto* b = pools->spawnObject(bullet);
    EXPECT_NE(a, b);
    EXPECT_EQ(pools->PoolOf(bullet)->Count(), 2);
    pools->releaseObject(a);
    pools->releaseObject(b);
    EXPECT_FALSE(a->activeSelf());
    auto* c = pools->spawnObject(bullet);
    auto* d = pools->spawnObject(bullet);
    // Either order of reuse will do; what matters is that both copies come back and no third is
    // made.
    EXPECT_TRUE((c == a && d == b) || (c == b && d == a));
    EXPECT_EQ(pools->PoolOf(bullet)->Count(), 2);
    EXPECT_TRUE(c->activeSelf());
}

TEST_F(PoolFixture, SpawnPlacesTheCopyAndMakesAPoolOnDemand) {
    auto* shot = pools->spawnObject(bullet, {1, 2, 3}, Quaternion::Euler(0, 90, 0));
    // The test never warmed a pool, so this one was made by the spawn itself.
    ASSERT_NE(pools->PoolOf(bullet), nullptr);
    EXPECT_EQ(shot->transform()->position(), Vector3(1, 2, 3));
    EXPECT_NEAR(Quaternion::Angle(shot->transform()->rotation(), Quaternion::Euler(0, 90, 0)), 0.0f, 1e-3f);
    EXPECT_FALSE(bullet->activeSelf()) << "the template stays inactive so copies are made asleep";
}

TEST_F(PoolFixture, CopiesUnderARootWithResetSitAtItsOriginUntilSpawned) {
    auto* root = ctx.Create("Magazine");
    root->transform()->position({10, 0, 0});
    bullet->transform()->position({5, 5, 5});
    bullet->transform()->localScale({3, 3, 3});
    // The last argument asks for the reset: the template's position (5, 5, 5) and scale 3 are
    // dropped, and each copy sits at the root's origin with scale 1.
    pools->warmPool(bullet, 2, root->transform(), true);
    ASSERT_EQ(root->transform()->childCount(), 2);
    for (int i = 0; i < 2; ++i) {
        engine::Transform* t = root->transform()->GetChild(i);
        EXPECT_EQ(t->position(), Vector3(10, 0, 0));
        EXPECT_EQ(t->localScale(), Vector3::one());
        EXPECT_FALSE(t->gameObject()->activeSelf());
    }
}

TEST_F(PoolFixture, ReleasingAStrangerWarnsAndDeactivatesIt) {
    auto* stranger = ctx.Create("Stranger");
    LogCapture log;
    pools->releaseObject(stranger);
    EXPECT_EQ(log.warnings(), std::vector<std::string>{"No pool contains the object: Stranger"});
    // The object is switched off even though no pool takes it back.
    EXPECT_FALSE(stranger->activeSelf());
}

TEST_F(PoolFixture, ASecondPoolForOneTemplateIsAnError) {
    pools->warmPool(bullet, 1);
    LogCapture log;
    EXPECT_THROW(pools->warmPool(bullet, 1), std::logic_error);
    EXPECT_TRUE(log.Has(engine::LogLevel::Error, {"Bullet", "already been created"}));
}

TEST_F(PoolFixture, ReleaseObjectsGivesBackEveryCopyAndStatusLogsOncePerChange) {
    pools->logStatus = true;
    // With no warming, the pool grows to three copies as none is released in between.
    for (int i = 0; i < 3; ++i) pools->spawnObject(bullet);
    LogCapture log;
    ctx.StepFrame();
    ctx.StepFrame();
    // Two frames with the same numbers give one line; the release changes them, so the next frame
    // logs again.
    EXPECT_EQ(log.Count("In Use: 3 Total 3"), 1);
    pools->releaseObjects();
    EXPECT_EQ(pools->PoolOf(bullet)->CountUsedItems(), 0);
    ctx.StepFrame();
    EXPECT_EQ(log.Count("In Use: 0 Total 3"), 1);
}

}  // namespace
