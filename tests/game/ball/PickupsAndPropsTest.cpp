// The bouncing coin, the gun with its pooled projectiles and the random finish arrangements,
// in headless scenes with real physics.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <set>
#include <vector>

#include "engine/core/Random.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/SphereCollider.h"
#include "engine/prefs/PlayerPrefs.h"
#include "engine/render/Material.h"
#include "engine/render/MeshRenderer.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Transform.h"
#include "engine/time/Time.h"
#include "game/ball/AnimParentJumpRotate.h"
#include "game/ball/Bullet.h"
#include "game/ball/CoinController.h"
#include "game/ball/CustomGravityRigidbody.h"
#include "game/ball/Gun.h"
#include "game/ball/LevelFinishBombRandomPosition.h"
#include "game/ball/LevelFinishCubeRandomPosition.h"
#include "game/ball/MaterialSelector.h"
#include "game/economy/CoinManager.h"
#include "game/foundation/PoolManager.h"
#include "support/SceneTestContext.h"

using namespace com::quivo::game;
using cirrus::test::SceneTestContext;
using engine::GameObject;
using engine::Vector3;

namespace {

// A gun with three muzzles a unit apart along x, pointing up; its projectile template is an
// inactive child: a root with Bullet and the flying body below it.
struct GunRig {
    // Leaves the gun inactive: a test may still change its fields and then switches it on. The
    // objects are made through `ctx`, so the context has to be declared before the rig and outlive
    // it.
    explicit GunRig(SceneTestContext& ctx) {
        engine::Time::fixedDeltaTime(0.02f);
        GameObject* go = ctx.Create("Gun");
        // Switching the gun on fires the first shot, so the pool, the template and the muzzles
        // must be in place before that.
        go->SetActive(false);
        pool = go->AddComponent<PoolManager>();
        template_ = ctx.Create("Bullet", go->transform());
        // The template sits under the gun like its copies and carries a Bullet too, so the tests
        // leave it out by comparing pointers.
        template_->SetActive(false);
        GameObject* shot = ctx.Create("Shot", template_->transform());
        // The full size of a shot. It leaves the muzzle at scaleFirst, 0.1, and grows to this 0.4
        // in flight.
        shot->transform()->localScale({0.4f, 0.4f, 0.4f});
        shot->AddComponent<engine::SphereCollider>()->radius(0.2f);
        shot->AddComponent<engine::Rigidbody>();
        auto* flying = shot->AddComponent<CustomGravityRigidbody>();
        auto* bullet = template_->AddComponent<Bullet>();
        bullet->customGravityRigidbody = flying;
        bullet->scaleFirst = {0.1f, 0.1f, 0.1f};
        gun = go->AddComponent<Gun>();
        gun->poolManager = pool;
        gun->bulletPrefab = template_;
        for (int i = 0; i < 3; ++i) {
            GameObject* muzzle = ctx.Create("Muzzle", go->transform());
            // The x of a muzzle equals its index, which is how a test tells where a shot came
            // from.
            muzzle->transform()->localPosition({static_cast<float>(i), 10, 0});
            gun->bulletRoots.push_back(engine::Ref<engine::Transform>(muzzle->transform()));
        }
        gun->bulletFireTime = 0.5f;
        gun->useFixedVelocity = true;
        // With bulletFireTime at 0.5 s, a shot is 1.5 units out when the next one leaves.
        gun->fixedVelocity = 3;
    }
    Gun* gun = nullptr;
    PoolManager* pool = nullptr;
    GameObject* template_ = nullptr;
};

}  // namespace

// Steps the gun frame by frame and notes the muzzle of each copy that newly appears, then checks
// one shot in flight and the recall when the gun is disabled.
TEST(Gun, FiresFromEachMuzzleInTurnTheFirstShotAtOnce) {
    SceneTestContext ctx;
    GunRig rig(ctx);
    // The muzzle of each new shot, from its x when it leaves.
    std::vector<int> muzzles;
    // Copies already counted and still active. Without it a shot in flight would be noted again on
    // each frame.
    std::set<GameObject*> seen;
    auto record = [&] {
        for (Bullet* b : rig.gun->gameObject()->GetComponentsInChildren<Bullet>()) {
            GameObject* copy = b->gameObject();
            if (copy != rig.template_ && !seen.count(copy)) {
                seen.insert(copy);
                // Rounded because the position is a float; muzzles one unit apart leave no doubt
                // about the index.
                muzzles.push_back(static_cast<int>(std::lround(copy->transform()->position().x)));
            }
        }
    };
    rig.gun->gameObject()->SetActive(true);
    // Taken before any frame has run, so the first shot must leave within SetActive itself.
    record();
    EXPECT_EQ(muzzles, std::vector<int>{0}) << "the first shot leaves when the gun is switched on";
    // Shots fall at 0, 0.5, 1 and 1.5 s. Stopping at 1.9 s keeps clear of the fifth at 2 s, and
    // the fourth shows the turn going back to muzzle 0.
    for (int frame = 0; frame < 114; ++frame) {  // 1.9 s: three more shots
        ctx.StepFrame();
        record();
        // Pooled shots come back when released; forget them so a reused copy counts again.
        for (auto it = seen.begin(); it != seen.end();)
            it = (*it)->activeSelf() ? std::next(it) : seen.erase(it);
    }
    EXPECT_EQ(muzzles, (std::vector<int>{0, 1, 2, 0}));

    // Flying straight up at the fixed speed, and grown to full size a unit out.
    Bullet* first = nullptr;
    for (Bullet* b : rig.gun->gameObject()->GetComponentsInChildren<Bullet>())
        if (!first && b->gameObject() != rig.template_) first = b;
    ASSERT_NE(first, nullptr);
    engine::Rigidbody* body = first->customGravityRigidbody->body.get();
    // The muzzles are not rotated, so their up is the world's y and the whole fixed speed shows in
    // that one component.
    EXPECT_NEAR(body->velocity().y, 3.0f, 1e-4f);
    // Holds for whichever shot was found: even the last, fired at 1.5 s, has flown about 0.4 s x 3
    // = 1.2 units.
    EXPECT_NEAR(first->customGravityRigidbody->transform()->localScale().x, 0.4f, 1e-5f);

    // Switching the gun off calls every shot back.
    rig.gun->enabled(false);
    EXPECT_EQ(rig.pool->PoolOf(rig.template_)->CountUsedItems(), 0);
    EXPECT_FALSE(rig.gun->isActive);
}

// Follows one copy through a whole round: fired, switched off in flight, taken back and reset,
// then fired again.
TEST(Bullet, ASwitchedOffProjectileReturnsToThePoolAtItsMuzzleSize) {
    SceneTestContext ctx;
    GunRig rig(ctx);
    // Set before the gun is switched on; a second shot in flight would spoil the counts of used
    // copies below.
    rig.gun->bulletFireTime = 100;  // one shot only
    rig.gun->gameObject()->SetActive(true);
    ctx.StepFrames(30);  // half a second: well out of the muzzle, full size
    Bullet* shot = nullptr;
    for (Bullet* b : rig.gun->gameObject()->GetComponentsInChildren<Bullet>())
        if (b->gameObject() != rig.template_) shot = b;
    ASSERT_NE(shot, nullptr);
    // The body that flies is the child; the Bullet root above it is what the pool hands out.
    engine::Transform* flying = shot->customGravityRigidbody->transform();
    ASSERT_NEAR(flying->localScale().x, 0.4f, 1e-5f);
    ASSERT_EQ(rig.pool->PoolOf(rig.template_)->CountUsedItems(), 1);

    // Switches off the child alone. The root stays active, so Bullet has to notice by itself that
    // its body is gone and give the copy back.
    flying->gameObject()->SetActive(false);  // caught by a zone in flight
    ctx.StepFrames(2);
    EXPECT_EQ(rig.pool->PoolOf(rig.template_)->CountUsedItems(), 0);
    EXPECT_FALSE(shot->gameObject()->activeSelf());
    // Size and offset are reset on return because the copy is reused: otherwise the next shot
    // would start at full size and away from its muzzle.
    EXPECT_EQ(flying->localScale(), Vector3(0.1f, 0.1f, 0.1f));
    EXPECT_EQ(flying->localPosition(), Vector3::zero());
    EXPECT_FALSE(shot->customGravityRigidbody->isActive());

    // Fired again, the same copy leaves at its muzzle size and flies.
    rig.gun->FireBullet();
    // Root and child were switched off separately, so firing must switch both on again.
    EXPECT_TRUE(shot->gameObject()->activeSelf());
    EXPECT_TRUE(flying->gameObject()->activeSelf());
    EXPECT_TRUE(shot->customGravityRigidbody->isActive());
    EXPECT_EQ(rig.pool->PoolOf(rig.template_)->Count(), 1) << "no new copy was needed";
}

// Deals the cubes under four fixed seeds, so that a failure can be repeated, and compares the set
// of depths rather than their order.
TEST(LevelFinishCubeRandomPosition, SevenCubesTakeEverySlotOnce) {
    for (uint32_t seed : {1u, 2u, 3u, 4u}) {
        SCOPED_TRACE(seed);
        SceneTestContext ctx;
        engine::Random::InitState(seed);
        GameObject* root = ctx.Create("Cubes");
        // Held inactive until the cubes exist and cubesParent is set, so the component does not
        // start on an empty root.
        root->SetActive(false);
        // Depth 9 lies outside the slots, so a cube that was never dealt shows up; the differing x
        // values prove that each cube kept its own.
        for (int i = 0; i < 7; ++i)
            ctx.Create("Cube", root->transform())->transform()->localPosition({i * 0.1f, 1, 9});
        auto* deal = root->AddComponent<LevelFinishCubeRandomPosition>();
        deal->cubesParent = root;
        root->SetActive(true);
        ctx.StepFrame();
        std::vector<float> depths;
        for (int i = 0; i < 7; ++i) {
            engine::Transform* cube = root->transform()->GetChild(i);
            depths.push_back(cube->localPosition().z);
            EXPECT_FLOAT_EQ(cube->localPosition().x, i * 0.1f) << "x and y stay";
            EXPECT_FLOAT_EQ(cube->localPosition().y, 1.0f);
        }
        // The deal is random, so the depths are sorted before they are matched with -0.25, 0, 0.25
        // and so on up to 1.25. Two cubes in one slot would leave another slot empty and fail
        // here.
        std::sort(depths.begin(), depths.end());
        for (int slot = 0; slot < 7; ++slot) EXPECT_NEAR(depths[slot], -0.25f + 0.25f * slot, 1e-5f);
    }
}

// Runs twelve fixed seeds, checks the bounds for each, and gathers how many bombs were shown to
// see that the number is not constant.
TEST(LevelFinishBombRandomPosition, ShowsSixOrMoreDistinctBombsJittered) {
    std::set<int> counts;
    for (uint32_t seed = 1; seed <= 12; ++seed) {
        SCOPED_TRACE(seed);
        SceneTestContext ctx;
        engine::Random::InitState(seed);
        GameObject* root = ctx.Create("Bombs");
        root->SetActive(false);
        // Starts at depth 5, far outside the 0.8 allowed below, so a shown bomb whose depth was
        // not drawn again would fail.
        for (int i = 0; i < 9; ++i)
            ctx.Create("Bomb", root->transform())->transform()->localPosition({i * 1.0f, 0.5f, 5});
        auto* arrange = root->AddComponent<LevelFinishBombRandomPosition>();
        arrange->bombsParent = root;
        root->SetActive(true);
        ctx.StepFrame();
        int shown = 0;
        for (int i = 0; i < 9; ++i) {
            engine::Transform* bomb = root->transform()->GetChild(i);
            if (!bomb->gameObject()->activeSelf()) continue;
            ++shown;
            const Vector3 p = bomb->localPosition();
            // Measured from the bomb's own starting x. Neighbours start 1 apart, so even at full
            // jitter towards each other they stay 0.6 apart.
            EXPECT_LE(std::abs(p.x - i * 1.0f), 0.2f + 1e-5f);
            EXPECT_LE(std::abs(p.z), 0.8f + 1e-5f) << "depth drawn afresh";
            EXPECT_FLOAT_EQ(p.y, 0.5f);
        }
        EXPECT_GE(shown, 6);
        EXPECT_LE(shown, 8) << "never all nine";
        counts.insert(shown);
    }
    EXPECT_GT(counts.size(), 1u) << "the number varies";
}

TEST(CoinController, PlayerTakesOneCoinOnceAndDeathPlaneRemovesWithoutPaying) {
    SceneTestContext ctx;
    // Cleared so that coins saved by an earlier test cannot reach the wallet; the checks compare
    // with `before` all the same.
    engine::PlayerPrefs::DeleteAll();
    // The coins are never handed this wallet; the payment has to find its way here from
    // CoinController.
    auto* wallet = ctx.Create("Coins")->AddComponent<CoinManager>();
    const int before = wallet->coins();
    auto coin = [&](Vector3 at) {
        GameObject* go = ctx.Create("Coin");
        go->transform()->position(at);
        go->AddComponent<engine::BoxCollider>()->isTrigger(true);
        return go->AddComponent<CoinController>();
    };
    CoinController* taken = coin({0, 0, 0});
    CoinController* lost = coin({5, 0, 0});
    ctx.Simulate(1.2);  // popped in and bouncing
    EXPECT_NEAR(taken->transform()->localScale().x, 1.0f, 0.05f);

    GameObject* player = ctx.Create("Player");
    player->tag("Player");
    auto* shape = player->AddComponent<engine::SphereCollider>();
    GameObject* plane = ctx.Create("Plane");
    plane->tag("DeathPlane");
    auto* planeShape = plane->AddComponent<engine::BoxCollider>();

    // The trigger callbacks are called directly and with no frame between them, so the first touch
    // must mark the coin as taken at once for the second to pay nothing.
    taken->OnTriggerEnter(shape);
    taken->OnTriggerEnter(shape);  // a second touch while it shrinks
    lost->OnTriggerEnter(planeShape);
    EXPECT_EQ(wallet->coins(), before + 1);
    // Taken while both coins still exist. A Ref turns false once its object is destroyed, whereas
    // the plain pointers could no longer be used.
    engine::Ref<GameObject> takenObject(taken->gameObject()), lostObject(lost->gameObject());
    ctx.StepFrame();
    EXPECT_FALSE(lostObject) << "removed at once";
    ctx.Simulate(0.2);
    ASSERT_TRUE(takenObject);
    EXPECT_GT(takenObject->transform()->localScale().x, 1.5f) << "it swells before it shrinks";
    ctx.Simulate(1.0);
    EXPECT_FALSE(takenObject);
    // Checked again after the coin is gone, so a payment made late in the shrinking would be seen.
    EXPECT_EQ(wallet->coins(), before + 1);
}

// With one material in the list 0 is the only valid index; -1, 1 and 7 lie below it, just past the
// end and far past it, and must leave the renderer as it was.
TEST(MaterialSelector, SwitchesOnlyToAListedMaterial) {
    SceneTestContext ctx;
    GameObject* go = ctx.Create("Prop");
    auto* renderer = go->AddComponent<engine::MeshRenderer>();
    auto red = std::make_shared<engine::Material>();
    red->SetColor("_Color", engine::Color(1, 0, 0, 1));
    auto first = std::make_shared<engine::Material>();
    renderer->sharedMaterial(first);
    auto* selector = go->AddComponent<MaterialSelector>();
    selector->meshRenderer = renderer;
    selector->materials = {red};
    for (int index : {-1, 1, 7}) selector->Select(index);
    EXPECT_EQ(renderer->sharedMaterial(), first);
    selector->Select(0);
    // Stops here on null, because the colour check below looks into the material.
    ASSERT_NE(renderer->sharedMaterial(), nullptr);
    EXPECT_NE(renderer->sharedMaterial(), red) << "a copy of its own";
    // The equal colour shows that the copy was made from the listed material, although the
    // pointers differ.
    EXPECT_EQ(renderer->sharedMaterial()->GetColor("_Color"), engine::Color(1, 0, 0, 1));
}

TEST(AnimParentJumpRotate, JumpRisesFallsBackHomesInAndHides) {
    // Frames of 0.1 s, so the jump of about 8 s takes some 80 frames.
    SceneTestContext ctx(0.1);
    engine::Time::fixedDeltaTime(0.1f);
    GameObject* anchor = ctx.Create("Anchor");
    GameObject* item = ctx.Create("Item", anchor->transform());
    GameObject* spin = ctx.Create("Spin", anchor->transform());
    GameObject* rise = ctx.Create("Rise", spin->transform());
    GameObject* target = ctx.Create("Target");
    target->transform()->position({10, 0, 0});
    auto* jump = item->AddComponent<AnimParentJumpRotate>();
    // The two parents share the motion: the outer one travels towards the target, the inner one
    // carries height and size, so each is measured on its own object.
    jump->rotateParent = spin;
    jump->positionParent = rise;
    jump->animRotate = false;
    ctx.StepFrame();
    jump->SetActive(target, 0.0f);
    ctx.StepFrame();  // the delayed start
    ASSERT_TRUE(jump->animJump);
    const float start = jump->animJumpHeightFirst;
    // Steps until the progress value is reached. It also stops when the jump ends, which keeps it
    // from looping for ever, and the 1e-4 margin accepts a sum of 0.1 steps that lands just short
    // of the goal.
    auto runTo = [&](float progress) {
        while (jump->animJump && jump->animJumpHeightFirst < progress - 1e-4f) ctx.StepFrame();
    };
    runTo(4);
    EXPECT_NEAR(rise->transform()->localPosition().y, 4.0f, 0.15f) << "at the top after 4 s";
    // The size goes from 1 to 0.5 over the jump, so the middle is 0.75.
    EXPECT_NEAR(rise->transform()->localScale().x, 0.75f, 0.02f) << "half way to half size";
    EXPECT_GT(spin->transform()->position().x, 5.0f) << "homing in on the target";
    // Stops just short of 8, while the object is still shown and can be measured; the three frames
    // further down carry it past the end.
    runTo(7.9f);
    EXPECT_LT(rise->transform()->localPosition().y, 0.3f) << "back down by 8 s";
    EXPECT_TRUE(spin->activeSelf());
    ctx.StepFrames(3);
    EXPECT_FALSE(jump->animJump);
    EXPECT_FALSE(spin->activeSelf()) << "hidden once the jump is over";
    // The progress read right after the start must be near zero, or the times above would not
    // count from the jump's beginning.
    EXPECT_LT(start, 0.2f);
}
