// The real ball on a floor, handing its velocity to the real follow camera after each frame.
#include <gtest/gtest.h>

#include "engine/prefs/PlayerPrefs.h"
#include "engine/render/Camera.h"
#include "game/ball/BallRig.h"
#include "game/camera/SmoothFollowCamera.h"

using namespace engine;
using namespace com::quivo::game;

namespace {

struct BallWithCamera {
    BallWithCamera() : rig(cirrus::test::FloorLevel()) {
        PlayerPrefs::UseMemoryStore();
        auto* object = rig.world.scene().CreateGameObject("Main Camera");
        object->tag("MainCamera");
        camera = object->AddComponent<SmoothFollowCamera>();
        camera->cameraTransform = object->transform();
        camera->cameraComponent = object->AddComponent<Camera>();
        camera->target = rig.ball->transform();
        rig.ball->smoothFollowCamera = camera;
        rig.ball->playerInputSpace = object->transform();
        rig.ball->Restart(true);
    }
    cirrus::test::BallRig rig;
    SmoothFollowCamera* camera = nullptr;
};

}  // namespace

TEST(BallFollow, TheCameraTrailsTheRollingBallAndTheBreakStopsForwardDrags) {
    BallWithCamera w;
    EXPECT_FLOAT_EQ(w.camera->heightOffset, 0.85f);  // the restart applied the angle preset
    w.rig.Steps(30);                                 // settle on the floor
    w.rig.body()->velocity(Vector3(0, 0, 6));
    w.rig.Steps(120);
    const Vector3 ball = w.rig.position();
    ASSERT_GT(ball.z, 5.0f) << "the ball should have rolled on";
    const Vector3 eye = w.camera->cameraTransform->position();
    EXPECT_LT(eye.z, ball.z - 5.0f);  // behind the ball
    EXPECT_GT(eye.y, ball.y);         // above it
    EXPECT_NEAR(eye.x, ball.x, 0.5f);
    EXPECT_GT(w.camera->velocityFinal.z, 3.0f);

    // While the camera breaks away, an upward drag no longer steers forward.
    float forward = 1.0f;
    w.rig.afterInput = [&](MovingBall& b) { forward = b.ballDirection.z; };
    w.rig.ball->BreakCamera(w.rig.ball->transform());
    ASSERT_TRUE(w.camera->isbreakCamera());
    w.rig.Finger(PointerEvent::Kind::Down, {0.5f, 0.5f});
    w.rig.Steps(1);
    w.rig.Finger(PointerEvent::Kind::Move, {0.5f, 0.6f});
    w.rig.Steps(1);
    EXPECT_EQ(forward, 0.0f);
    EXPECT_GT(w.camera->finalHeight, 0.0f);

    // A restart at the checkpoint brings the camera back to follow mode.
    w.rig.ball->Restart(false);
    EXPECT_FALSE(w.camera->isbreakCamera());
    EXPECT_EQ(w.camera->finalHeight, 0.0f);
}
