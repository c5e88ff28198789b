// The CPU particle system in a headless scene: emission by time and by distance with their
// multipliers, lifetimes, caps, bursts, colour over life and repeatable randomness.
#include <gtest/gtest.h>

#include "engine/render/Camera.h"
#include "engine/render/DrawItem.h"
#include "engine/render/ParticleSystem.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Transform.h"
#include "support/SceneTestContext.h"

using namespace engine;

namespace {

// Equal minimum and maximum give every particle the same lifetime. The default of 10 s outlasts
// the simulations that rely on it, so there the particle count equals the number emitted.
ParticleSystem* MakeSystem(cirrus::test::SceneTestContext& ctx, float rate, float lifetime = 10.0f) {
    auto* ps = ctx.Create("Particles")->AddComponent<ParticleSystem>();
    ps->rateOverTime = rate;
    ps->startLifetimeMin = ps->startLifetimeMax = lifetime;
    ps->sharedMaterial(std::make_shared<Material>("Unlit"));
    return ps;
}

}  // namespace

TEST(ParticleSystem, EmitsOverTimeScaledByTheMultiplier) {
    struct Case {
        float rate, multiplier, seconds;
        int expected;
    } cases[] = {{10, 1, 1, 10}, {10, 2, 1, 20}, {30, 0.5f, 2, 30}, {10, 0, 1, 0}};
    for (const Case& c : cases) {
        // Each case gets a fresh scene, so no particles or time carry over. The third one expects
        // 30 × 0.5 × 2 s = 30.
        cirrus::test::SceneTestContext ctx;
        ParticleSystem* ps = MakeSystem(ctx, c.rate);
        ps->rateOverTimeMultiplier = c.multiplier;
        ctx.Simulate(c.seconds);
        // Frame boundaries may leave one particle owed.
        EXPECT_NEAR(ps->particleCount(), c.expected, 1) << c.rate << " x " << c.multiplier;
    }
}

TEST(ParticleSystem, EmitsOverDistanceAlongThePathTravelled) {
    cirrus::test::SceneTestContext ctx;
    ParticleSystem* ps = MakeSystem(ctx, 0.0f);
    ps->rateOverDistance = 4.0f;
    // Together this makes 4 × 1.5 = 6 particles per unit travelled.
    ps->rateOverDistanceMultiplier = 1.5f;
    // Without speed the particles stay where they were born, so their positions show the emission
    // points.
    ps->startSpeedMin = ps->startSpeedMax = 0.0f;
    // This frame settles the place from which the travelled distance is measured. The jump below
    // is then exactly 5 units, and 5 × 6 = 30.
    ctx.StepFrame();
    EXPECT_EQ(ps->particleCount(), 0) << "standing still emits nothing";
    // One frame's jump of 5 units: 30 particles spread over the way, not piled at the end.
    ps->transform()->position({0, 0, 5});
    ctx.StepFrame();
    ASSERT_EQ(ps->particleCount(), 30);
    float minZ = 99, maxZ = -99;
    for (const Particle& p : ps->particles()) {
        minZ = std::min(minZ, p.position.z);
        maxZ = std::max(maxZ, p.position.z);
    }
    // Thirty particles over 5 units lie about 0.17 apart, so the first is close to the start and
    // the last is at the new position.
    EXPECT_LT(minZ, 0.5f);
    EXPECT_NEAR(maxZ, 5.0f, 1e-4f);
}

TEST(ParticleSystem, ParticlesDieAtTheEndOfTheirLivesAndOneShotSystemsFinish) {
    cirrus::test::SceneTestContext ctx;
    ParticleSystem* ps = MakeSystem(ctx, 20.0f, 0.5f);
    ps->looping = false;
    ps->duration = 1.0f;
    // By 0.9 s about 18 were emitted, and those born before 0.4 s are dead again, which leaves 20
    // × 0.5 = 10.
    ctx.Simulate(0.9);
    EXPECT_TRUE(ps->isEmitting());
    EXPECT_NEAR(ps->particleCount(), 10, 1) << "only the last half second is alive";
    ctx.Simulate(0.3);
    EXPECT_FALSE(ps->isEmitting()) << "the cycle is over";
    // This reaches 1.8 s. The last particles were born by 1.0 s and are gone by 1.5 s, so the
    // system is neither alive nor playing, whereas at 1.2 s it had only stopped emitting.
    ctx.Simulate(0.6);
    EXPECT_EQ(ps->particleCount(), 0);
    EXPECT_FALSE(ps->isAlive());
    EXPECT_FALSE(ps->isPlaying());
}

TEST(ParticleSystem, BurstsRespectTheCapAndStopClears) {
    cirrus::test::SceneTestContext ctx;
    ParticleSystem* ps = MakeSystem(ctx, 0.0f);
    ps->maxParticles = 25;
    ps->Emit(40);
    EXPECT_EQ(ps->particleCount(), 25);
    // Without an argument only emission ends, and the particles live on. Passing true removes them
    // at once, with no frame in between.
    ps->Stop();
    ctx.StepFrame();
    EXPECT_EQ(ps->particleCount(), 25) << "stopping lets live particles finish";
    ps->Stop(true);
    EXPECT_EQ(ps->particleCount(), 0);
}

TEST(ParticleSystem, SameSeedSameParticlesAndColourFadesOverLife) {
    cirrus::test::SceneTestContext ctx;
    // The rate is zero, so the 8 particles come from Emit alone and simulating adds none. The seed
    // and shape are set before Emit because the random draws happen for that burst.
    auto burst = [&](int seed) {
        ParticleSystem* ps = MakeSystem(ctx, 0.0f, 2.0f);
        ps->randomSeed = seed;
        ps->shape = ParticleShape::Sphere;
        ps->startSpeedMin = 1.0f;
        ps->startSpeedMax = 4.0f;
        ps->colorOverLifetimeEnd = Color(1, 1, 1, 0);
        ps->Emit(8);
        return ps;
    };
    ParticleSystem* a = burst(7);
    ParticleSystem* b = burst(7);
    ParticleSystem* c = burst(8);
    ctx.Simulate(1.0);
    ASSERT_EQ(a->particleCount(), 8);
    // Exact equality is meant: the same seed gives the same draws, and both systems are stepped
    // through the same frames.
    for (int i = 0; i < 8; ++i) EXPECT_EQ(a->particles()[i].position, b->particles()[i].position);
    EXPECT_NE(a->particles()[0].position, c->particles()[0].position);

    // Half-way through a 2 s life the tint is half-way to transparent.
    auto* cam = ctx.Create("Camera")->AddComponent<Camera>();
    cam->transform()->position({0, 0, -10});
    std::vector<DrawItem> items;
    a->Collect(*cam, items);
    ASSERT_EQ(items.size(), 1u);
    // The whole system arrives as one item, with two triangles or six indices per particle, 48 in
    // all.
    EXPECT_EQ(items[0].draw.indexCount, 8 * 6);
    EXPECT_NEAR(items[0].draw.vertices[0].color.a, 0.5f, 0.02f);
}
