// Rigidbody, colliders and hinge as components in a headless scene, driven by the real frame
// loop: contacts and triggers reach the components in order, transforms follow the bodies,
// kinematic platforms carry, queries see the scene.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <memory>
#include <string>

#include "engine/mesh/Mesh.h"
#include "engine/mesh/MeshFilter.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/physics/Collision.h"
#include "engine/physics/HingeJoint.h"
#include "engine/physics/MeshCollider.h"
#include "engine/physics/Physics.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/SphereCollider.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Transform.h"
#include "support/SceneTestContext.h"

using namespace engine;
using cirrus::test::Journal;
using cirrus::test::SceneTestContext;

namespace {

// Sixty fixed steps per second; the expected impulses and step counts below are worked out from
// this.
constexpr float kStep = 1.0f / 60.0f;

// Writes "<object> <Event> <other>" for every physics callback, and keeps the last report.
class Recorder : public Behaviour {
public:
    // Not owned. While it is null, events are not written down, but the last report is still kept.
    Journal* journal = nullptr;
    Vector3 lastNormal, lastImpulse, lastRelativeVelocity;
    int lastContactCount = 0;
    // Null when the other side has no rigidbody, as with a static floor.
    Rigidbody* lastOtherBody = nullptr;
    bool destroyOtherOnEnter = false;

    void Log(const char* what, const std::string& other) {
        if (journal) journal->Add(gameObject()->name() + " " + what + " " + other);
    }
    // Copies the figures out of the report so a test can read them after the callback has
    // returned. A report without contacts leaves the previous normal in place.
    void Keep(const Collision& c) {
        lastContactCount = c.contactCount();
        if (c.contactCount() > 0) lastNormal = c.GetContact(0).normal;
        lastImpulse = c.impulse();
        lastRelativeVelocity = c.relativeVelocity();
        lastOtherBody = c.rigidbody();
    }
    void OnCollisionEnter(const Collision& c) override {
        Keep(c);
        Log("CollisionEnter", c.gameObject()->name());
        // Comes last because Keep and Log still read the object that this destroys.
        if (destroyOtherOnEnter) scene()->DestroyImmediate(c.gameObject());
    }
    void OnCollisionStay(const Collision& c) override {
        Keep(c);
        Log("CollisionStay", c.gameObject()->name());
    }
    // Does not call Keep, so the last figures stay those of the last enter or stay.
    void OnCollisionExit(const Collision& c) override { Log("CollisionExit", c.gameObject()->name()); }
    void OnTriggerEnter(Collider* o) override { Log("TriggerEnter", o->gameObject()->name()); }
    void OnTriggerStay(Collider* o) override { Log("TriggerStay", o->gameObject()->name()); }
    void OnTriggerExit(Collider* o) override { Log("TriggerExit", o->gameObject()->name()); }
};

// Moves its object at a constant velocity each fixed step, as an animated obstacle would.
class Mover : public Behaviour {
public:
    Vector3 velocity;
    void FixedUpdate() override {
        // Writes the transform and not the body, so physics has to work out the velocity from the
        // change in position. At 2 units/s that is about 0.033 units a step.
        transform()->position(transform()->position() + velocity * Time::fixedDeltaTime());
    }
};

// Gives each test a scene with a fixed step of kStep, builders for the usual floor and ball, and
// one journal in which the events of all recorded objects stand in the order they arrived.
class PhysicsComponentsTest : public ::testing::Test {
protected:
    PhysicsComponentsTest() { Time::fixedDeltaTime(kStep); }

    // By default the box is centred at y = -0.5 and one unit high, so its top lies at y = 0 and a
    // body's resting height equals its reach below its centre.
    GameObject* Floor(Vector3 at = {0, -0.5f, 0}, Vector3 size = {20, 1, 20}) {
        GameObject* go = ctx.Create("Floor");
        go->transform()->position(at);
        go->AddComponent<BoxCollider>()->size(size);
        return go;
    }
    // The collider keeps its default radius of 0.5, so a ball resting on the default floor has its
    // centre at y = 0.5.
    GameObject* Ball(const std::string& name, Vector3 at, float mass = 1.0f) {
        GameObject* go = ctx.Create(name);
        go->transform()->position(at);
        go->AddComponent<SphereCollider>();
        go->AddComponent<Rigidbody>()->mass(mass);
        return go;
    }
    // Only objects passed through here write to the journal; others can still appear in it as the
    // other side.
    Recorder* Record(GameObject* go) {
        Recorder* r = go->AddComponent<Recorder>();
        r->journal = &journal;
        return r;
    }

    SceneTestContext ctx;
    Journal journal;
};

}  // namespace

TEST_F(PhysicsComponentsTest, RestingBallSeesUpNormalAndImpulseOfItsWeight) {
    Floor();
    GameObject* ball = Ball("Ball", {0, 0.5f, 0}, 2.0f);
    Recorder* rec = Record(ball);
    Recorder* floorRec = Record(ctx.scene().Find("Floor"));
    ctx.Simulate(1.0);
    EXPECT_EQ(journal.Count("Ball CollisionEnter Floor"), 1);
    EXPECT_EQ(journal.Count("Floor CollisionEnter Ball"), 1);
    // One second is 60 steps and the first contact counts as an enter, so just under 60 stays are
    // possible; 50 leaves slack for settling.
    EXPECT_GT(journal.Count("Ball CollisionStay Floor"), 50);
    EXPECT_NEAR(rec->lastNormal.y, 1.0f, 1e-4f);
    // At rest the contact cancels one step of gravity: 2 * 9.81 / 60, about 0.327.
    EXPECT_NEAR(rec->lastImpulse.y, 2.0f * 9.81f * kStep, 2e-3f);
    EXPECT_EQ(rec->lastOtherBody, nullptr) << "the floor is static";
    // The floor sees the same pair from its side.
    EXPECT_NEAR(floorRec->lastNormal.y, -1.0f, 1e-4f);
    EXPECT_NEAR(floorRec->lastImpulse.y, -2.0f * 9.81f * kStep, 2e-3f);
    EXPECT_EQ(floorRec->lastOtherBody, ball->GetComponent<Rigidbody>());
    EXPECT_NEAR(ball->transform()->position().y, 0.5f, 0.01f) << "the transform follows the body";
}

TEST_F(PhysicsComponentsTest, ContactAndTriggerSequencesReachBothSides) {
    // The order of creation matters here: floor, zone, ball. The expected list relies on it for
    // which side of a pair hears first.
    Record(Floor());
    GameObject* zone = ctx.Create("Zone");
    // With a depth of 1 the zone spans z = 2.5 to 3.5, so a ball of radius 0.5 touches it while
    // its centre is between 2 and 4.
    zone->transform()->position({0, 0.5f, 3});
    auto* box = zone->AddComponent<BoxCollider>();
    box->size({4, 2, 1});
    box->isTrigger(true);
    Record(zone);
    GameObject* ball = Ball("Ball", {0, 0.5f, 0});
    Record(ball);
    // Lets the landing be reported before the ball starts to roll.
    ctx.StepFrames(10);
    ball->GetComponent<Rigidbody>()->velocity({0, 0, 3});
    // 3 units/s over a radius of 0.5 is 6 rad/s, so the point of contact stands still and friction
    // has nothing to slow.
    ball->GetComponent<Rigidbody>()->angularVelocity({6, 0, 0});  // rolling, not sliding
    // The ball rolls about 6 units, past the end of the zone at 4 and still well inside the
    // floor's edge at 10.
    ctx.Simulate(2.0);
    // Lift it off the floor: one exit, then silence.
    ball->GetComponent<Rigidbody>()->position({0, 5, 10});
    // Without gravity or speed the ball hangs where it was put and cannot land a second time.
    ball->GetComponent<Rigidbody>()->useGravity(false);
    ball->GetComponent<Rigidbody>()->velocity(Vector3::zero());
    ctx.StepFrames(3);

    std::vector<std::string> order;
    // Stays repeat on every step in between, so they are left out of the order and counted
    // separately below.
    for (const std::string& e : journal.entries())
        if (e.find("Stay") == std::string::npos) order.push_back(e);
    // Each pair reaches the side made first, then the other.
    const std::vector<std::string> expected = {
        "Floor CollisionEnter Ball", "Ball CollisionEnter Floor",  // lands
        "Zone TriggerEnter Ball",    "Ball TriggerEnter Zone",     // rolls in
        "Zone TriggerExit Ball",     "Ball TriggerExit Zone",      // and out
        "Floor CollisionExit Ball",  "Ball CollisionExit Floor",   // lifted away
    };
    EXPECT_EQ(order, expected);
    const int inside = journal.Count("Zone TriggerStay Ball");
    EXPECT_NEAR(inside, 39, 2) << "0.5 + 1 + 0.5 units at 3 units/s is 40 steps, less the enter step";
}

TEST_F(PhysicsComponentsTest, KinematicPlatformMovedByItsTransformCarriesACrate) {
    GameObject* platform = ctx.Create("Platform");
    platform->transform()->position({0, -0.5f, 0});
    platform->AddComponent<BoxCollider>()->size({6, 1, 40});
    platform->AddComponent<Rigidbody>()->isKinematic(true);
    // The crate gets no push of its own, so only friction with the moving platform can bring it up
    // to 2 units/s.
    platform->AddComponent<Mover>()->velocity = {0, 0, 2};
    GameObject* crate = ctx.Create("Crate");
    crate->transform()->position({0, 0.5f, 0});
    crate->AddComponent<BoxCollider>();
    crate->AddComponent<Rigidbody>();
    Recorder* rec = Record(crate);
    ctx.Simulate(2.0);
    // A platform that merely jumped from place to place, with no velocity in physics, would slide
    // away under the crate and leave it near zero.
    EXPECT_NEAR(crate->GetComponent<Rigidbody>()->velocity().z, 2.0f, 0.05f);
    EXPECT_EQ(rec->lastOtherBody, platform->GetComponent<Rigidbody>());
    EXPECT_NEAR(rec->lastRelativeVelocity.z, 0.0f, 0.05f) << "riding along, not sliding";
    EXPECT_NEAR(crate->transform()->position().y, 0.5f, 0.05f);
}

// Code that moves static ground under a sleeping body wakes it, however it came to sleep: the
// game's props are put to sleep on their first step, before Bullet ever found them touching
// their floor, and stayed hanging in the air when the floor dropped away; and a floor at the
// root of the scene, read only by its position, was not moved in physics at all.
TEST_F(PhysicsComponentsTest, ABodyAsleepOnGroundThatCodeMovesWakesAndFollows) {
    // Both cases have to end alike: one body sleeps before any step has found its contact with the
    // floor, the other after half a second of resting on it.
    struct Case {
        const char* name;
        bool settleFirst;  // else put to sleep before its first step
    };
    const Case cases[] = {{"slept at once", false}, {"slept after settling", true}};
    for (const Case& c : cases) {
        SceneTestContext& scene = ctx;
        GameObject* floor = scene.Create("Floor");
        floor->transform()->position({0, -0.5f, 0});
        floor->AddComponent<BoxCollider>()->size({6, 1, 6});
        GameObject* crate = scene.Create("Crate");
        crate->transform()->position({0, 0.5f, 0});
        crate->AddComponent<BoxCollider>();
        auto* body = crate->AddComponent<Rigidbody>();
        if (c.settleFirst) scene.Simulate(0.5);
        body->Sleep();
        scene.StepFrame();
        // If the body were already awake here, finding it awake later would not show that the
        // floor woke it.
        ASSERT_TRUE(body->IsSleeping()) << c.name;

        // The floor's top drops from y = 0 to -2.
        floor->transform()->position({0, -2.5f, 0});
        for (int i = 0; i < 3; ++i) scene.StepFrame();
        EXPECT_FALSE(body->IsSleeping()) << c.name << ": woken by its floor dropping away";
        // Falling 2 units takes about 0.64 s, which leaves time to settle with the centre at -2 +
        // 0.5 = -1.5.
        scene.Simulate(1.5);
        EXPECT_NEAR(crate->transform()->position().y, -1.5f, 0.05f) << c.name << ": back on the floor";
        // The context is shared by both cases, so the objects go before the next pair is created
        // at the same place.
        scene.scene().DestroyImmediate(crate);
        scene.scene().DestroyImmediate(floor);
    }
}

// The step reads the pose only of bodies whose transform moved, so however code moves a body
// that has rested a while, the physics has it there on the next step (and it does not fall back).
TEST_F(PhysicsComponentsTest, ABodyThatRestedIsWhereCodeMovedItOnTheNextStep) {
    // The routes by which code can move the crate; each one has to bring it to the same world
    // position.
    enum class How { OwnTransform, ParentTransform, RigidbodyPosition, Reparented };
    const struct {
        const char* name;
        How how;
    } cases[] = {
        {"its own transform", How::OwnTransform},
        {"its parent's transform", How::ParentTransform},
        {"the body's position", How::RigidbodyPosition},
        {"a new parent", How::Reparented},
    };
    for (const auto& c : cases) {
        GameObject* floor = Floor();
        GameObject* group = ctx.Create("Group");
        GameObject* other = ctx.Create("Other");
        other->transform()->position({3, 0, 0});
        GameObject* crate = ctx.Create("Crate");
        // The group stands at the origin, so the crate's world and local positions agree until a
        // case moves something.
        crate->transform()->SetParent(group->transform());
        crate->transform()->position({0, 0.5f, 0});
        crate->AddComponent<BoxCollider>();
        auto* body = crate->AddComponent<Rigidbody>();
        ctx.Simulate(0.5);
        body->Sleep();
        // A full second of sleep, so the move below meets a body whose pose has not changed for
        // many steps.
        ctx.Simulate(1.0);
        ASSERT_TRUE(body->IsSleeping()) << c.name;

        const Vector3 to{3, 0.5f, 0};
        switch (c.how) {
            case How::OwnTransform:
                crate->transform()->position(to);
                break;
            case How::ParentTransform:
                // Nothing is written to the crate itself: its world position changes only through
                // its parent, from x = 0 to 3.
                group->transform()->position({3, 0, 0});
                break;
            case How::RigidbodyPosition:
                body->position(to);
                break;
            case How::Reparented:
                crate->transform()->SetParent(other->transform(), false);
                // Under a parent at (3, 0, 0) this local position is the world position (3, 0.5,
                // 0), the same target as in the other cases.
                crate->transform()->localPosition({0, 0.5f, 0});
                break;
        }
        ctx.StepFrame();
        // Asks the physics body and not the transform, which would show the new place even if
        // physics had missed the move.
        EXPECT_NEAR((body->body()->position() - to).magnitude(), 0.0f, 0.01f) << c.name;
        // More steps show that the body does not write its old pose back over the transform.
        ctx.Simulate(1.0);
        EXPECT_NEAR((crate->transform()->position() - to).magnitude(), 0.0f, 0.02f)
            << c.name << ": stays there";
        // Clears the shared scene for the next case; the crate goes before the group or the other
        // object, whichever is its parent by now.
        for (GameObject* go : {crate, other, group, floor}) ctx.scene().DestroyImmediate(go);
    }
}

// A kinematic platform that stood still for a while (its motion is not worked out again while
// it stands) carries what rests on it as soon as code moves it again.
TEST_F(PhysicsComponentsTest, AKinematicPlatformThatStoodStillCarriesOnceItMovesAgain) {
    GameObject* platform = ctx.Create("Platform");
    platform->transform()->position({0, -0.5f, 0});
    platform->AddComponent<BoxCollider>()->size({6, 1, 40});
    platform->AddComponent<Rigidbody>()->isKinematic(true);
    GameObject* crate = ctx.Create("Crate");
    crate->transform()->position({0, 0.5f, 0});
    crate->AddComponent<BoxCollider>();
    auto* body = crate->AddComponent<Rigidbody>();
    ctx.Simulate(3.0);
    EXPECT_NEAR(body->velocity().magnitude(), 0.0f, 1e-3f);
    // Added only now, so the platform has stood still for 180 steps before its first move.
    platform->AddComponent<Mover>()->velocity = {0, 0, 2};
    ctx.Simulate(1.0);
    EXPECT_NEAR(body->velocity().z, 2.0f, 0.05f);
    // The platform covers 2 units in this second; the crate may lag a little while friction brings
    // it up to speed.
    EXPECT_GT(crate->transform()->position().z, 1.5f);
}

TEST_F(PhysicsComponentsTest, ChildColliderMovesWithItsRigidbodyAndReportsToIt) {
    Floor();
    GameObject* prop = ctx.Create("Prop");
    prop->transform()->position({0, 2, 0});
    // The prop has a body but no collider of its own; its shape comes entirely from the two
    // children added below.
    prop->AddComponent<Rigidbody>();
    GameObject* part = ctx.Create("Part", prop->transform());
    part->transform()->localPosition({1, 0, 0});
    part->AddComponent<BoxCollider>();
    GameObject* part2 = ctx.Create("Part2", prop->transform());
    part2->transform()->localPosition({-1, 0, 0});
    part2->AddComponent<BoxCollider>();
    // The parts are not recorded, so contacts of their colliders have to reach the object that
    // carries the rigidbody.
    Record(prop);
    ctx.Simulate(2.0);
    EXPECT_NEAR(prop->transform()->position().y, 0.5f, 0.03f) << "two boxes at the sides hold it up";
    EXPECT_NEAR(part->transform()->position().x, 1.0f, 0.05f);
    EXPECT_GE(journal.Count("Prop CollisionEnter Floor"), 1);
    RaycastHit hit;
    // The part's centre rests at y = 0.5, so a ray from above meets its top at 1. The hit names
    // the child's collider but the parent's rigidbody.
    ASSERT_TRUE(Physics::Raycast({1, 5, 0}, Vector3::down(), hit, 10));
    EXPECT_EQ(hit.collider, part->GetComponent<BoxCollider>());
    EXPECT_EQ(hit.rigidbody(), prop->GetComponent<Rigidbody>());
    EXPECT_NEAR(hit.point.y, 1.0f, 0.05f);
    // The unit boxes at x = -1 and 1 leave a gap from -0.5 to 0.5, so a ray at x = 0 passes
    // between them to the floor.
    ASSERT_TRUE(Physics::Raycast({0, 5, 0}, Vector3::down(), hit, 10)) << "between the parts";
    EXPECT_EQ(hit.collider->gameObject()->name(), "Floor");
}

TEST_F(PhysicsComponentsTest, DestroyingTheOtherObjectInACallbackIsSafe) {
    // The floor is the first of the pair, so it hears of the contact first and removes the
    // ball before the ball's own callbacks run.
    Record(Floor())->destroyOtherOnEnter = true;
    GameObject* ball = Ball("Ball", {0, 1, 0});
    Record(ball);
    // Not recorded itself, so its landing shows only in the floor's entries. It proves that the
    // floor goes on getting callbacks after the first removal.
    Ball("Other", {3, 1, 0});
    ctx.StepFrames(60);
    EXPECT_EQ(journal.Count("Floor CollisionEnter Ball"), 1);
    EXPECT_EQ(journal.Count("Ball CollisionEnter Floor"), 0) << "the ball is gone before its turn";
    EXPECT_EQ(ctx.scene().Find("Ball"), nullptr);
    EXPECT_EQ(ctx.scene().Find("Other"), nullptr) << "the floor removes every ball that lands";
    EXPECT_EQ(journal.Count("Floor CollisionEnter Other"), 1);
}

TEST_F(PhysicsComponentsTest, MeshColliderFollowsMeshChangesAndDisabling) {
    // The collider takes the mesh its object shows, as a swept track platform's does.
    GameObject* ground = ctx.Create("Ground");
    // The mesh goes to the filter further down and is never handed to the collider.
    auto* filter = ground->AddComponent<MeshFilter>();
    auto* meshCollider = ground->AddComponent<MeshCollider>();
    auto mesh = std::make_shared<Mesh>("quad");
    // Rewrites the same mesh object in place, so the collider has to notice a change of content,
    // not a new pointer. The winding makes the square face up.
    const auto flat = [&](float y) {
        mesh->vertices({{-5, y, -5}, {-5, y, 5}, {5, y, 5}, {5, y, -5}});
        mesh->triangles({0, 1, 2, 0, 2, 3});
    };
    flat(0);
    filter->sharedMesh(mesh);
    GameObject* ball = Ball("Ball", {0, 1, 0});
    ctx.Simulate(1.0);
    EXPECT_NEAR(ball->transform()->position().y, 0.5f, 0.01f);
    flat(1);  // the platform re-sweeps its mesh one unit higher
    // Gives the collider one step to take up the raised square before the ball is put above it.
    ctx.StepFrames(1);
    ball->GetComponent<Rigidbody>()->position({0, 2, 0});
    ctx.Simulate(1.0);
    // The surface at 1 plus the radius of 0.5.
    EXPECT_NEAR(ball->transform()->position().y, 1.5f, 0.01f);
    meshCollider->enabled(false);
    ctx.Simulate(0.5);
    // Half a second of free fall is about 1.2 units, from 1.5 to roughly 0.3, which is below where
    // even the first surface would have held the ball.
    EXPECT_LT(ball->transform()->position().y, 0.5f);
}

TEST_F(PhysicsComponentsTest, HingeMotorSwingsTheDoorBetweenItsLimits) {
    // Set through a static call and not on this scene, so the end of the test puts the usual value
    // back. Without gravity only the motor and the hinge act on the door.
    Physics::gravity(Vector3::zero());
    GameObject* door = ctx.Create("Door");
    door->transform()->position({1, 0, 0});
    door->AddComponent<BoxCollider>()->size({2, 0.2f, 0.2f});
    door->AddComponent<Rigidbody>();
    auto* hinge = door->AddComponent<HingeJoint>();
    // In the door's own space this is its left edge; with the door centred at x = 1 it lies at the
    // world origin.
    hinge->anchor = {-1, 0, 0};
    hinge->axis = {0, 1, 0};
    hinge->limits({-20, 60, 0});
    hinge->useLimits(true);
    hinge->motor({120, 50, false});
    hinge->useMotor(true);
    ctx.Simulate(1.5);
    EXPECT_NEAR(hinge->angle(), 60, 2.5f);
    // Reversing the sign of the motor's first value drives the door back from the upper limit to
    // the lower one.
    hinge->motor({-120, 50, false});
    ctx.Simulate(1.5);
    EXPECT_NEAR(hinge->angle(), -20, 2.5f);
    // The hinged edge has to stay at the origin while the rest of the door swings around it.
    EXPECT_NEAR(Vector3::Distance(door->transform()->TransformPoint({-1, 0, 0}), Vector3::zero()), 0, 0.03f);
    Physics::gravity({0, -9.81f, 0});
}

TEST_F(PhysicsComponentsTest, OverlapSphereFindsCollidersInCreationOrderWithMaskAndTriggerSwitch) {
    Floor();
    GameObject* a = Ball("A", {0, 0.5f, 0});
    GameObject* zone = ctx.Create("Zone");
    // Left at the origin, about 0.7 units from the query's centre, so its default sphere is well
    // within reach.
    zone->AddComponent<SphereCollider>()->isTrigger(true);
    GameObject* b = Ball("B", {1, 0.5f, 0});
    b->layer(9);
    ctx.StepFrame();
    std::vector<std::string> names;
    for (Collider* c : Physics::OverlapSphere({0.5f, 0.5f, 0}, 1.0f))
        names.push_back(c->gameObject()->name());
    EXPECT_EQ(names, (std::vector<std::string>{"Floor", "A", "Zone", "B"}));
    names.clear();
    // The mask clears bit 9 and so drops B; ignoring triggers drops Zone.
    for (Collider* c :
         Physics::OverlapSphere({0.5f, 0.5f, 0}, 1.0f, ~(1 << 9), QueryTriggerInteraction::Ignore))
        names.push_back(c->gameObject()->name());
    EXPECT_EQ(names, (std::vector<std::string>{"Floor", "A"}));
    (void)a;
}

TEST_F(PhysicsComponentsTest, EachShapeComesToRestAtItsOwnHeight) {
    struct Case {
        const char* name;
        std::function<void(GameObject*)> add;
        Vector3 scale;
        // Height of the object's origin once it has settled, which is not always the centre of its
        // collider.
        float restY;
    };
    // The scaled sphere shows that the largest axis of the scale counts: a radius of 0.5 times 2
    // rests at 1.
    const Case cases[] = {
        {"sphere", [](GameObject* g) { g->AddComponent<SphereCollider>()->radius(0.4f); }, {1, 1, 1}, 0.4f},
        {"scaled sphere", [](GameObject* g) { g->AddComponent<SphereCollider>(); }, {1, 2, 1}, 1.0f},
        {"box",
         [](GameObject* g) {
             g->AddComponent<BoxCollider>()->size({2, 0.5f, 2});
         },
         {1, 1, 1},
         0.25f},
        {"box off centre",
         [](GameObject* g) {
             auto* b = g->AddComponent<BoxCollider>();
             // The box reaches from 0.5 to 1.5 above the origin, so the origin itself ends up 0.5
             // below the floor's top.
             b->center({0, 1, 0});
         },
         {1, 1, 1},
         -0.5f},
        {"standing capsule", [](GameObject* g) { g->AddComponent<CapsuleCollider>(); }, {1, 1, 1}, 1.0f},
        {"lying capsule",
         [](GameObject* g) {
             auto* c = g->AddComponent<CapsuleCollider>();
             // Direction 0 lays the capsule along x, so it rests on its radius and its length does
             // not matter.
             c->direction(0);
             c->radius(0.3f);
         },
         {1, 1, 1},
         0.3f},
    };
    Floor();
    for (const Case& c : cases) {
        GameObject* go = ctx.Create(c.name);
        go->transform()->position({0, 3, 0});
        go->transform()->localScale(c.scale);
        c.add(go);
        auto* rb = go->AddComponent<Rigidbody>();
        // Without this a standing capsule could tip over and settle at its radius instead of half
        // its height.
        rb->constraints(RigidbodyConstraints::FreezeRotation);
        // The longest drop, 3.5 units, takes under 0.9 s; the rest is time to settle.
        ctx.Simulate(2.0);
        EXPECT_NEAR(go->transform()->position().y, c.restY, 0.02f) << c.name;
        // Otherwise the next shape would come down on this one and not on the floor.
        ctx.scene().DestroyImmediate(go);
    }
}

TEST_F(PhysicsComponentsTest, TriggerOnAMovingBodyRidesAlongAndReportsToIt) {
    GameObject* wall = ctx.Create("Wall");
    wall->transform()->position({0, 0, 5});
    wall->AddComponent<BoxCollider>()->size({4, 4, 0.2f});
    GameObject* bullet = ctx.Create("Bullet");
    auto* rb = bullet->AddComponent<Rigidbody>();
    // Keeps the path straight along z, so the arrival times worked out below hold.
    rb->useGravity(false);
    bullet->AddComponent<SphereCollider>()->radius(0.1f);
    GameObject* sensor = ctx.Create("Sensor", bullet->transform());
    sensor->transform()->localPosition({0, 0, 1});
    // The sensor has no rigidbody of its own; it belongs to the bullet's body and moves with it.
    auto* s = sensor->AddComponent<SphereCollider>();
    s->radius(0.3f);
    s->isTrigger(true);
    Record(bullet);
    Record(wall);
    rb->velocity({0, 0, 3});
    // The sensor, one unit ahead, touches the wall's face (z = 4.9) after 3.6 units of travel,
    // 1.2 s; the body itself after 4.8 units, 1.6 s.
    ctx.Simulate(1.4);
    // The event reaches the recorder on the bullet although the trigger is its child's, while the
    // wall is told of the sensor's own object.
    EXPECT_EQ(journal.Count("Bullet TriggerEnter Wall"), 1);
    EXPECT_EQ(journal.Count("Wall TriggerEnter Sensor"), 1);
    EXPECT_EQ(journal.Count("Bullet CollisionEnter Wall"), 0) << "the body itself has not arrived";
    EXPECT_EQ(s->attachedRigidbody(), rb);
    // 2 s in all, past the 1.6 s at which the body reaches the wall.
    ctx.Simulate(0.6);
    EXPECT_EQ(journal.Count("Bullet CollisionEnter Wall"), 1);
    // Unstopped, the bullet would be at z = 6 by now.
    EXPECT_LT(bullet->transform()->position().z, 5.0f) << "the sensor pushed nothing, the body stopped";
}
