// MovingBall's visible roll: the skin object turns with the ball's motion over the ground,
// either freely or kept aligned so that it spins about its own up axis.
#include "engine/physics/Rigidbody.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Transform.h"
#include "engine/time/Time.h"
#include "game/ball/MovingBall.h"

namespace com::quivo::game {

using engine::Mathf;
using engine::Quaternion;
using engine::Time;
using engine::Vector3;

void MovingBall::UpdateBall() {
    const float dt = Time::fixedDeltaTime();
    const float a = OnGround() ? 1.0f : ballAirRotation;
    lastBodyPosition = bodyPosition;
    bodyPosition = body ? body->position() : transform()->position();
    // Motion relative to the carrying body.
    const Vector3 d = bodyPosition - lastBodyPosition - connectionVelocity * dt;

    contactNormalAlignTemp = Vector3::Slerp(contactNormalAlignTemp, contactNormalAlign, 10.0f * dt);
    const Vector3 n = contactNormalAlignTemp;
    const Vector3 m = d - n * Vector3::Dot(n, d);
    const float distance = m.magnitude();
    const Vector3 dir = m.normalized();

    if (freeRotarion) {
        rat = Quaternion::AngleAxis(90.0f, n) * dir;
        ra = rat;
    } else {
        if (distance > 0.001f) rat = Quaternion::AngleAxis(90.0f, n) * dir;
        ra = Vector3::Slerp(ra, rat, 10.0f * dt);
    }
    const float angle = Mathf::Min(a * distance * Mathf::Rad2Deg / ballRadius, 45.0f);

    if (ball) {
        // The body also rolls by the engine's friction; the skin's holder takes that turn
        // back, so the skin turns once, by the roll below.
        engine::Transform* holder = ball->transform()->parent();
        if (holder && holder != transform()) holder->rotation(Quaternion::identity());
        if (freeRotarion) {
            engine::Transform* t = ball->transform();
            t->rotation(Quaternion::AngleAxis(angle, ra) * t->rotation());
        } else {
            AlignBallRotation(angle);
        }
    }
    UpdateSounds(1, nullptr);
}

void MovingBall::AlignBallRotation(float angle) {
    engine::Transform* t = ball->transform();
    const Quaternion r = Quaternion::FromToRotation(-t->up(), ra) * t->rotation();
    t->rotation(Quaternion::AngleAxis(angle, ra) * r);
}

}  // namespace com::quivo::game
