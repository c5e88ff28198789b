// The emitter that never rests: its first shot on first enable, the muzzles in turn, and no
// recall of its shots when it is switched off.
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "engine/physics/Rigidbody.h"
#include "engine/physics/SphereCollider.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Transform.h"
#include "engine/time/Time.h"
#include "game/ball/Bullet.h"
#include "game/ball/CustomGravityRigidbody.h"
#include "game/ball/Spark.h"
#include "game/foundation/PoolManager.h"
#include "support/SceneTestContext.h"

using namespace com::quivo::game;
using engine::GameObject;

// Builds a Spark with two muzzles and a pooled template, switches it on and follows its shots by
// position. The object stays inactive until pool, template and muzzles are set, because the first
// shot leaves as soon as it starts. Disabling the component at the end must leave both shots in
// use.
TEST(Spark, FiresFromItsFirstEnableInTurnAndKeepsItsShotsOut) {
    cirrus::test::SceneTestContext ctx;
    engine::Time::fixedDeltaTime(0.02f);
    GameObject* go = ctx.Create("Spark");
    go->SetActive(false);
    auto* pool = go->AddComponent<PoolManager>();
    GameObject* templ = ctx.Create("Ember", go->transform());
    templ->SetActive(false);
    GameObject* body = ctx.Create("Body", templ->transform());
    body->AddComponent<engine::SphereCollider>()->radius(0.1f);
    body->AddComponent<engine::Rigidbody>();
    templ->AddComponent<Bullet>()->customGravityRigidbody = body->AddComponent<CustomGravityRigidbody>();
    auto* spark = go->AddComponent<Spark>();
    spark->poolManager = pool;
    spark->bulletPrefab = templ;
    spark->bulletFireTime = 0.5f;
    for (int i = 0; i < 2; ++i) {
        GameObject* muzzle = ctx.Create("Muzzle", go->transform());
        // Four units apart, so dividing a shot's x by 4 gives the index of its muzzle.
        muzzle->transform()->localPosition({static_cast<float>(i) * 4.0f, 50, 0});
        spark->bulletRoots.push_back(engine::Ref<engine::Transform>(muzzle->transform()));
    }

    auto fromMuzzles = [&] {
        std::vector<int> at;
        for (Bullet* b : go->GetComponentsInChildren<Bullet>())
            if (b->gameObject() != templ)
                at.push_back(static_cast<int>(std::lround(b->transform()->position().x / 4)));
        return at;
    };
    go->SetActive(true);
    ctx.StepFrame();  // first enabled: Start
    EXPECT_EQ(fromMuzzles(), std::vector<int>{0}) << "the first shot at once";
    // 41 frames in all are about 0.68 s: past the fire time of 0.5 s but short of a third shot at
    // 1 s.
    ctx.StepFrames(40);  // past the fire time
    EXPECT_EQ(fromMuzzles(), (std::vector<int>{0, 1})) << "then the next muzzle";
    // With two muzzles the index is back at 0 after the second shot.
    EXPECT_EQ(spark->fireId, 0);

    spark->enabled(false);
    EXPECT_EQ(pool->PoolOf(templ)->CountUsedItems(), 2) << "switching it off calls nothing back";
}
