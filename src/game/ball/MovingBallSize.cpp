// MovingBall's size: the radius applied at once, and the animated growing and shrinking
// that growth and shrink gates start. Every level starts at the smallest radius.
#include "engine/core/Mathf.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/SphereCollider.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Transform.h"
#include "engine/time/Time.h"
#include "game/ball/MovingBall.h"

namespace com::quivo::game {

using engine::Mathf;
using engine::Vector3;

void MovingBall::SetBallScale(float radius) {
    // Resizing the collider must not change how the ball moves.
    const Vector3 kept = body ? body->velocity() : Vector3::zero();
    ballRadius = radius;
    if (auto* sphere = GetComponent<engine::SphereCollider>()) sphere->radius(radius);
    if (engine::GameObject* skin = ball.get())
        skin->transform()->localScale(Vector3::one() * (2.0f * radius));
    if (engine::GameObject* t = trail.get()) {
        Vector3 p = t->transform()->localPosition();
        p.y = 0.05f - radius;  // just above the ground under the ball
        t->transform()->localPosition(p);
    }
    if (body) body->velocity(kept);
}

void MovingBall::SetBallScale() {
    if (!ballScaleDesired) return;
    ballRadiusTimer += engine::Time::fixedDeltaTime();
    float a = ballRadiusTime > 0.0f ? ballRadiusTimer / ballRadiusTime : 2.0f;
    if (a > 1.0f) {
        ballScaleDesired = ballScaleBigDesired = ballScaleSmallDesired = false;
        ballRadiusTimer = 0.0f;
        a = 1.0f;
    }
    SetBallScale(Mathf::Lerp(ballRadiusTempCurrent, ballRadiusTempFinal, a));
}

void MovingBall::StartBallScale(float target, bool big) {
    ballRadiusTempFinal = target;
    ballRadiusTempCurrent = ballRadius;
    ballScaleDesired = true;
    ballScaleBigDesired = big;
    ballScaleSmallDesired = !big;
    ballRadiusTimer = 0.0f;
}

// A change of the same direction that is running is not restarted; the other direction
// takes over from the current radius.
void MovingBall::SetBallScaleBig(float radius) {
    if (ballScaleBigDesired) return;
    StartBallScale(radius > ballRadiusMin && radius > ballRadius ? radius : ballRadiusMax, true);
}

void MovingBall::SetBallScaleSmall(float radius) {
    if (ballScaleSmallDesired) return;
    StartBallScale(radius > ballRadiusMin && radius < ballRadius ? radius : ballRadiusMin, false);
}

void MovingBall::SetBallScaleBigAdd(float radius) {
    if (ballScaleBigDesired) return;
    StartBallScale(Mathf::Clamp(ballRadius + radius, ballRadiusMin, ballRadiusMax), true);
}

void MovingBall::SetBallScaleSmallAdd(float radius) {
    if (ballScaleSmallDesired) return;
    StartBallScale(Mathf::Clamp(ballRadius - radius, ballRadiusMin, ballRadiusMax), false);
}

void MovingBall::SetBallScaleFirst() {
    ballScaleDesired = ballScaleBigDesired = ballScaleSmallDesired = false;
    ballRadiusTimer = 0.0f;
    ballRadius = ballRadiusMin;
    SetBallScale(ballRadius);
}

}  // namespace com::quivo::game
