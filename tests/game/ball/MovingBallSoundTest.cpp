// The ball's sounds and effects: which impacts are heard, the rolling loop that follows the
// speed over the ground, sparks at hard landings and the trail that hugs the ground.
#include <gtest/gtest.h>

#include "BallRig.h"
#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/render/ParticleSystem.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Scene.h"
#include "game/presentation/SoundManager.h"

using cirrus::test::BallRig;
using cirrus::test::FloorLevel;
using com::quivo::game::MovingBall;
using com::quivo::game::SoundManager;
using engine::Vector3;

TEST(MovingBallSound, OnlyImpactsHarderThanThreeAreHeard) {
    using Sound = MovingBall::ImpactSound;
    struct Case {
        const char* what;
        float impulse;
        bool platform, fence;
        float factor;
        Sound sound;
        float volumeScale;
        bool feedback;
    };
    const Case cases[] = {
        {"3 against a fence: silent", 3.0f, true, true, 1.0f, Sound::None, 0.0f, false},
        {"3.5 against a fence: metal", 3.5f, true, true, 0.8f, Sound::Metal, 0.05f * 0.8f, true},
        {"3.5 against a deck: a knock", 3.5f, true, false, 1.0f, Sound::Box, 0.05f, true},
        {"far away on track: faint, no spark", 9.0f, true, false, 0.005f, Sound::Box, 0.05f * 0.005f, false},
        {"a prop: a knock", 4.0f, false, false, 0.5f, Sound::Box, 0.025f, true},
        {"a prop far away: nothing", 4.0f, false, false, 0.005f, Sound::None, 0.05f * 0.005f, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const auto f = MovingBall::ImpactFor(c.impulse, c.platform, c.fence, c.factor);
        EXPECT_EQ(f.sound, c.sound);
        if (c.sound != Sound::None) {
            EXPECT_NEAR(f.volumeScale, c.volumeScale, 1e-6f);
        }
        EXPECT_EQ(f.vibrateAndSpark, c.feedback);
    }
}

namespace {

// A sound manager with a rolling source, made before the ball's first step finds it.
engine::AudioSource* AddRollingSound(BallRig& rig) {
    engine::GameObject* go = rig.world.scene().CreateGameObject("SoundManager");
    auto* rolling = go->AddComponent<engine::AudioSource>();
    go->AddComponent<SoundManager>()->rollfxSource = rolling;
    return rolling;
}

}  // namespace

// Louder and higher with speed on the ground; silent at rest and in the air.
TEST(MovingBallSound, TheRollingLoopFollowsTheSpeedOverTheGround) {
    BallRig rig(FloorLevel());
    engine::AudioSource* rolling = AddRollingSound(rig);
    MovingBall* b = rig.ball;
    rig.Steps(20);
    EXPECT_NEAR(rolling->volume(), 0.0f, 1e-3f) << "at rest";

    b->maxSpeed = b->maxAirSpeed = 14.0f;  // no pull back towards a limit
    b->body->velocity({5, 0, 0});
    rig.Steps(3);
    const float ratio = b->body->velocity().magnitude() / b->maxSpeed;
    EXPECT_NEAR(rolling->volume(), b->rollingSoundVolumeCurve.Evaluate(ratio), 0.02f);
    EXPECT_NEAR(rolling->pitch(), b->rollingSoundPitchCurve.Evaluate(ratio), 0.02f);
    EXPECT_GT(rolling->volume(), 0.2f);

    b->body->position(b->body->position() + Vector3{0, 5, 0});
    rig.Steps(3);
    EXPECT_EQ(rolling->volume(), 0.0f) << "in the air";
}

// The loop is the deck's sound on a deck and the metal one on a platform that is a fence,
// and it keeps going over a hop that stays within the probe's reach of the ground.
TEST(MovingBallSound, TheRollingLoopSoundsLikeTheGroundUnderTheBall) {
    struct Case {
        const char* what;
        const char* shapes;
        const char* transforms;
        bool metal;
    };
    const Case cases[] = {
        {"deck", R"("asset:shapes/TopPlain")", "{}", false},
        {"fence", R"("asset:shapes/Fence", "asset:shapes/TopPlain")", "{}, {}", true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        BallRig rig(std::string(R"({"name": "Level", "children": [{"name": "Piece", "position": [-4, 0, 0],
            "components": [{"type": "MeshFilter"}, {"type": "MeshCollider"},
                {"type": "CurvePlatform", "curveData": {"length": 40, "angle": 0, "directionAngle": 0, "tilt": 0},
                 "platformShapes": [)") +
                    c.shapes + R"(], "platformShapeTransforms": [)" + c.transforms + "]}]}]}");
        engine::AudioSource* rolling = AddRollingSound(rig);
        auto* sounds = rig.world.scene().FindObjectOfType<SoundManager>();
        sounds->rollingBall_01.clip = engine::AudioClip::FromSamples("deck", {0, 0}, 1, 22050);
        sounds->rollingBall_02.clip = engine::AudioClip::FromSamples("metal", {0, 0}, 1, 22050);
        MovingBall* b = rig.ball;
        rig.Steps(30);
        b->maxSpeed = b->maxAirSpeed = 14.0f;
        b->body->velocity({5, 0, 0});
        rig.Steps(5);
        ASSERT_GT(rolling->volume(), 0.2f)
            << "rolling on the piece " << b->transform()->position().x << "," << b->transform()->position().y
            << "," << b->transform()->position().z;
        EXPECT_EQ(rolling->clip(), (c.metal ? sounds->rollingBall_02 : sounds->rollingBall_01).clip);
        // A small hop: half a unit up, still rolling as far as the ear goes.
        b->body->position(b->body->position() + Vector3{0, 0.5f, 0});
        rig.Steps(1);
        EXPECT_GT(rolling->volume(), 0.2f) << "just above the ground";
        EXPECT_EQ(rolling->clip(), (c.metal ? sounds->rollingBall_02 : sounds->rollingBall_01).clip);
    }
}

// Rolling, the trail sits just above the ground under the ball; in the air it keeps
// emitting only when the trail skin says so.
TEST(MovingBallSound, TheTrailHugsTheGroundAndStopsInTheAirUnlessItFlies) {
    BallRig rig(FloorLevel());
    MovingBall* b = rig.ball;
    rig.Steps(10);
    auto* fx = b->trail->GetComponent<engine::ParticleSystem>();
    ASSERT_NE(fx, nullptr);
    b->body->velocity({4, 0, 0});
    rig.Steps(2);
    EXPECT_TRUE(b->useTrailFx);
    EXPECT_NEAR(b->trail->transform()->position().y, 0.05f, 0.01f);
    EXPECT_NEAR(b->trail->transform()->position().x, b->transform()->position().x, 0.2f);
    EXPECT_FLOAT_EQ(fx->rateOverDistanceMultiplier, 8.0f);

    struct Case {
        bool useAir;
        float multiplier;
    };
    for (const Case c : {Case{false, 0.0f}, Case{true, 8.0f}}) {
        SCOPED_TRACE(c.useAir);
        b->useTrailAir = c.useAir;
        b->body->position(b->body->position() + Vector3{0, 4, 0});
        rig.Steps(2);
        EXPECT_EQ(b->useTrailFx, c.useAir);
        EXPECT_FLOAT_EQ(fx->rateOverDistanceMultiplier, c.multiplier);
        rig.Steps(60);  // lands again
    }
}

// A hard landing on a deck throws a spark under the level at the contact.
TEST(MovingBallSound, AHardLandingThrowsASpark) {
    BallRig rig(FloorLevel(
        R"(, {"id": "spark", "name": "SparkTemplate", "components": [{"type": "ParticleSystem"}]})"));
    MovingBall* b = rig.ball;
    engine::GameObject* templ = nullptr;
    for (engine::Transform* child : rig.world.level()->transform()->children())
        if (child->gameObject()->name() == "SparkTemplate") templ = child->gameObject();
    ASSERT_NE(templ, nullptr);
    b->sparkPrefab = templ;
    rig.Steps(10);
    const size_t before = rig.world.level()->transform()->childCount();
    b->body->velocity({0, -12, 0});
    rig.Steps(3);
    EXPECT_FALSE(templ->activeSelf()) << "the template itself is never shown";
    ASSERT_GT(rig.world.level()->transform()->childCount(), before) << "a spark under the level";
    engine::GameObject* spark =
        rig.world.level()->transform()->GetChild(static_cast<int>(before))->gameObject();
    EXPECT_TRUE(spark->activeSelf());
    EXPECT_NEAR(spark->transform()->position().y, 0.0f, 0.05f) << "at the contact on the floor";
    EXPECT_GT(Vector3::Dot(spark->transform()->forward(), Vector3::up()), 0.9f) << "facing along the impulse";
}
