// The ball's size: every level starts with the smallest ball, growth and shrink gates
// animate the radius over ballRadiusTime, and the collider, the skin and the trail follow.
#include <gtest/gtest.h>

#include "BallRig.h"
#include "engine/physics/SphereCollider.h"

using cirrus::test::BallRig;
using cirrus::test::FloorLevel;
using com::quivo::game::MovingBall;
using engine::Vector3;

namespace {

// The radius as the player sees and the physics feels it.
void ExpectRadius(MovingBall& b, float r) {
    EXPECT_NEAR(b.ballRadius, r, 1e-5f);
    EXPECT_NEAR(b.GetComponent<engine::SphereCollider>()->radius(), r, 1e-5f);
    EXPECT_NEAR(b.ball->transform()->localScale().x, 2.0f * r, 1e-5f) << "the skin's mesh has radius 0.5";
}

}  // namespace

TEST(MovingBallSize, ALevelStartsWithTheSmallestBall) {
    BallRig rig(FloorLevel());
    rig.Steps(30);
    ExpectRadius(*rig.ball, 0.35f);
    EXPECT_NEAR(rig.position().y, 0.35f, 0.01f) << "resting on the floor";
}

// A growth to the maximum takes ballRadiusTime; a second growth meanwhile is ignored, and a
// shrink takes over from the radius reached so far. The ball's velocity survives each resize.
TEST(MovingBallSize, GrowIgnoreASecondGrowthAndLetAShrinkTakeOver) {
    BallRig rig(FloorLevel());
    rig.Steps(10);
    MovingBall* b = rig.ball;
    b->body->velocity({2, 0, 0});
    b->SetBallScaleBig(-1.0f);
    EXPECT_FLOAT_EQ(b->ballRadiusTempFinal, b->ballRadiusMax);
    rig.Steps(30);  // half of ballRadiusTime
    const float half = b->ballRadius;
    EXPECT_NEAR(half, 0.35f + 0.5f * (0.85f - 0.35f), 0.01f);
    b->SetBallScaleBig(0.5f);  // ignored
    EXPECT_FLOAT_EQ(b->ballRadiusTempFinal, 0.85f);
    rig.Steps(31);
    ExpectRadius(*b, 0.85f);
    EXPECT_FALSE(b->ballScaleDesired) << "the change is over";

    b->SetBallScaleBig(-1.0f);
    rig.Steps(20);
    const float reached = b->ballRadius;
    const Vector3 before = b->body->velocity();
    b->SetBallScaleSmall(0.5f);  // a shrink takes over from here
    EXPECT_FLOAT_EQ(b->ballRadiusTempCurrent, reached);
    EXPECT_FLOAT_EQ(b->ballRadiusTempFinal, 0.5f);
    b->SetBallScale(b->ballRadius + 0.01f);
    EXPECT_EQ(b->body->velocity(), before) << "resizing leaves the velocity alone";
    EXPECT_NEAR(b->trail->transform()->localPosition().y, 0.05f - b->ballRadius, 1e-5f)
        << "the trail drops to just above the ground";
    rig.Steps(61);
    ExpectRadius(*b, 0.5f);
}

// Where each way of starting a change goes, from a given radius.
TEST(MovingBallSize, TargetsOfTheFourStarts) {
    struct Case {
        const char* what;
        float from;
        void (MovingBall::*start)(float);
        float argument;
        float target;
    };
    const Case cases[] = {
        {"shrink to 0.5 from 0.85", 0.85f, &MovingBall::SetBallScaleSmall, 0.5f, 0.5f},
        {"shrink to 0.5 from 0.4: the minimum", 0.4f, &MovingBall::SetBallScaleSmall, 0.5f, 0.35f},
        {"shrink below the minimum: the minimum", 0.6f, &MovingBall::SetBallScaleSmall, 0.2f, 0.35f},
        {"grow to 0.6", 0.35f, &MovingBall::SetBallScaleBig, 0.6f, 0.6f},
        {"grow to less than now: the maximum", 0.7f, &MovingBall::SetBallScaleBig, 0.5f, 0.85f},
        {"grow to 1.2: no upper clamp", 0.35f, &MovingBall::SetBallScaleBig, 1.2f, 1.2f},
        {"grow by 0.2", 0.35f, &MovingBall::SetBallScaleBigAdd, 0.2f, 0.55f},
        {"grow by 1: the maximum", 0.7f, &MovingBall::SetBallScaleBigAdd, 1.0f, 0.85f},
        {"shrink by 0.2: the minimum", 0.4f, &MovingBall::SetBallScaleSmallAdd, 0.2f, 0.35f},
        {"shrink by 0.1", 0.7f, &MovingBall::SetBallScaleSmallAdd, 0.1f, 0.6f},
    };
    BallRig rig(FloorLevel());
    rig.Steps(2);
    MovingBall* b = rig.ball;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        b->SetBallScaleFirst();
        b->SetBallScale(c.from);
        (b->*c.start)(c.argument);
        EXPECT_NEAR(b->ballRadiusTempFinal, c.target, 1e-5f);
        EXPECT_FLOAT_EQ(b->ballRadiusTempCurrent, c.from);
        rig.Steps(61);
        EXPECT_NEAR(b->ballRadius, c.target, 1e-5f);
    }
    b->SetBallScaleBig(-1.0f);
    rig.Steps(10);
    b->SetBallScaleFirst();
    EXPECT_FALSE(b->ballScaleDesired);
    rig.Steps(10);
    ExpectRadius(*b, 0.35f);
}
