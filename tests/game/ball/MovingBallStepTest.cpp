// The ball's physics step in real scenes: carrying platforms, restart at checkpoints and
// the checkpoint feedback, and the prefab's layout.
#include <gtest/gtest.h>

#include <vector>

#include "BallRig.h"
#include "engine/core/Quaternion.h"
#include "engine/platform/Haptics.h"
#include "engine/render/ParticleSystem.h"
#include "game/ball/BallGameLink.h"
#include "game/presentation/QualityManager.h"
#include "game/presentation/VibrationManager.h"

using cirrus::test::BallRig;
using cirrus::test::FloorLevel;
using com::quivo::game::MovingBall;
using engine::Quaternion;
using engine::Vector3;

namespace {

constexpr float kDt = cirrus::SandboxWorld::kFixedStep;

std::string DeckLevel(bool kinematic, float mass) {
    return std::string(R"({"name": "Level", "children": [
        {"name": "Deck", "position": [0, -0.25, 0],
         "components": [{"type": "BoxCollider", "size": [8, 0.5, 8]},
                        {"type": "Rigidbody", "useGravity": false, "constraints": 112, "isKinematic": )") +
           (kinematic ? "true" : "false") + R"(, "mass": )" + std::to_string(mass) + "}]}]}";
}

}  // namespace

// A platform moving at a constant V under the ball: nothing in the first step on it, half
// of V once in the second, then only half of each change of its velocity (none here). A
// loose body lighter than the ball is never followed.
TEST(MovingBallStep, CarryingBodyGivesHalfItsVelocityInTheSecondStepOnIt) {
    struct Case {
        const char* what;
        bool kinematic;
        float mass;
        float secondStepGain;  // in units of V
    };
    const Case cases[] = {
        {"kinematic platform", true, 1.0f, 0.5f},
        {"heavier loose body", false, 5.0f, 0.5f},
        {"lighter loose body", false, 0.5f, 0.0f},
    };
    const Vector3 v{2.0f, 0, 0};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        BallRig rig(DeckLevel(c.kinematic, c.mass));
        engine::GameObject* deck = rig.world.level()->transform()->GetChild(0)->gameObject();
        auto* deckBody = deck->GetComponent<engine::Rigidbody>();
        ASSERT_NE(deckBody, nullptr);

        std::vector<float> gains;  // what the motion model added along x, per step on the deck
        bool onDeck = false;
        Vector3 before;
        rig.beforeInput = [&](MovingBall& b) {
            if (onDeck) gains.push_back(b.velocity.x - before.x);
            onDeck = b.connectedBody.get() == deckBody;
            if (c.kinematic) {
                deckBody->MovePosition(deck->transform()->position() + v * kDt);
            } else {
                deckBody->velocity(v);
                deckBody->angularVelocity(Vector3::zero());
            }
        };
        rig.afterInput = [&](MovingBall& b) { before = b.body->velocity(); };
        rig.Steps(8);

        ASSERT_GE(gains.size(), 4u);
        EXPECT_NEAR(gains[0], 0.0f, 1e-4f) << "first step on the body";
        EXPECT_NEAR(gains[1], c.secondStepGain * v.x, 0.02f) << "second step";
        EXPECT_NEAR(gains[2], 0.0f, 0.02f) << "constant velocity adds nothing more";
        EXPECT_NEAR(gains[3], 0.0f, 0.02f);
    }
}

TEST(MovingBallStep, RestartPutsTheBallOneRadiusAboveItsCheckpoint) {
    struct Case {
        const char* what;
        const char* extra;  // level children after the floor
        Vector3 expected;
    };
    // Radius 0.35 (a level starts with the smallest ball); the rotated checkpoint tips the
    // ball's rest point with it.
    const Case cases[] = {
        {"no checkpoint: the origin", "", {0, 0.35f, 0}},
        {"checkpoint on the floor", R"(, {"name": "CheckPoint_0", "position": [3, 0, 7]})", {3, 0.35f, 7}},
        {"tilted checkpoint",
         R"(, {"name": "CheckPoint_0", "position": [0, 2, 0], "rotation": [0, 0, 90]})",
         {-0.35f, 2, 0}},
        {"the start zone wins over a named object",
         R"(, {"name": "CheckPoint_A", "position": [9, 0, 9]},
            {"name": "Zone_1", "position": [6, 0, 6], "components": [{"type": "BoxCollider", "isTrigger": true},
              {"type": "DetectionZone", "checkPoint": true}]},
            {"name": "Zone_0", "position": [4, 0, -3], "components": [{"type": "BoxCollider", "isTrigger": true},
              {"type": "DetectionZone", "checkPoint": true, "checkPointFirst": true}]})",
         {4, 0.35f, -3}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        BallRig rig(FloorLevel(c.extra));
        rig.Steps(40);
        rig.body()->velocity({3, 1, 2});
        rig.ball->Restart(false);
        Vector3 p = rig.position();
        EXPECT_NEAR(p.x, c.expected.x, 1e-5f);
        EXPECT_NEAR(p.y, c.expected.y, 1e-5f);
        EXPECT_NEAR(p.z, c.expected.z, 1e-5f);
        EXPECT_EQ(rig.body()->velocity(), Vector3::zero());
        EXPECT_EQ(rig.ball->velocity, Vector3::zero());
        EXPECT_EQ(rig.ball->contactNormal, Vector3::up());
        EXPECT_EQ(rig.ball->groundContactCount, 0);
        // The body turns back to the identity while the visible ball keeps its new pose.
        EXPECT_EQ(rig.ball->transform()->rotation(), Quaternion::identity());
    }
}

namespace {

// Records what the ball asks of the game around it.
class RecordingLink : public com::quivo::game::BallGameLink {
public:
    engine::GameObject* levelObject = nullptr;
    com::quivo::game::LevelType type = com::quivo::game::LevelType::NORMAL;
    int reached = 0;
    engine::GameObject* level() override { return levelObject; }
    com::quivo::game::LevelType levelType() override { return type; }
    engine::GameObject* FirstCheckPoint() override { return nullptr; }
    void PortalCheckPointReset(engine::GameObject*) override {}
    void RestartAnimations(bool) override {}
    bool IsAnimatedObstacle(engine::GameObject*) override { return false; }
    void ShowInfoMenuUI(int id) override { reached += id == 2 ? 1 : 100; }
};

}  // namespace

TEST(MovingBallStep, ReachingACheckpointGivesFeedbackOnceExceptOnQuietLevels) {
    struct Case {
        const char* what;
        bool hasLevel;
        int levelType;
        bool playSound;
        int feedback;
    };
    const Case cases[] = {
        {"normal level", true, 0, true, 1},
        {"challenge level", true, 3, true, 1},
        {"race level is quiet", true, 4, true, 0},
        {"super bonus is quiet", true, 2, true, 0},
        {"portal is quiet", true, 5, true, 0},
        {"no level object", false, 4, true, 1},
        {"level creation plays nothing", true, 0, false, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        BallRig rig(FloorLevel(R"(, {"name": "CheckPoint_3", "position": [0, 0, 5]})"));
        RecordingLink link;
        link.levelObject = c.hasLevel ? rig.world.level() : nullptr;
        link.type = static_cast<com::quivo::game::LevelType>(c.levelType);
        rig.ball->gameLink = &link;
        rig.world.scene().CreateGameObject("Vibration")->AddComponent<com::quivo::game::VibrationManager>();
        rig.Steps(1);
        const int taps = engine::Haptics::TapCount();
        engine::GameObject* cp = rig.world.level()->transform()->GetChild(1)->gameObject();
        rig.ball->CheckPoint(cp, c.playSound);
        rig.Steps(10);                          // past the vibration's cool-down
        rig.ball->CheckPoint(cp, c.playSound);  // the same checkpoint again: nothing
        EXPECT_EQ(rig.ball->checkPoint.get(), cp);
        EXPECT_EQ(link.reached, c.feedback) << "checkpoint notice";
        EXPECT_EQ(engine::Haptics::TapCount() - taps, c.feedback) << "vibration";
        rig.ball->gameLink = nullptr;
    }
}

TEST(MovingBallStep, AccelerationIsRescaledFromTheAuthoredValue) {
    BallRig rig(FloorLevel());
    rig.Steps(1);  // Started: the multiplier for 1/60 s steps is 1
    EXPECT_FLOAT_EQ(rig.ball->maxAccelerationOrj, 10.0f);
    EXPECT_FLOAT_EQ(rig.ball->maxAcceleration, 10.0f);
    rig.ball->MaxAccelerationUpdate(2.0f);
    EXPECT_FLOAT_EQ(rig.ball->maxAcceleration, 20.0f);
    rig.ball->MaxAccelerationUpdate(0.5f);
    EXPECT_FLOAT_EQ(rig.ball->maxAcceleration, 5.0f) << "always from the authored value";
    EXPECT_FLOAT_EQ(rig.ball->maxAccelerationOrj, 10.0f);

    // The quality settings announce new factors to the enabled ball only.
    com::quivo::game::QualityManager::maxAccelerationUpdate.Raise(1.5f);
    EXPECT_FLOAT_EQ(rig.ball->maxAcceleration, 15.0f);
    rig.ball->enabled(false);
    com::quivo::game::QualityManager::maxAccelerationUpdate.Raise(3.0f);
    EXPECT_FLOAT_EQ(rig.ball->maxAcceleration, 15.0f);
}

TEST(BallPrefab, HasTheLayoutTheControllerExpects) {
    BallRig rig(FloorLevel());
    MovingBall* b = rig.ball;
    engine::Transform* root = b->transform();
    ASSERT_GE(root->childCount(), 2);
    ASSERT_TRUE(b->trail);
    ASSERT_TRUE(b->ball);
    EXPECT_EQ(b->trail->transform()->parent(), root->GetChild(0)) << "child 0 holds the trail";
    EXPECT_EQ(b->ball->transform()->parent(), root->GetChild(1)) << "child 1 holds the skin";
    ASSERT_TRUE(b->body);
    EXPECT_FALSE(b->body->useGravity()) << "the game's own gravity moves the ball";
    EXPECT_NEAR(b->minGroundDotProduct, std::cos(25.0f * engine::Mathf::Deg2Rad), 1e-6f);
    rig.Steps(1);  // the first frame restarts the ball at its checkpoint, trail included
    auto* fx = b->trail->GetComponent<engine::ParticleSystem>();
    ASSERT_NE(fx, nullptr) << "the trail placeholder is a particle trail";
    EXPECT_TRUE(fx->isPlaying());
}

// A fence's rounded top, touched off its crest, counts as ground and steers the ball along
// its slope, but the visible ball stays aligned to the up axis; on a tilted deck both follow
// the surface.
TEST(MovingBallStep, FenceContactIsGroundButKeepsTheBallAlignedUp) {
    struct Case {
        const char* what;
        const char* level;
        bool fence;
    };
    const Case cases[] = {
        {"fence crest, 0.1 off its top line",
         R"({"name": "L", "children": [{"name": "CheckPoint_0", "position": [5, 0.44, -0.1]},
            {"name": "Fence", "components": [{"type": "MeshFilter"}, {"type": "MeshCollider"},
              {"type": "CurvePlatform", "curveData": {"length": 10, "angle": 0, "directionAngle": 0, "tilt": 0},
               "platformShapes": ["asset:shapes/Fence"], "platformShapeTransforms": [{}]}]}]})",
         true},
        {"deck tilted by 12 degrees",
         R"({"name": "L", "children": [{"name": "CheckPoint_0", "position": [5, 0, 0], "rotation": [12, 0, 0]},
            {"name": "Deck", "rotation": [12, 0, 0], "components": [{"type": "MeshFilter"}, {"type": "MeshCollider"},
              {"type": "CurvePlatform", "curveData": {"length": 10, "angle": 0, "directionAngle": 0, "tilt": 0},
               "platformShapes": ["asset:shapes/TopPlain"], "platformShapeTransforms": [{}]}]}]})",
         false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        BallRig rig(c.level);
        rig.Steps(2);  // the first step finds the up axis, its simulation the contact
        MovingBall* b = rig.ball;
        ASSERT_TRUE(b->OnGround());
        const Vector3 n = b->contactNormal.normalized();
        EXPECT_GT(Vector3::Angle(n, b->upAxis), 3.0f) << "the contact leans: it steers along the slope";
        if (c.fence) {
            EXPECT_EQ(b->contactNormalAlign, b->upAxis);
        } else {
            EXPECT_EQ(b->contactNormalAlign, b->contactNormal);
        }
    }
}
