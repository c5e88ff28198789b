#include <gtest/gtest.h>

#include <vector>

#include "engine/core/Quaternion.h"
#include "game/ball/BallRig.h"
#include "game/ghost/GhostFrame.h"

using namespace com::quivo::game;
using cirrus::test::BallRig;

// A ghost run taken of the real ball rolling off the end of a floor: each frame holds the
// ball's place, its visible ball's turn and whether the trail was on, in order. (With a trail
// that stays dark in the air, as the ghost recorder drives, the flag tells rolling from flying.)
TEST(MovingBallGhost, ARecordedRunFollowsTheBallOnAndOffTheTrack) {
    BallRig rig(R"({"name": "Level", "children": [
        {"name": "Floor", "position": [1, -0.5, 0], "components": [{"type": "BoxCollider", "size": [6, 1, 6]}]}]})");
    rig.Steps(10);
    ASSERT_TRUE(rig.ball->OnGround());
    rig.ball->useTrailAir = false;
    rig.body()->velocity({5, 0, 0});

    std::vector<GhostFrame> run, expected;
    int step = 0;
    rig.afterStep = [&](MovingBall& b) {
        if (step++ % 3) return;
        b.GhostRecordUpdate(run);
        expected.push_back(
            {b.transform()->position(), b.ball->transform()->rotation().eulerAngles(), b.useTrailFx});
    };
    rig.Steps(90);

    ASSERT_EQ(run.size(), 30u);
    int onTrack = 0, inAir = 0;
    for (std::size_t i = 0; i < run.size(); ++i) {
        EXPECT_EQ(run[i].position, expected[i].position) << i;
        EXPECT_LT(engine::Quaternion::Angle(engine::Quaternion::Euler(run[i].rotation),
                                            engine::Quaternion::Euler(expected[i].rotation)),
                  0.01f)
            << i;
        EXPECT_EQ(run[i].trailFx, expected[i].trailFx) << i;
        (run[i].trailFx ? onTrack : inAir) += 1;
    }
    EXPECT_GT(run.back().position.x, 4.0f) << "the ball left the floor";
    EXPECT_LT(run.back().position.y, -0.5f);
    EXPECT_GT(onTrack, 0) << "the trail is on while it rolls";
    EXPECT_GT(inAir, 0) << "and off once it falls";
}
