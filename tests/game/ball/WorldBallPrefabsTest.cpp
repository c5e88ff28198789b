// The shipped gates and ride entries on a real straight with the real ball: rolled into,
// each does what it shows.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "BallRig.h"
#include "engine/prefs/PlayerPrefs.h"
#include "game/autoplay/Autoplayer.h"
#include "game/ball/CoinController.h"
#include "game/economy/CoinManager.h"

using cirrus::test::BallRig;
using com::quivo::game::MovingBall;
using engine::Vector3;

namespace {

// A kerbed straight of 16 units along +z, the ball resting 1 unit in, and `prefab` at z.
std::string Straight(const std::string& prefab, float z) {
    return R"({"name": "L", "children": [
        {"name": "CheckPoint_0", "position": [0, 0, 1]},
        {"name": "Deck", "rotation": [0, -90, 0], "components": [{"type": "MeshFilter"}, {"type": "MeshCollider"},
          {"type": "CurvePlatform", "curveData": {"length": 16, "angle": 0, "directionAngle": 0, "tilt": 0},
           "platformShapes": ["asset:shapes/TopBordered", "asset:shapes/BorderLeft", "asset:shapes/BorderRight"],
           "platformShapeTransforms": [{}, {}, {}]}]},
        {"prefab": "prefabs/world/)" +
           prefab + R"(", "name": "Object", "position": [0, 0, )" + std::to_string(z) + "]}]}";
}

}  // namespace

TEST(WorldBallPrefabs, RidesCarryTheBallOverTheTrackAndSetItDownFurtherOn) {
    struct Case {
        const char* prefab;
        float climbs;  // the ride's highest point above the deck, at least
    };
    for (const Case c : {Case{"RideLoop", 2.0f}, Case{"RideTube", 0.4f}}) {
        SCOPED_TRACE(c.prefab);
        BallRig rig(Straight(c.prefab, 4.0f));
        rig.Steps(10);
        int rides = 0;
        bool was = false;
        float top = 0.0f;
        rig.afterInput = [&](MovingBall& b) {
            if (!b.splineAnimation) b.body->velocity({0, b.body->velocity().y, 5.0f});  // a steady push
        };
        rig.afterStep = [&](MovingBall& b) {
            rides += b.splineAnimation && !was ? 1 : 0;
            was = b.splineAnimation;
            top = std::max(top, b.body->position().y - b.ballRadius);
        };
        rig.Steps(150);
        EXPECT_EQ(rides, 1) << "one ride per pass";
        EXPECT_GT(top, c.climbs);
        const Vector3 p = rig.position();
        EXPECT_GT(p.z, 4.0f + 4.4f) << "set down past the ride";
        EXPECT_LT(p.z, 16.0f);
        EXPECT_NEAR(p.x, 0.0f, 0.3f) << "on the centre line";
        EXPECT_TRUE(rig.ball->OnGround());
    }
}

TEST(WorldBallPrefabs, GatesGrowAndShrinkTheBall) {
    struct Case {
        const char* prefab;
        float from, to;
    };
    for (const Case c : {Case{"GrowGate", 0.35f, 0.85f}, Case{"ShrinkGate", 0.85f, 0.35f}}) {
        SCOPED_TRACE(c.prefab);
        BallRig rig(Straight(c.prefab, 3.0f));
        rig.Steps(2);
        rig.ball->SetBallScale(c.from);
        rig.afterInput = [&](MovingBall& b) { b.body->velocity({0, b.body->velocity().y, 4.0f}); };
        rig.Steps(120);
        EXPECT_NEAR(rig.ball->ballRadius, c.to, 1e-4f);
        EXPECT_TRUE(rig.ball->OnGround());
    }
}

// The bot's route is the track, not the ride's pieces; it rolls into the ride and on.
TEST(WorldBallPrefabs, TheBotRollsThroughARide) {
    BallRig rig(Straight("RideLoop", 4.0f));
    com::quivo::game::Autoplayer bot(rig.world.level());
    EXPECT_NEAR(bot.routeLength(), 16.0f, 0.01f) << "the straight alone";
    bool rode = false;
    rig.afterStep = [&](MovingBall& b) { rode = rode || b.splineAnimation; };
    for (int frame = 0; frame < 480 && rig.position().z < 13.0f; ++frame) {
        for (const auto& e : bot.Frame(*rig.ball)) engine::Input::Push(e);
        rig.Steps(1);
    }
    EXPECT_TRUE(rode);
    EXPECT_GT(rig.position().z, 13.0f) << "on past the ride";
}

// The ball prefab carries the "Player" tag the bouncing coins look for: rolled along their
// row it takes all four, once each, into the wallet, and they go.
TEST(WorldBallPrefabs, TheBallTakesTheBouncingCoinsIntoTheWallet) {
    engine::PlayerPrefs::DeleteAll();
    BallRig rig(Straight("BounceCoins", 6.0f));
    EXPECT_TRUE(rig.ball->CompareTag("Player"));
    auto* wallet = rig.world.scene().CreateGameObject("Coins")->AddComponent<com::quivo::game::CoinManager>();
    const int before = wallet->coins();
    rig.Steps(90);  // the coins pop in and bounce
    rig.afterInput = [&](MovingBall& b) { b.body->velocity({0, b.body->velocity().y, 4.0f}); };
    rig.Steps(150);
    EXPECT_EQ(wallet->coins(), before + 4);
    rig.afterInput = nullptr;
    rig.Steps(90);
    EXPECT_TRUE(rig.world.scene().FindObjectsOfType<com::quivo::game::CoinController>(true).empty())
        << "taken coins shrink away";
}
