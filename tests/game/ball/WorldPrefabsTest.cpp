// The shipped world prefabs with the real ball on a floor: each loads, and the pads, the
// movers and the gun do to the ball what a player sees them do.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "BallRig.h"
#include "engine/physics/Collision.h"
#include "engine/physics/HingeJoint.h"
#include "engine/physics/Rigidbody.h"
#include "engine/scene/Behaviour.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Transform.h"
#include "game/ball/AutoAnimation.h"
#include "game/ball/Bullet.h"
#include "game/ball/CustomGravityRigidbody.h"
#include "game/ball/FarFromBall.h"
#include "game/ball/Gun.h"
#include "game/ball/HingeJointAnimator.h"
#include "game/foundation/PoolManager.h"
#include "support/LogCapture.h"

using cirrus::test::BallRig;
using cirrus::test::FloorLevel;
using namespace com::quivo::game;
using engine::Vector3;

namespace {

std::string Placed(const std::string& prefab, Vector3 at, const std::string& id = "thing") {
    return R"(, {"id": ")" + id + R"(", "prefab": "prefabs/world/)" + prefab + R"(", "position": [)" +
           std::to_string(at.x) + "," + std::to_string(at.y) + "," + std::to_string(at.z) + "]}";
}

// A start checkpoint at `at` for the ball's restart.
std::string Start(Vector3 at) {
    return R"(, {"name": "CheckPoint_0", "position": [)" + std::to_string(at.x) + "," + std::to_string(at.y) +
           "," + std::to_string(at.z) + "]}";
}

engine::GameObject* Find(BallRig& rig, const std::string& name) {
    for (engine::Transform* t : rig.world.level()->transform()->children())
        if (t->gameObject()->name().rfind(name, 0) == 0) return t->gameObject();
    return nullptr;
}

}  // namespace

TEST(WorldPrefabs, EveryPrefabLoadsWithoutComplaint) {
    for (const char* name :
         {"Booster", "JumpPad", "SpeedGate", "WindTunnel", "SlidingBlock", "TurningBlock", "RotatingBar",
          "Pendulum", "SwingingDoor", "GunTurret", "Crates", "Bombs", "FinishProps"}) {
        SCOPED_TRACE(name);
        cirrus::test::LogCapture log;
        BallRig rig(FloorLevel(Placed(name, {0, 0, 6})));
        rig.Steps(30);
        for (const auto& line : log.lines())
            EXPECT_LT(static_cast<int>(line.level), static_cast<int>(engine::LogLevel::Warning)) << line.text;
    }
}

TEST(WorldPrefabs, JumpPadThrowsTheBallOverAGap) {
    // Floor up to z = 3, a gap of 3 units, floor again; the pad sits at the edge.
    BallRig rig(R"({"name": "Level", "children": [
        {"name": "Near", "position": [0, -0.5, -5], "components": [{"type": "BoxCollider", "size": [6, 1, 16]}]},
        {"name": "Far", "position": [0, -0.5, 14], "components": [{"type": "BoxCollider", "size": [6, 1, 16]}]})" +
                Start({0, 0, -2}) + Placed("JumpPad", {0, 0, 2.4f}) + "]}");
    rig.Steps(10);
    rig.body()->velocity({0, 0, 3});  // slow: the pad's launch does not depend on it
    float highest = 0;
    for (int i = 0; i < 150; ++i) {
        rig.Steps(1);
        highest = std::max(highest, rig.position().y);
    }
    EXPECT_GT(highest, 1.0f);
    EXPECT_GT(rig.position().z, 7.0f) << "landed beyond the gap";
    EXPECT_GT(rig.position().y, 0.0f) << "on the far floor";
}

TEST(WorldPrefabs, SlidingBlockGoesOutAcrossTheDeckRestsAndComesBack) {
    BallRig rig(FloorLevel(Placed("SlidingBlock", {0, 0, 3})));
    engine::GameObject* thing = Find(rig, "SlidingBlock");
    ASSERT_NE(thing, nullptr);
    auto* animation = thing->GetComponentInChildren<AutoAnimation>();
    ASSERT_NE(animation, nullptr);
    float lo = 1e9f, hi = -1e9f;
    int outside = 0, across = 0;
    for (int i = 0; i < 60 * 5; ++i) {
        rig.Steps(1);
        const float x = animation->transform()->position().x;
        lo = std::min(lo, x);
        hi = std::max(hi, x);
        if (x < -1.3f) ++outside;
        if (x > -0.05f) ++across;
        EXPECT_NEAR(animation->transform()->position().z, 3.0f, 1e-3f) << "only across";
    }
    EXPECT_NEAR(lo, -1.4f, 0.02f) << "clear of the deck";
    EXPECT_NEAR(hi, 0.0f, 0.02f) << "across its middle";
    EXPECT_GT(outside, 60) << "it rests out of the way";
    EXPECT_GT(across, 30) << "and across the deck";
    EXPECT_TRUE(AutoAnimation::IsAnimatedObstacle(animation->gameObject()));
}

TEST(WorldPrefabs, GunTurretShotsCrossTheDeckAndComeBackToThePool) {
    BallRig rig(FloorLevel(Start({0, 0, -6}) + Placed("GunTurret", {0, 0, 0})));
    engine::GameObject* turret = Find(rig, "GunTurret");
    ASSERT_NE(turret, nullptr);
    auto* pool = turret->GetComponent<PoolManager>();
    auto* gun = turret->GetComponent<Gun>();
    ASSERT_TRUE(pool && gun);
    rig.Steps(1);
    ASSERT_TRUE(gun->isActive);
    int mostInFlight = 0;
    bool crossed = false;
    for (int i = 0; i < 60 * 6; ++i) {
        rig.Steps(1);
        mostInFlight = std::max(mostInFlight, pool->PoolOf(gun->bulletPrefab.get())->CountUsedItems());
        for (Bullet* b : turret->GetComponentsInChildren<Bullet>())
            if (b->customGravityRigidbody->transform()->position().x > 1.0f) crossed = true;
    }
    EXPECT_TRUE(crossed) << "shots fly across the deck";
    EXPECT_LE(mostInFlight, 2) << "each shot is caught on the far side and reused";
    EXPECT_LE(pool->PoolOf(gun->bulletPrefab.get())->Count(), 3);
}

TEST(WorldPrefabs, SwingingDoorClosesAcrossTheDeckAndOpensAgain) {
    BallRig rig(FloorLevel(Start({0, 0, -6}) + Placed("SwingingDoor", {0, 0, 0})));
    auto* animator = Find(rig, "SwingingDoor")->GetComponentInChildren<HingeJointAnimator>();
    ASSERT_NE(animator, nullptr);
    float lo = 1e9f, hi = -1e9f;
    for (int i = 0; i < 60 * 8; ++i) {
        rig.Steps(1);
        const float angle = animator->hinge->angle();
        lo = std::min(lo, angle);
        hi = std::max(hi, angle);
    }
    EXPECT_LT(lo, -70.0f) << "swings open";
    EXPECT_GT(hi, -2.0f) << "and shut across the deck";
}

namespace {
// Counts the physics contacts its object has with the named object.
class TouchCounter : public engine::Behaviour {
public:
    std::string with;
    int touches = 0;
    void OnCollisionEnter(const engine::Collision& c) override { Count(c); }
    void OnCollisionStay(const engine::Collision& c) override { Count(c); }

private:
    void Count(const engine::Collision& c) {
        if (c.gameObject() && c.gameObject()->name() == with) ++touches;
    }
};
}  // namespace

// The door turns on its hinge above the deck: swinging open along a track that climbs or
// falls a little (the far end of the open door then sits 7 cm higher or lower), it never
// rubs on the deck, which would brake it and cost every step a box-against-deck test.
TEST(WorldPrefabs, SwingingDoorSwingsClearOfTheDeck) {
    for (float slope : {0.0f, 3.0f, -3.0f}) {
        SCOPED_TRACE("deck slope " + std::to_string(slope) + " degrees");
        // The deck turns about the door's hinge line across the track; the ball waits aside.
        BallRig rig(
            R"({"name": "Level", "children": [{"name": "Deck", "position": [0, 0, 0], "rotation": [)" +
            std::to_string(slope) + R"(, 0, 0], "children": [{"name": "Slab", "position": [0, -0.5, 0],
                    "components": [{"type": "BoxCollider", "size": [40, 1, 40]}]}]})" +
            Start({-6, 0, 0}) + Placed("SwingingDoor", {0, 0, 0}) + "]}");
        auto* animator = Find(rig, "SwingingDoor")->GetComponentInChildren<HingeJointAnimator>();
        ASSERT_NE(animator, nullptr);
        auto* counter = animator->gameObject()->AddComponent<TouchCounter>();
        counter->with = "Slab";
        float lo = 1e9f;
        for (int i = 0; i < 60 * 8; ++i) {
            rig.Steps(1);
            lo = std::min(lo, animator->hinge->angle());
        }
        EXPECT_LT(lo, -70.0f) << "swings open";
        EXPECT_EQ(counter->touches, 0) << "steps in which the door touched the deck";
    }
}

// Out of sight of the ball (beyond the camera's far plane) a gun holds its fire and a door
// rests asleep; both take up their work once the ball comes near.
TEST(WorldPrefabs, GunsAndDoorsOutOfSightWaitForTheBall) {
    const float far = FarFromBall::kReach + 80.0f;
    BallRig rig(
        FloorLevel(Start({0, 0, -6}) + R"(, {"name": "FarFloor", "position": [)" + std::to_string(far) +
                   R"(, -0.5, 0], "components": [{"type": "BoxCollider", "size": [40, 1, 40]}]})" +
                   Placed("GunTurret", {far, 0, 0}, "gun") + Placed("SwingingDoor", {far, 0, 8}, "door")));
    engine::GameObject* turret = Find(rig, "GunTurret");
    ASSERT_NE(turret, nullptr);
    auto* gun = turret->GetComponent<Gun>();
    auto* animator = Find(rig, "SwingingDoor")->GetComponentInChildren<HingeJointAnimator>();
    ASSERT_TRUE(gun && animator);
    engine::Rigidbody* door = animator->GetComponent<engine::Rigidbody>();
    ASSERT_NE(door, nullptr);
    auto inFlight = [&] {
        auto* pool = turret->GetComponent<PoolManager>()->PoolOf(gun->bulletPrefab.get());
        return pool ? pool->CountUsedItems() : 0;
    };
    rig.Steps(60);
    const float restingAngle = animator->hinge->angle();
    for (int i = 0; i < 60 * 3; ++i) {
        rig.Steps(1);
        ASSERT_EQ(inFlight(), 0) << "no shot out of sight, step " << i;
    }
    EXPECT_TRUE(door->IsSleeping());
    EXPECT_NEAR(animator->hinge->angle(), restingAngle, 0.5f) << "the door waits where it was";

    rig.body()->position({far, 0.5f, -6});
    int mostInFlight = 0;
    float lo = 1e9f, hi = -1e9f;
    for (int i = 0; i < 60 * 8; ++i) {
        rig.Steps(1);
        mostInFlight = std::max(mostInFlight, inFlight());
        lo = std::min(lo, animator->hinge->angle());
        hi = std::max(hi, animator->hinge->angle());
    }
    EXPECT_GT(mostInFlight, 0) << "the gun fires again with the ball near";
    EXPECT_LT(lo, -70.0f) << "the door swings open";
    EXPECT_GT(hi, -2.0f) << "and shut";
}
