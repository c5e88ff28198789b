// MovingBall's physics step: state from the contacts of the last simulation step, the
// velocity change of this step, and the contact evaluation that fills the state for the next.
#include "engine/physics/Collider.h"
#include "engine/physics/Collision.h"
#include "engine/physics/Rigidbody.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Transform.h"
#include "engine/time/Time.h"
#include "game/ball/BallGameLink.h"
#include "game/ball/CustomGravity.h"
#include "game/ball/MovingBall.h"
#include "game/track/CurvePlatform.h"

namespace com::quivo::game {

using engine::Time;
using engine::Vector3;

void MovingBall::FixedUpdated() {
    SetBallScale();
    if (splineAnimation) {
        SplineAnimationUpdated();
    } else {
        UpdateState();
        AdjustVelocity();
    }
    ClearState();
}

void MovingBall::UpdateState() {
    velocity = body ? body->velocity() : Vector3::zero();
    if (!OnGround()) {
        contactNormal = upAxis;
        contactNormalAlign = upAxis;
    } else {
        contactNormal.Normalize();
        contactNormalAlign.Normalize();
    }
    // Only bodies that can carry the ball are followed: kinematic ones or heavier ones.
    if (connectedBody && body && (connectedBody->isKinematic() || connectedBody->mass() >= body->mass())) {
        UpdateConnectionState();
    }
    UpdateBall();
}

void MovingBall::UpdateConnectionState() {
    const float dt = Time::fixedDeltaTime();
    engine::Transform* carrier = connectedBody->transform();
    // On the first step on a new body its velocity is not known yet and stays zero.
    if (connectedBody == previousConnectedBody) {
        connectionVelocity =
            (carrier->TransformPoint(connectionLocalPosition) - connectionWorldPosition) / dt;
    }
    connectionWorldPosition = body->position();
    connectionLocalPosition = carrier->InverseTransformPoint(connectionWorldPosition);
}

void MovingBall::AdjustVelocity() {
    const float dt = Time::fixedDeltaTime();
    const bool onGround = OnGround();
    Vector3 xAxis = ProjectDirectionOnPlane(rightAxis, contactNormal, true);
    Vector3 zAxis = ProjectDirectionOnPlane(forwardAxis, contactNormal, true);
    velocity +=
        xAxis * (ballDirection.x * maxAcceleration * dt) + zAxis * (ballDirection.z * maxAcceleration * dt);

    // Half of the carrying body's change of velocity.
    velocity += connectionVelocity * 0.5f - lastConnectionVelocity * 0.5f;

    // Fast towards the limit itself; on the ground slowly towards three quarters of it.
    const float speed = velocity.magnitude();
    const float limit = onGround ? maxSpeed : maxAirSpeed;
    if (speed > limit)
        velocity = Vector3::Lerp(velocity, Vector3::ClampMagnitude(velocity, limit), 5.0f * dt);
    if (onGround && speed > 0.75f * maxSpeed) {
        velocity = Vector3::Lerp(velocity, Vector3::ClampMagnitude(velocity, 0.75f * maxSpeed), 0.5f * dt);
    }

    Vector3 gravity = CustomGravity::GetGravity(body ? body->position() : transform()->position(), upAxis);
    velocity += gravity * ((onGround ? gravityMultiply : gravityAirMultiply) * dt);
    if (body) body->velocity(velocity);
}

void MovingBall::ClearState() {
    lastContactNormal = contactNormal;
    lastContactNormalAlign = contactNormalAlign;
    // The next step's sums start from world up, not from zero.
    contactNormal = Vector3::up();
    contactNormalAlign = Vector3::up();
    groundContactCount = 0;
    groundObject = nullptr;
    groundObjectUp = -2.0f;
    lastConnectionVelocity = connectionVelocity;
    connectionVelocity = Vector3::zero();
    previousConnectedBody = connectedBody;
    connectedBody = nullptr;
    OnJumpZone = false;
    ballDirection = Vector3::zero();
}

void MovingBall::EvaluateCollision(const engine::Collision& collision) {
    if (splineAnimation && !splineAnimationCollisionFinish) return;
    if (splineAnimationCollisionFinish) {
        // The first contact after a ride keeps the velocity the ball left the ride with.
        splineAnimationCollisionFinish = false;
        if (body) body->velocity(velocity);
        return;
    }

    engine::GameObject* other = collision.gameObject();
    auto* platform = other ? other->GetComponent<BezierCurve::CurvePlatform>() : nullptr;
    bool platformGround = false;
    bool fence = false;
    for (int i = 0; i < collision.contactCount(); ++i) {
        const Vector3 n = collision.GetContact(i).normal;
        const float u = Vector3::Dot(upAxis, n);
        if (u >= minGroundDotProduct) {
            if (platform) {
                contactNormal += n;
                contactNormalAlign += n;
                platformGround = true;
                if (platform->IsFence()) fence = true;
            }
            groundContactCount += 1;
            connectedBody = collision.rigidbody();
            if (u > groundObjectUp && collision.collider()) {
                groundObjectUp = u;
                groundObject = collision.collider()->gameObject();
            }
        } else if (u > -0.01f && groundContactCount == 0) {
            // A wall: in the air, but its body may still carry the ball.
            connectedBody = collision.rigidbody();
        }
    }
    // Only track ground steers the ball along its surface; these replace what earlier
    // reports of the same step summed.
    if (!platformGround) {
        contactNormal = upAxis;
        contactNormalAlign = upAxis;
    }
    if (fence) contactNormalAlign = upAxis;

    // Take back part of the engine's response: half sideways and a quarter vertically
    // against static geometry (damps bounces), less against animated obstacles, and a small
    // extra push from loose bodies.
    engine::Rigidbody* otherBody = collision.rigidbody();
    float k = 0.15f;
    if (!otherBody)
        k = -0.5f;
    else if (gameLink && gameLink->IsAnimatedObstacle(otherBody->gameObject()))
        k = -0.25f;
    const Vector3 impulse = collision.impulse();
    if (body)
        body->AddForce({k * impulse.x, 0.5f * k * impulse.y, k * impulse.z}, engine::ForceMode::Impulse);
}

}  // namespace com::quivo::game
