/*
 * Drives a follow camera rig through its restart, its modes and its blends, and checks the pose,
 * field of view and stored values it ends up with. The CameraRig fixture supplies the rig, the
 * ball, the camera and the theme manager whose angle setting picks the pitch preset. Most tests
 * call Restart first, so that the rig starts from known values, then step it with Frame, which
 * takes the ball's velocity. A test that needs real travel moves the ball itself before each
 * frame.
 */
#include <gtest/gtest.h>

#include "CameraRigFixture.h"
#include "engine/time/Time.h"

using namespace engine;
using namespace com::quivo::game;
using cirrus::test::CameraRig;
using cirrus::test::SameRotation;

// The camera starts at the given rotation tilted by the start pitch, while its target is tilted
// further by the play pitch. Both tilts turn about X, so they add up: setting 0 ends at -5 + 20 =
// 15 degrees and setting 1 at -10 + 30 = 20.
TEST_F(CameraRig, RestartTurnsToTheAnglePresetOfTheSetting) {
    struct Case {
        int angle;
        float startPitch, playPitch;
    } cases[] = {{0, -5.0f, 20.0f}, {1, -10.0f, 30.0f}};
    const Quaternion start = Quaternion::Euler(0.0f, 40.0f, 0.0f);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.angle);
        themes->cameraAngle(c.angle);
        // Set away from 0.85 on each pass, so the check below shows that Restart writes the height
        // rather than leaving it alone.
        rig->heightOffset = 3.0f;
        rig->Restart(Vector3(1, 2, 3), start, false);
        const Quaternion first = start * Quaternion::Euler(c.startPitch, 0.0f, 0.0f);
        EXPECT_TRUE(SameRotation(rig->cameraTransform->rotation(), first));
        EXPECT_TRUE(SameRotation(rig->targetRotation, first * Quaternion::Euler(c.playPitch, 0.0f, 0.0f)));
        // This field keeps the rotation as passed in, without the start pitch.
        EXPECT_TRUE(SameRotation(rig->cameraRotationFirst, start));
        EXPECT_FLOAT_EQ(rig->rotation.x, c.playPitch);
        EXPECT_FLOAT_EQ(rig->heightOffset, 0.85f);
        EXPECT_EQ(rig->targetPosition, Vector3(1, 2, 3));
        EXPECT_FLOAT_EQ(camera->fieldOfView(), 30.0f);
    }
}

// Each value is pushed away from its play value before Restart, so a value that Restart skipped
// would show: a distance left at 4 would fail against 15.
TEST_F(CameraRig, RestartLeavesBreakAndSideViewAndRestoresThePlayValues) {
    rig->BreakCamera(true, ball);
    rig->splineAnimation = true;
    rig->fieldOfView = 55.0f;
    rig->distance = 4.0f;
    rig->velocityFinal = Vector3(3, 0, 0);
    rig->Restart(Vector3::zero(), Quaternion::identity(), false);
    EXPECT_FALSE(rig->isbreakCamera());
    EXPECT_FALSE(rig->splineAnimation);
    EXPECT_FLOAT_EQ(rig->fieldOfView, 30.0f);
    EXPECT_FLOAT_EQ(rig->distance, 15.0f);
    EXPECT_EQ(rig->velocityFinal, Vector3::zero());
}

TEST_F(CameraRig, ToggleBlendsOverAQuarterSecondAndEndsExactlyOnThePreset) {
    themes->cameraAngle(0);
    rig->Restart(Vector3::zero(), Quaternion::identity(), false);
    rig->CameraRotationChangeToggle();
    EXPECT_EQ(themes->cameraAngle(), 1);
    // The default of -1 tells a missing key apart from a stored setting of 0.
    EXPECT_EQ(PlayerPrefs::GetInt("CAMERA_ANGLE_1", -1), 1);

    std::vector<float> pitches;
    // The cap of 100 frames stops the loop if the blend never finishes; the upper bound on the
    // count then fails instead of the test hanging.
    while (!rig->cameraRotationChangeReady && pitches.size() < 100) {
        Frame(Vector3::zero());
        pitches.push_back(rig->rotation.x);
    }
    // 0.25 s at 60 frames per second, give or take the float sum of the frame times.
    EXPECT_GE(pitches.size(), 15u);
    EXPECT_LE(pitches.size(), 16u);
    // The last sample is left out because it has to be the preset itself. Those before it must lie
    // strictly between 20 and 30 and rise from frame to frame.
    for (std::size_t i = 0; i + 1 < pitches.size(); ++i) {
        EXPECT_GT(pitches[i], 20.0f);
        EXPECT_LT(pitches[i], 30.0f);
        if (i > 0) {
            EXPECT_GT(pitches[i], pitches[i - 1]);
        }
    }
    // Compared exactly, without a tolerance, because the blend has to finish on the preset and not
    // on a rounded value close to it.
    EXPECT_EQ(pitches.back(), 30.0f);
    EXPECT_EQ(rig->fisrtRotation.x, -10.0f);
    EXPECT_EQ(rig->fisrtRotationSelectionCharacter.x, -15.0f);
    EXPECT_EQ(rig->fisrtRotationSelectionCharacterSky.x, -5.0f);
    EXPECT_EQ(rig->fisrtRotationSelectionCharacterTrail.x, 15.0f);
    EXPECT_EQ(rig->cameraRotationTimer, 0.0f);

    // And back again, to setting 0.
    rig->CameraRotationChangeToggle();
    // Twenty frames at 60 per second are about 0.33 s, longer than the 0.25 s blend, so the pitch
    // has settled.
    for (int i = 0; i < 20; ++i) Frame(Vector3::zero());
    EXPECT_EQ(rig->rotation.x, 20.0f);
    EXPECT_EQ(rig->fisrtRotation.x, -5.0f);
}

TEST_F(CameraRig, FollowSitsBehindAndAboveTheBallAndTurnsWithItsTravel) {
    themes->cameraAngle(0);
    rig->Restart(Vector3::zero(), Quaternion::identity(), false);
    const Vector3 velocity(8.0f, 0.0f, 0.0f);  // along +X
    for (int i = 0; i < 600; ++i) {
        // The ball moves by the same velocity that Frame is given, so its position and its
        // reported travel agree. Over 600 frames it covers about 80 units, which gives the
        // smoothing time to settle.
        ball->position(ball->position() + velocity * Time::deltaTime());
        Frame(velocity);
    }
    const Vector3 eye = rig->cameraTransform->position();
    const Vector3 toBall = ball->position() - eye;
    // For travel along +X a trailing camera has the smaller x, so the vector from eye to ball
    // points along +X.
    EXPECT_GT(toBall.x, 10.0f);  // behind the ball along its travel
    EXPECT_LT(std::fabs(toBall.z), 0.5f);
    EXPECT_GT(eye.y, ball->position().y);  // and above it
    EXPECT_TRUE(SameRotation(
        rig->targetRotation,
        Quaternion::LookRotation(Vector3::right()) * Quaternion::Euler(20.0f, 0.0f, 0.0f), 2e-3f));
}

// A velocity of (0, 6, 0) has no horizontal part to take a heading from, so the rig has to go on
// using the direction it stored last, here (1, 0, 0) from the level run.
TEST_F(CameraRig, StraightUpTravelKeepsTheLastHeading) {
    rig->useRotationY = false;
    rig->Restart(Vector3::zero(), Quaternion::identity(), false);
    for (int i = 0; i < 120; ++i) Frame(Vector3(6.0f, 0.0f, 0.0f));
    ASSERT_EQ(rig->velDirLast, Vector3(1, 0, 0));
    const Quaternion beforeClimb = rig->targetRotation;
    const Quaternion heading = Quaternion::LookRotation(Vector3::right()) * Quaternion::Euler(rig->rotation);
    for (int i = 0; i < 240; ++i) Frame(Vector3(0.0f, 6.0f, 0.0f));
    EXPECT_EQ(rig->velDirLast, Vector3(1, 0, 0));
    // Still turning towards the last heading, not towards the world's forward.
    EXPECT_GE(Quaternion::Dot(rig->targetRotation, heading) * Quaternion::Dot(rig->targetRotation, heading),
              Quaternion::Dot(beforeClimb, heading) * Quaternion::Dot(beforeClimb, heading) - 1e-6f);
    EXPECT_TRUE(SameRotation(rig->targetRotation, heading, 1e-3f));
}

TEST_F(CameraRig, BreakModeRisesFortyUnitsAndFreezes) {
    rig->Restart(Vector3::zero(), Quaternion::identity(), false);
    Frame(Vector3::zero());
    auto* finalTarget = ctx.Create("Finish")->transform();
    finalTarget->position(Vector3(0, 0, 30));
    rig->BreakCamera(true, finalTarget);
    ASSERT_TRUE(rig->isbreakCamera());

    const float startY = rig->cameraTransform->position().y;
    Frame(Vector3(0, 0, 5));
    // 40 units at 0.125 per frame take 320 frames, which is the count expected below.
    EXPECT_NEAR(rig->cameraTransform->position().y - startY, 0.125f, 1e-5f);
    // Starts at 1 because the frame just checked was already part of the rise.
    int frames = 1;
    while (!rig->breakCameraStop && frames < 1000) {
        Frame(Vector3(0, 0, 5));
        ++frames;
    }
    EXPECT_NEAR(frames, 320, 1);
    EXPECT_FLOAT_EQ(rig->finalHeight, 40.0f);
    EXPECT_NEAR(rig->cameraTransform->position().y - startY, 40.0f, 1e-3f);

    const Vector3 frozenAt = rig->cameraTransform->position();
    const Quaternion frozenRotation = rig->cameraTransform->rotation();
    // The ball jumps far away and then falls, so a camera that still followed it would move.
    // Position and rotation are compared exactly, since a frozen camera has nothing left to blend.
    ball->position(Vector3(50, -20, 0));
    for (int i = 0; i < 30; ++i) Frame(Vector3(0, -9, 0));
    EXPECT_EQ(rig->cameraTransform->position(), frozenAt);
    EXPECT_EQ(rig->cameraTransform->rotation(), frozenRotation);
}

TEST_F(CameraRig, SideViewLooksAtTheRideFromTheSideWithAWiderView) {
    rig->Restart(Vector3::zero(), Quaternion::identity(), false);
    rig->splineAnimation = true;
    rig->splineAnimationFirstOk = true;
    // The ball's yaw of 30 is combined with a fixed offset of pitch 5 and yaw 90, so the view goes
    // across the ball's facing and turns along with it.
    ball->rotation(Quaternion::Euler(0, 30, 0));
    for (int i = 0; i < 600; ++i) Frame(Vector3(0, 0, 4));
    EXPECT_TRUE(
        SameRotation(rig->targetRotation, Quaternion::Euler(0, 30, 0) * Quaternion::Euler(5, 90, 0), 1e-3f));
    // Restart leaves the view at 30 degrees, and it widens to 50 gradually, hence the tolerance.
    EXPECT_NEAR(camera->fieldOfView(), 50.0f, 0.1f);
}

// With no target to follow, ten frames that report travel must leave the camera exactly where it
// was.
TEST_F(CameraRig, MissingReferencesMakeTheFrameDoNothing) {
    rig->target = nullptr;
    const Vector3 before = rig->cameraTransform->position();
    for (int i = 0; i < 10; ++i) Frame(Vector3(5, 0, 0));
    EXPECT_EQ(rig->cameraTransform->position(), before);
}

TEST_F(CameraRig, SkinPreviewBlendsToThePoseAndBack) {
    themes->cameraAngle(0);
    rig->Restart(Vector3::zero(), Quaternion::identity(), false);
    struct Case {
        bool sky, trail;
        float fov, height, distance;
        Vector3 rotation;
    } cases[] = {
        {false, false, 75.0f, -0.95f, -3.0f, {-5.0f, 85.0f, 0.0f}},
        {false, true, 90.0f, -2.5f, -1.0f, {25.0f, 110.0f, 0.0f}},
    };
    // Both cases run on the same rig, so the second also relies on the first having been undone
    // completely.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.fov);
        // The first argument is the blend amount: 1 gives the full preview pose at once, and 0
        // returns to the play values that Restart set.
        rig->SelectionCharacter(1.0f, c.sky, c.trail);
        EXPECT_TRUE(rig->selectionCharacter);
        EXPECT_FLOAT_EQ(camera->fieldOfView(), c.fov);
        EXPECT_FLOAT_EQ(rig->heightOffset, c.height);
        EXPECT_FLOAT_EQ(rig->distance, c.distance);
        EXPECT_TRUE(SameRotation(rig->cameraTransform->rotation(), Quaternion::Euler(c.rotation)));

        rig->SelectionCharacter(0.0f, c.sky, c.trail);
        EXPECT_FALSE(rig->selectionCharacter);
        EXPECT_FLOAT_EQ(camera->fieldOfView(), 30.0f);
        EXPECT_FLOAT_EQ(rig->heightOffset, 0.85f);
        EXPECT_FLOAT_EQ(rig->distance, 15.0f);
        // The working copy of the trail pose has to match its fixed counterpart again once the
        // preview is over.
        EXPECT_EQ(rig->fisrtRotationSelectionCharacterTrailDynamic,
                  rig->fisrtRotationSelectionCharacterTrail);
    }
}
