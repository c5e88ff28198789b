// The physics world on its own: rolling on tessellated meshes, contact and trigger reports,
// kinematic carrying, hinges, forces and queries, with real Bullet steps of 1/60 s.
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <vector>

#include "engine/physics/PhysicsHinge.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/TriangleMeshShape.h"

using namespace engine;

namespace {

constexpr float kDt = 1.0f / 60.0f;

// A flat strip in the y = 0 plane running along +z, tessellated like a swept platform:
// rows every `rowStep` units, `columns` quads across, two triangles per quad, faces up.
std::shared_ptr<TriangleMeshShape> Strip(float z0, float length, float width = 3.0f, float rowStep = 0.1f,
                                         int columns = 6) {
    std::vector<Vector3> v;
    std::vector<uint32_t> idx;
    const int rows = static_cast<int>(std::lround(length / rowStep));
    for (int r = 0; r <= rows; ++r)
        for (int c = 0; c <= columns; ++c)
            v.push_back({-width / 2 + width * c / columns, 0, z0 + length * r / rows});
    for (int r = 0; r < rows; ++r)
        for (int c = 0; c < columns; ++c) {
            const uint32_t a = r * (columns + 1) + c, b = a + 1, d = a + (columns + 1), e = d + 1;
            idx.insert(idx.end(), {a, d, b, b, d, e});  // Cross(b - a, c - a) points up
        }
    return std::make_shared<TriangleMeshShape>(std::move(v), idx);
}

BodySettings StaticMesh(std::shared_ptr<TriangleMeshShape> mesh) {
    BodySettings s;
    s.type = BodyType::Static;
    ShapeSettings shape;
    shape.kind = ShapeSettings::Kind::Mesh;
    shape.mesh = std::move(mesh);
    s.shapes = {shape};
    return s;
}

BodySettings Ball(Vector3 at, float radius = 0.5f, float mass = 1.0f) {
    BodySettings s;
    s.position = at;
    s.mass = mass;
    s.maxAngularVelocity = 100.0f;
    ShapeSettings shape;
    shape.radius = radius;
    s.shapes = {shape};
    return s;
}

BodySettings Box(Vector3 at, Vector3 size, BodyType type) {
    BodySettings s;
    s.type = type;
    s.position = at;
    ShapeSettings shape;
    shape.kind = ShapeSettings::Kind::Box;
    shape.size = size;
    s.shapes = {shape};
    return s;
}

const ContactPairReport* Find(const PhysicsWorld& w, const PhysicsBody* x, const PhysicsBody* y) {
    for (const ContactPairReport& r : w.contacts())
        if ((r.a == x && r.b == y) || (r.a == y && r.b == x)) return &r;
    return nullptr;
}

}  // namespace

// A ball rolled at game speeds along a tessellated strip, and along five strips laid end to end
// (four seams between separate meshes), must stay on the surface: no vertical speed to speak
// of and a contact in (almost) every step.
struct RollCase {
    float speed;
    float radius;
    int strips;
    bool staggered = false;  // neighbours tessellated differently: seam vertices do not meet
};

class RollingTest : public ::testing::TestWithParam<RollCase> {};

TEST_P(RollingTest, BallRollsAsOnAPlane) {
    const RollCase c = GetParam();
    PhysicsWorld world;
    const float total = c.speed * 10.0f + 10.0f;
    std::vector<std::unique_ptr<PhysicsBody>> floor;
    for (int i = 0; i < c.strips; ++i)
        floor.push_back(world.CreateBody(
            StaticMesh(Strip(-5.0f + i * total / c.strips, total / c.strips, 3.0f,
                             c.staggered && i % 2 ? 0.13f : 0.1f, c.staggered && i % 2 ? 5 : 6))));
    auto ball = world.CreateBody(Ball({0.05f, c.radius, 0}, c.radius));
    for (int i = 0; i < 10; ++i) world.Step(kDt);
    ball->velocity({0, 0, c.speed});
    ball->angularVelocity({c.speed / c.radius, 0, 0});

    int grounded = 0, steps = 600;
    float peakVy = 0, peakLift = 0;
    for (int i = 0; i < steps; ++i) {
        world.Step(kDt);
        peakVy = std::max(peakVy, std::fabs(ball->velocity().y));
        peakLift = std::max(peakLift, ball->position().y - c.radius);
        bool touching = false;
        for (const auto& f : floor) touching = touching || Find(world, ball.get(), f.get()) != nullptr;
        grounded += touching;
    }
    EXPECT_GT(ball->position().z, c.speed * 9.0f) << "the ball should keep rolling";
    EXPECT_LT(peakVy, 0.15f);
    EXPECT_LT(peakLift, 0.005f);
    EXPECT_GE(grounded, steps * 99 / 100);
}

INSTANTIATE_TEST_SUITE_P(Speeds, RollingTest,
                         ::testing::Values(RollCase{4, 0.5f, 1}, RollCase{8, 0.5f, 1}, RollCase{10, 0.5f, 1},
                                           RollCase{14, 0.5f, 1}, RollCase{8, 0.5f, 5}, RollCase{10, 0.5f, 5},
                                           RollCase{14, 0.5f, 5}, RollCase{10, 0.35f, 5},
                                           RollCase{10, 0.85f, 5}, RollCase{8, 0.5f, 5, true},
                                           RollCase{10, 0.5f, 5, true}, RollCase{14, 0.5f, 5, true},
                                           RollCase{14, 0.35f, 5, true}));

TEST(PhysicsWorldTest, RestingBallSeesUpNormalAndImpulseBalancingGravity) {
    // On a box floor and on a mesh floor, the ball is the higher-serial body in one case and
    // the lower in the other, so both orientations of Bullet's pair are covered.
    for (bool meshFloor : {false, true}) {
        PhysicsWorld world;
        std::unique_ptr<PhysicsBody> ball, floor;
        if (meshFloor) {
            ball = world.CreateBody(Ball({0, 0.5f, 0}, 0.5f, 2.0f));
            floor = world.CreateBody(StaticMesh(Strip(-5, 10)));
        } else {
            floor = world.CreateBody(Box({0, -0.5f, 0}, {10, 1, 10}, BodyType::Static));
            ball = world.CreateBody(Ball({0, 0.5f, 0}, 0.5f, 2.0f));
        }
        for (int i = 0; i < 60; ++i) world.Step(kDt);
        const ContactPairReport* r = Find(world, ball.get(), floor.get());
        ASSERT_NE(r, nullptr) << "meshFloor=" << meshFloor;
        EXPECT_EQ(r->phase, ContactPhase::Stay);
        ASSERT_FALSE(r->points.empty());
        const float sign = r->a == ball.get() ? 1.0f : -1.0f;  // normals point toward a
        for (const WorldContactPoint& p : r->points) {
            EXPECT_NEAR(p.normal.x * sign, 0, 1e-4f);
            EXPECT_NEAR(p.normal.y * sign, 1, 1e-4f);
            EXPECT_NEAR(p.point.y, 0, 0.01f);
        }
        const Vector3 onBall = r->impulse * sign;
        EXPECT_NEAR(onBall.y, 2.0f * 9.81f * kDt, 2e-3f) << "meshFloor=" << meshFloor;
        EXPECT_NEAR(onBall.x, 0, 1e-4f);
        EXPECT_NEAR(ball->position().y, 0.5f, 0.01f);
    }
}

TEST(PhysicsWorldTest, ContactEntersStaysAndExits) {
    PhysicsWorld world;
    auto floor = world.CreateBody(Box({0, -0.5f, 0}, {10, 1, 10}, BodyType::Static));
    auto ball = world.CreateBody(Ball({0, 1.0f, 0}));
    std::vector<ContactPhase> seen;
    Vector3 enterVelocity;
    for (int i = 0; i < 60; ++i) {
        world.Step(kDt);
        if (const ContactPairReport* r = Find(world, ball.get(), floor.get())) {
            if (r->phase == ContactPhase::Enter)
                enterVelocity = r->a == ball.get() ? r->relativeVelocity : -r->relativeVelocity;
            if (seen.empty() || seen.back() != r->phase) seen.push_back(r->phase);
        }
    }
    ball->SetPose({0, 5, 0}, Quaternion::identity());
    world.Step(kDt);
    const ContactPairReport* r = Find(world, ball.get(), floor.get());
    ASSERT_NE(r, nullptr);
    EXPECT_EQ(r->phase, ContactPhase::Exit);
    EXPECT_TRUE(r->points.empty());
    world.Step(kDt);
    EXPECT_EQ(Find(world, ball.get(), floor.get()), nullptr);
    EXPECT_EQ(seen, (std::vector<ContactPhase>{ContactPhase::Enter, ContactPhase::Stay}));
    // Falling 0.5 units: about sqrt(2·9.81·0.5) = 3.1 units/s downward when it lands.
    EXPECT_NEAR(enterVelocity.y, -3.13f, 0.2f);
}

TEST(PhysicsWorldTest, ASleepingBodyIsNotReportedUntilItWakes) {
    // A crate on the floor put to sleep after it landed keeps its contact (no Exit, no Stay
    // while asleep; Stay again once woken); one asleep from its first step has never touched
    // and enters when it wakes.
    for (bool landedFirst : {true, false}) {
        PhysicsWorld world;
        auto floor = world.CreateBody(Box({0, -0.5f, 0}, {10, 1, 10}, BodyType::Static));
        auto crate = world.CreateBody(Box({0, 0.5f, 0}, {1, 1, 1}, BodyType::Dynamic));
        if (landedFirst) {
            for (int i = 0; i < 5; ++i) world.Step(kDt);
            ASSERT_NE(Find(world, crate.get(), floor.get()), nullptr);
        }
        crate->Sleep();
        for (int i = 0; i < 30; ++i) {
            world.Step(kDt);
            EXPECT_EQ(Find(world, crate.get(), floor.get()), nullptr) << "landedFirst=" << landedFirst;
        }
        EXPECT_TRUE(crate->IsSleeping());
        crate->WakeUp();
        world.Step(kDt);
        const ContactPairReport* r = Find(world, crate.get(), floor.get());
        ASSERT_NE(r, nullptr) << "landedFirst=" << landedFirst;
        EXPECT_EQ(r->phase, landedFirst ? ContactPhase::Stay : ContactPhase::Enter);
        EXPECT_FALSE(r->points.empty());
    }
}

// Crates that fell asleep on their own on a floor cost no reports, and each of their pairs
// keeps its state while they sleep: one a ball knocks wakes into Stay (it never left the
// floor), a floor rebuilt under them ends every pair once, and the sleepers nobody touches
// stay silent. A trigger the ball crosses on the way reports once in and once out.
TEST(PhysicsWorldTest, CratesAsleepOnTheirOwnKeepTheirPairsUntilSomethingChanges) {
    enum class Then { BallKnocksTheFirst, FloorRebuilt, NothingHappens };
    struct Case {
        const char* name;
        Then then;
        std::vector<ContactPhase> firstCrate;   // its pair with the floor, once asleep
        std::vector<ContactPhase> otherCrates;  // each of the others'
    };
    const Case cases[] = {
        {"a ball knocks the first", Then::BallKnocksTheFirst, {ContactPhase::Stay}, {}},
        {"the floor is rebuilt", Then::FloorRebuilt, {ContactPhase::Exit}, {ContactPhase::Exit}},
        {"nothing happens", Then::NothingHappens, {}, {}},
    };
    for (const Case& c : cases) {
        PhysicsWorld world;
        auto floor = world.CreateBody(Box({10, -0.5f, 0}, {50, 1, 10}, BodyType::Static));
        std::vector<std::unique_ptr<PhysicsBody>> crates;
        for (int i = 0; i < 6; ++i)
            crates.push_back(world.CreateBody(Box({4.0f * i, 0.5f, 0}, {1, 1, 1}, BodyType::Dynamic)));
        BodySettings zone = Box({-4, 0.5f, 0}, {1, 2, 4}, BodyType::Static);
        zone.isTrigger = true;
        auto trigger = world.CreateBody(zone);
        int steps = 0;
        auto allAsleep = [&] {
            for (const auto& crate : crates)
                if (!crate->IsSleeping()) return false;
            return true;
        };
        while (!allAsleep() && steps++ < 600) world.Step(kDt);
        for (const auto& crate : crates) ASSERT_TRUE(crate->IsSleeping()) << c.name;
        ASSERT_TRUE(world.contacts().empty()) << c.name;

        std::unique_ptr<PhysicsBody> ball;
        if (c.then == Then::BallKnocksTheFirst) {
            ball = world.CreateBody(Ball({-8, 0.5f, 0}));
            ball->velocity({8, 0, 0});
        }
        if (c.then == Then::FloorRebuilt) {
            ShapeSettings wider = floor->shapes()[0];
            wider.size = {50, 1, 12};
            floor->SetShapes({wider});
        }
        std::vector<std::vector<ContactPhase>> phases(crates.size());
        std::vector<ContactPhase> triggerPhases;
        for (int i = 0; i < 90; ++i) {
            world.Step(kDt);
            for (size_t k = 0; k < crates.size(); ++k)
                if (const ContactPairReport* r = Find(world, crates[k].get(), floor.get()))
                    if (phases[k].empty() || phases[k].back() != r->phase) phases[k].push_back(r->phase);
            for (const TriggerPairReport& t : world.triggers())
                if (t.phase != ContactPhase::Stay) triggerPhases.push_back(t.phase);
        }
        EXPECT_EQ(phases[0], c.firstCrate) << c.name;
        for (size_t k = 1; k < crates.size(); ++k)
            EXPECT_EQ(phases[k], c.otherCrates) << c.name << ", crate " << k;
        if (ball) {
            EXPECT_GT(crates[0]->position().x, 0.5f) << c.name << ": the first crate was pushed";
            EXPECT_EQ(triggerPhases, (std::vector<ContactPhase>{ContactPhase::Enter, ContactPhase::Exit}))
                << c.name;
        } else {
            EXPECT_TRUE(triggerPhases.empty()) << c.name;
        }
    }
}

// Static geometry that code moves is met where it went, although the step refreshes only the
// bounds of what moves on its own; a body asleep on it wakes and follows gravity.
TEST(PhysicsWorldTest, MovedStaticGeometryIsMetWhereItWentAndWakesWhatSleepsOnIt) {
    struct Case {
        const char* name;
        Vector3 floorTo;    // where the floor is moved after the crate fell asleep on it
        float crateYAfter;  // the crate's height a second later
    };
    const Case cases[] = {
        {"dropped a unit", {0, -1.5f, 0}, -0.5f},
        {"slid out from under", {20, -0.5f, 0}, -4.4f},  // falls freely for a second (minus a step)
        {"left where it was", {0, -0.5f, 0}, 0.5f},
    };
    for (const Case& c : cases) {
        PhysicsWorld world;
        auto floor = world.CreateBody(Box({0, -0.5f, 0}, {10, 1, 10}, BodyType::Static));
        auto crate = world.CreateBody(Box({0, 0.5f, 0}, {1, 1, 1}, BodyType::Dynamic));
        for (int i = 0; i < 10; ++i) world.Step(kDt);
        crate->Sleep();
        world.Step(kDt);
        floor->SetPose(c.floorTo, Quaternion::identity());
        for (int i = 0; i < 60; ++i) world.Step(kDt);
        EXPECT_NEAR(crate->position().y, c.crateYAfter, 0.1f) << c.name;
        // Queries and new contacts find the floor at its new place, not its old bounds.
        WorldHit hit;
        ASSERT_TRUE(world.Raycast(c.floorTo + Vector3{3, 5, 0}, Vector3::down(), 10, hit)) << c.name;
        EXPECT_EQ(hit.body, floor.get()) << c.name;
        EXPECT_NEAR(hit.point.y, c.floorTo.y + 0.5f, 1e-3f) << c.name;
        auto ball = world.CreateBody(Ball(c.floorTo + Vector3{-3, 1.5f, 0}));
        for (int i = 0; i < 60; ++i) world.Step(kDt);
        EXPECT_NEAR(ball->position().y, c.floorTo.y + 1.0f, 0.02f) << c.name << ": a ball lands on it";
    }
}

// Bullet refreshes only the bounds of awake bodies, so a body that game code leaves asleep
// must carry bounds of where it stands. The game sleeps its resting props every step; one
// knocked in a step it slept through (Bullet wakes it for that step) moved without its bounds,
// and a ball then fell through it.
TEST(PhysicsWorldTest, ABodyLeftAsleepByCodeIsMetWhereItStands) {
    struct Case {
        const char* name;
        void (*leaveAsleep)(PhysicsWorld&, PhysicsBody&);
    };
    const Case cases[] = {
        {"knocked while asleep, slept again",
         [](PhysicsWorld& w, PhysicsBody& crate) {
             auto ball = w.CreateBody(Ball({0, 0, -1.5f}, 0.5f, 5.0f));
             ball->useGravity(false);
             ball->velocity({0, 0, 40});
             for (int i = 0; i < 6; ++i) {
                 crate.Sleep();  // what a resting prop does each step
                 w.Step(kDt);
                 crate.velocity({});
             }
             crate.Sleep();
         }},
        {"teleported, then slept",
         [](PhysicsWorld&, PhysicsBody& crate) {
             crate.SetPose({0, 0, 1}, Quaternion::identity());
             crate.Sleep();
         }},
    };
    for (const Case& c : cases) {
        PhysicsWorld world;
        BodySettings light = Box({0, 0, 0}, {0.5f, 0.5f, 0.5f}, BodyType::Dynamic);
        light.useGravity = false;
        light.mass = 0.2f;
        auto crate = world.CreateBody(light);
        world.Step(kDt);
        c.leaveAsleep(world, *crate);
        ASSERT_TRUE(crate->IsSleeping()) << c.name;
        const Vector3 at = crate->position();
        EXPECT_GT(at.z, 0.5f) << c.name << ": the crate moved";

        WorldHit hit;
        EXPECT_TRUE(world.Raycast(at + Vector3{0, 5, 0}, Vector3::down(), 10, hit) && hit.body == crate.get())
            << c.name << ": a ray down onto the crate at z " << at.z << " finds it";
        auto ball = world.CreateBody(Ball(at + Vector3{0, 1.5f, 0}, 0.2f));
        for (int i = 0; i < 60; ++i) world.Step(kDt);
        EXPECT_GT(ball->position().y, crate->position().y) << c.name << ": a ball dropped on it rests on it";
    }
}

TEST(PhysicsWorldTest, TriggerReportsExactEnterStayExitAndPushesNothing) {
    PhysicsWorld world;
    BodySettings zone = Box({0, 0, 5}, {4, 4, 2}, BodyType::Static);
    zone.isTrigger = true;
    auto trigger = world.CreateBody(zone);
    BodySettings ballSettings = Ball({0, 0, 0});
    ballSettings.useGravity = false;
    auto ball = world.CreateBody(ballSettings);
    ball->velocity({0, 0, 3});  // front face at z = 4 - 0.5, back face at 6 + 0.5
    std::vector<std::pair<int, ContactPhase>> events;
    for (int i = 0; i < 180; ++i) {
        world.Step(kDt);
        for (const TriggerPairReport& t : world.triggers()) {
            EXPECT_EQ(t.trigger, trigger.get());
            EXPECT_EQ(t.other, ball.get());
            if (t.phase != ContactPhase::Stay) events.push_back({i, t.phase});
        }
        EXPECT_TRUE(world.contacts().empty());
    }
    ASSERT_EQ(events.size(), 2u);
    EXPECT_EQ(events[0].second, ContactPhase::Enter);
    EXPECT_EQ(events[1].second, ContactPhase::Exit);
    // Reaches z = 3.5 after 70 steps of 0.05 units, leaves z = 6.5 after 130.
    EXPECT_NEAR(events[0].first, 70, 2);
    EXPECT_NEAR(events[1].first, 130, 2);
    EXPECT_NEAR(ball->velocity().z, 3.0f, 1e-4f);
}

// A crate asleep inside a trigger is tested once for its overlap, yet reported every step as
// before; moving the trigger off it by code (their bounds still overlap) ends the overlap once.
TEST(PhysicsWorldTest, ACrateAsleepInATriggerStaysUntilTheTriggerMovesAway) {
    PhysicsWorld world;
    auto floor = world.CreateBody(Box({0, -0.5f, 0}, {10, 1, 10}, BodyType::Static));
    BodySettings zone = Box({0, 0.5f, 0}, {3, 3, 3}, BodyType::Static);
    zone.isTrigger = true;
    auto trigger = world.CreateBody(zone);
    auto crate = world.CreateBody(Box({0, 0.5f, 0}, {1, 1, 1}, BodyType::Dynamic));
    for (int i = 0; i < 600 && !crate->IsSleeping(); ++i) world.Step(kDt);
    ASSERT_TRUE(crate->IsSleeping());
    auto phases = [&] {
        std::vector<ContactPhase> seen;
        for (const TriggerPairReport& t : world.triggers())
            if (t.trigger == trigger.get() && t.other == crate.get()) seen.push_back(t.phase);
        return seen;
    };
    for (int i = 0; i < 30; ++i) {
        world.Step(kDt);
        EXPECT_EQ(phases(), std::vector<ContactPhase>{ContactPhase::Stay}) << "step " << i;
    }
    trigger->SetPose({0, 0.5f, 2.04f}, Quaternion::identity());  // 4 cm clear of the crate
    world.Step(kDt);
    EXPECT_EQ(phases(), std::vector<ContactPhase>{ContactPhase::Exit});
    world.Step(kDt);
    EXPECT_TRUE(phases().empty());
    EXPECT_TRUE(crate->IsSleeping()) << "nothing touched the crate";
}

TEST(PhysicsWorldTest, KinematicPlatformCarriesWhatRestsOnIt) {
    PhysicsWorld world;
    auto platform = world.CreateBody(Box({0, -0.5f, 0}, {6, 1, 40}, BodyType::Kinematic));
    auto crate = world.CreateBody(Box({1.5f, 0.5f, 0}, {1, 1, 1}, BodyType::Dynamic));
    auto ball = world.CreateBody(Ball({-1.5f, 0.5f, 0}));
    for (int i = 0; i < 30; ++i) world.Step(kDt);
    const Vector3 v{0, 0, 2};
    Vector3 at = platform->position();
    for (int i = 0; i < 180; ++i) {
        at += v * kDt;
        platform->MoveKinematic(at, Quaternion::identity());
        world.Step(kDt);
    }
    EXPECT_NEAR(platform->position().z, 6.0f, 1e-3f);
    // A crate rides along at the platform's speed, after slipping V²/(2·μ·g) = 0.34 while
    // friction (0.6) caught it up.
    EXPECT_NEAR(crate->velocity().z, 2.0f, 0.05f);
    EXPECT_NEAR(crate->position().z, 6.0f - 0.34f, 0.08f);
    EXPECT_NEAR(crate->position().y, 0.5f, 0.05f);
    // A solid ball set rolling by a platform that starts at V ends up rolling at 2/7 V
    // (its angular momentum about the contact point is kept).
    EXPECT_NEAR(ball->velocity().z, 2.0f * 2 / 7, 0.06f);
    EXPECT_NEAR(ball->position().y, 0.5f, 0.02f);
    EXPECT_GT(world.contacts().size(), 1u);
}

TEST(PhysicsWorldTest, HingeMotorSwingsBetweenLimits) {
    PhysicsWorld world;
    world.gravity(Vector3::zero());
    auto door = world.CreateBody(Box({1, 0, 0}, {2, 0.2f, 0.2f}, BodyType::Dynamic));
    // Hinge at the door's left end, turning about +y.
    auto hinge = world.CreateHinge(door.get(), nullptr, {-1, 0, 0}, {0, 1, 0});
    hinge->SetLimits(true, -30, 45);
    hinge->SetMotor(true, 90, 100);
    float maxAngle = -1e9f;
    for (int i = 0; i < 120; ++i) {
        world.Step(kDt);
        maxAngle = std::max(maxAngle, hinge->angle());
    }
    EXPECT_NEAR(hinge->angle(), 45, 2.0f);
    EXPECT_LT(maxAngle, 48);
    hinge->SetMotor(true, -90, 100);
    float minAngle = 1e9f;
    for (int i = 0; i < 120; ++i) {
        world.Step(kDt);
        minAngle = std::min(minAngle, hinge->angle());
    }
    EXPECT_NEAR(hinge->angle(), -30, 2.0f);
    EXPECT_GT(minAngle, -33);
    // The anchor stays put while it swings.
    const Vector3 end = door->position() + door->rotation() * Vector3{-1, 0, 0};
    EXPECT_NEAR(Vector3::Distance(end, {0, 0, 0}), 0, 0.02f);
    door.reset();
    EXPECT_TRUE(hinge->broken());
    world.Step(kDt);
}

TEST(PhysicsWorldTest, ForceModesChangeVelocityAsDocumented) {
    struct Case {
        ForceMode mode;
        float expectedDv;  // for a push of 6 on a body of mass 2 over one step
    };
    const Case cases[] = {{ForceMode::Force, 6 / 2.0f * kDt},
                          {ForceMode::Acceleration, 6 * kDt},
                          {ForceMode::Impulse, 6 / 2.0f},
                          {ForceMode::VelocityChange, 6}};
    for (const Case& c : cases) {
        PhysicsWorld world;
        BodySettings s = Ball({0, 0, 0}, 0.5f, 2.0f);
        s.useGravity = false;
        auto body = world.CreateBody(s);
        body->AddForce({6, 0, 0}, c.mode);
        world.Step(kDt);
        EXPECT_NEAR(body->velocity().x, c.expectedDv, 1e-4f) << static_cast<int>(c.mode);
        world.Step(kDt);  // forces last one step only
        EXPECT_NEAR(body->velocity().x, c.expectedDv, 1e-4f) << static_cast<int>(c.mode);
    }
}

TEST(PhysicsWorldTest, ExplosionFallsOffWithDistanceAndLifts) {
    struct Case {
        Vector3 at;
        float upwards;
        Vector3 expectedDv;
    };
    // Velocity-change mode, force 4, radius 2: half strength at distance 1.
    const Case cases[] = {
        {{1, 0, 0}, 0, {2, 0, 0}},
        {{3, 0, 0}, 0, {0, 0, 0}},                              // out of reach
        {{1, 0, 0}, 1, {2 * 0.70710678f, 2 * 0.70710678f, 0}},  // lifted 45 degrees
        {{0, 0, 1.5f}, 0, {0, 0, 1}},
    };
    for (const Case& c : cases) {
        PhysicsWorld world;
        BodySettings s = Ball(c.at);
        s.useGravity = false;
        auto body = world.CreateBody(s);
        body->AddExplosionForce(4, {0, 0, 0}, 2, c.upwards, ForceMode::VelocityChange);
        const Vector3 v = body->velocity();
        EXPECT_NEAR(v.x, c.expectedDv.x, 1e-4f);
        EXPECT_NEAR(v.y, c.expectedDv.y, 1e-4f);
        EXPECT_NEAR(v.z, c.expectedDv.z, 1e-4f);
    }
}

TEST(PhysicsWorldTest, GravityIsPerBodyAndFollowsTheWorld) {
    PhysicsWorld world;
    auto falling = world.CreateBody(Ball({0, 0, 0}));
    BodySettings floating = Ball({5, 0, 0});
    floating.useGravity = false;
    auto still = world.CreateBody(floating);
    world.Step(kDt);
    EXPECT_NEAR(falling->velocity().y, -9.81f * kDt, 1e-4f);
    EXPECT_EQ(still->velocity().y, 0.0f);
    world.gravity({0, 5, 0});
    still->useGravity(true);
    world.Step(kDt);
    EXPECT_NEAR(falling->velocity().y, (-9.81f + 5) * kDt, 1e-4f);
    EXPECT_NEAR(still->velocity().y, 5 * kDt, 1e-4f);
}

TEST(PhysicsWorldTest, LayerMatrixAndDetectCollisionsStopContacts) {
    // 0: collides; 1: layers ignored from the start; 2: collisions off; 3: layers ignored while
    // the ball already rests on the floor.
    for (int variant = 0; variant < 4; ++variant) {
        PhysicsWorld world;
        auto floor = world.CreateBody(Box({0, -0.5f, 0}, {10, 1, 10}, BodyType::Static));
        BodySettings b = Ball({0, 0.6f, 0});
        b.layer = 8;
        if (variant == 1) {
            LayerCollisionMatrix m;
            m.IgnoreLayerCollision(0, 8);
            world.layers(m);
        }
        auto ball = world.CreateBody(b);
        if (variant == 2) ball->detectCollisions(false);
        for (int i = 0; i < 40; ++i) {
            if (variant == 3 && i == 10) {
                EXPECT_NEAR(ball->position().y, 0.5f, 0.01f);
                LayerCollisionMatrix m;
                m.IgnoreLayerCollision(8, 0);
                world.layers(m);
            }
            world.Step(kDt);
        }
        if (variant == 0)
            EXPECT_NEAR(ball->position().y, 0.5f, 0.01f);
        else
            EXPECT_LT(ball->position().y, -0.5f) << "variant " << variant << " should fall through";
    }
}

TEST(PhysicsWorldTest, FastBallWithContinuousDetectionDoesNotTunnel) {
    PhysicsWorld world;
    world.gravity(Vector3::zero());
    auto wall = world.CreateBody(Box({0, 0, 5}, {4, 4, 0.05f}, BodyType::Static));
    BodySettings b = Ball({0, 0, 0}, 0.2f);
    b.continuous = true;
    auto ball = world.CreateBody(b);
    ball->velocity({0, 0, 120});  // two units per step, ten times the ball's size
    for (int i = 0; i < 10; ++i) world.Step(kDt);
    EXPECT_LT(ball->position().z, 5.0f);
}

TEST(PhysicsWorldTest, QueriesFilterByLayerAndTriggers) {
    PhysicsWorld world;
    auto floor = world.CreateBody(Box({0, -0.5f, 0}, {10, 1, 10}, BodyType::Static));
    BodySettings zs = Box({0, 2, 0}, {1, 1, 1}, BodyType::Static);
    zs.isTrigger = true;
    auto zone = world.CreateBody(zs);
    BodySettings hs = Box({3, 0.5f, 0}, {1, 1, 1}, BodyType::Static);
    hs.layer = 9;
    auto hidden = world.CreateBody(hs);

    WorldHit hit;
    ASSERT_TRUE(world.Raycast({0, 5, 0}, {0, -1, 0}, 10, hit));
    EXPECT_EQ(hit.body, zone.get());
    EXPECT_NEAR(hit.distance, 2.5f, 1e-3f);
    ASSERT_TRUE(world.Raycast({0, 5, 0}, {0, -1, 0}, 10, hit, LayerMask::kAllLayers, false));
    EXPECT_EQ(hit.body, floor.get());
    EXPECT_NEAR(hit.point.y, 0, 1e-3f);
    EXPECT_NEAR(hit.normal.y, 1, 1e-4f);
    EXPECT_FALSE(world.Raycast({0, 5, 0}, {0, -1, 0}, 4, hit, LayerMask::kAllLayers, false)) << "too short";
    EXPECT_EQ(world.RaycastAll({0, 5, 0}, {0, -1, 0}, 10).size(), 2u);

    ASSERT_TRUE(world.Raycast({3, 5, 0}, {0, -1, 0}, 10, hit));
    EXPECT_EQ(hit.body, hidden.get());
    ASSERT_TRUE(world.Raycast({3, 5, 0}, {0, -1, 0}, 10, hit, ~(1 << 9)));
    EXPECT_EQ(hit.body, floor.get());

    ASSERT_TRUE(world.SphereCast({3, 5, 0}, 0.5f, {0, -1, 0}, 10, hit));
    EXPECT_EQ(hit.body, hidden.get());
    EXPECT_NEAR(hit.distance, 3.5f, 0.02f);

    std::vector<WorldOverlap> around = world.OverlapSphere({1.5f, 0.5f, 0}, 1.2f);
    ASSERT_EQ(around.size(), 2u);
    EXPECT_EQ(around[0].body, floor.get());
    EXPECT_EQ(around[1].body, hidden.get());
    EXPECT_EQ(world.OverlapSphere({1.5f, 0.5f, 0}, 1.2f, ~(1 << 9)).size(), 1u);
    EXPECT_TRUE(world.OverlapSphere({0, 20, 0}, 1).empty());
    EXPECT_EQ(world.OverlapSphere({0, 2, 0}, 0.1f, LayerMask::kAllLayers, false).size(), 0u);
}

// A body of several colliders is a compound, whose pair with the query sphere Bullet reports
// the other way round: the query must still name the body and the collider it touched.
TEST(PhysicsWorldTest, OverlapSphereFindsTheColliderOfABodyOfSeveral) {
    PhysicsWorld world;
    BodySettings gate = Box({0, 0, 0}, {1, 1, 1}, BodyType::Static);
    ShapeSettings right = gate.shapes[0];
    right.center = {4, 0, 0};
    gate.shapes.push_back(right);
    auto posts = world.CreateBody(gate);
    auto crate = world.CreateBody(Box({4, 1.2f, 0}, {1, 1, 1}, BodyType::Static));
    world.Step(kDt);
    for (const Vector3 at : {Vector3{0, 0, 0}, Vector3{4, 0.5f, 0}}) {
        const std::vector<WorldOverlap> around = world.OverlapSphere(at, 0.8f);
        ASSERT_FALSE(around.empty());
        EXPECT_EQ(around[0].body, posts.get());
        EXPECT_EQ(around[0].shape, at.x > 2 ? 1 : 0) << "the post the sphere touched";
        EXPECT_EQ(around.size(), at.x > 2 ? 2u : 1u) << "and the crate above the right post";
    }
}

TEST(PhysicsWorldTest, ASphereCastIgnoresWhatItStartsInside) {
    // A ball probing the ground from its own centre: its own sphere and a ball touching it
    // are not hits; the floor below and a ball further along the cast are.
    PhysicsWorld world;
    world.gravity(Vector3::zero());
    auto floor = world.CreateBody(Box({0, -0.5f, 0}, {10, 1, 10}, BodyType::Static));
    auto self = world.CreateBody(Ball({0, 1, 0}, 0.35f));
    auto touching = world.CreateBody(Ball({0.5f, 1, 0}, 0.3f));
    WorldHit hit;
    ASSERT_TRUE(world.SphereCast({0, 1, 0}, 0.34f, {0, -1, 0}, 5, hit));
    EXPECT_EQ(hit.body, floor.get());
    EXPECT_NEAR(hit.distance, 1 - 0.34f, 0.02f);
    auto ahead = world.CreateBody(Ball({3, 1, 0}, 0.3f));
    ASSERT_TRUE(world.SphereCast({0, 1, 0}, 0.34f, {1, 0, 0}, 5, hit));
    EXPECT_EQ(hit.body, ahead.get());
    EXPECT_NEAR(hit.distance, 3 - 0.3f - 0.34f, 0.02f);
}

TEST(PhysicsWorldTest, MaterialsCombineFrictionAndBounce) {
    EXPECT_FLOAT_EQ(PhysicMaterialData::Combine(0.2f, PhysicMaterialCombine::Average, 0.6f,
                                                PhysicMaterialCombine::Average),
                    0.4f);
    EXPECT_FLOAT_EQ(PhysicMaterialData::Combine(0.2f, PhysicMaterialCombine::Maximum, 0.6f,
                                                PhysicMaterialCombine::Minimum),
                    0.6f);
    EXPECT_FLOAT_EQ(PhysicMaterialData::Combine(0.2f, PhysicMaterialCombine::Minimum, 0.6f,
                                                PhysicMaterialCombine::Average),
                    0.2f);
    EXPECT_FLOAT_EQ(PhysicMaterialData::Combine(0.5f, PhysicMaterialCombine::Multiply, 0.6f,
                                                PhysicMaterialCombine::Minimum),
                    0.3f);
    // A fully bouncy ball on a fully bouncy floor (Maximum wins) comes back up.
    PhysicsWorld world;
    BodySettings f = Box({0, -0.5f, 0}, {10, 1, 10}, BodyType::Static);
    f.shapes[0].material.bounciness = 1.0f;
    f.shapes[0].material.bounceCombine = PhysicMaterialCombine::Maximum;
    auto floor = world.CreateBody(f);
    auto ball = world.CreateBody(Ball({0, 2, 0}));
    float lowest = 10, upSpeed = 0;
    for (int i = 0; i < 60; ++i) {
        world.Step(kDt);
        lowest = std::min(lowest, ball->position().y);
        upSpeed = std::max(upSpeed, ball->velocity().y);
    }
    EXPECT_GT(upSpeed, 4.0f) << "it lands at about 5.4 units/s";
}
