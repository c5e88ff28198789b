/*
 * Swings a hinge between its two limits by setting the joint's motor each physics step. Start sets
 * up the motor and picks the first direction, then FixedUpdate speeds up the swing, and StopMotor
 * halts it at each turn and begins the pause. While the ball is far away the body sleeps and the
 * swing state is kept.
 */
#include "game/ball/HingeJointAnimator.h"

#include "engine/core/Mathf.h"
#include "engine/physics/HingeJoint.h"
#include "engine/physics/Rigidbody.h"
#include "engine/reflect/TypeRegistry.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Transform.h"
#include "engine/time/Time.h"
#include "game/ball/FarFromBall.h"

namespace com::quivo::game {

CIRRUS_REFLECT(HingeJointAnimator) {
    t.Field("hinge", &HingeJointAnimator::hinge)
        .Field("useMotor", &HingeJointAnimator::useMotor)
        .Field("motorVelocity", &HingeJointAnimator::motorVelocity)
        .Field("motorForce", &HingeJointAnimator::motorForce)
        .Field("useLimits", &HingeJointAnimator::useLimits)
        .Field("limitsMin", &HingeJointAnimator::limitsMin)
        .Field("limitsMax", &HingeJointAnimator::limitsMax)
        .Field("waitForSecondsFirst", &HingeJointAnimator::waitForSecondsFirst)
        .Field("waitForSeconds", &HingeJointAnimator::waitForSeconds);
}

void HingeJointAnimator::Awake() {
    // Taken before the motor moves anything, so OnDisable can put the hinge back in its authored
    // pose.
    if (hinge) firstRotation = hinge->transform()->localRotation();
}

void HingeJointAnimator::OnDisable() {
    if (hinge) hinge->transform()->localRotation(firstRotation);
}

void HingeJointAnimator::Start() {
    engine::HingeJoint* joint = hinge.get();
    if (!joint) return;
    engine::JointMotor motor;
    motor.force = motorForce;
    motor.targetVelocity = motorVelocity;
    motor.freeSpin = false;
    joint->motor(motor);
    joint->useMotor(true);
    engine::JointLimits limits = joint->limits();
    limits.min = limitsMin;
    limits.max = limitsMax;
    joint->limits(limits);
    joint->useLimits(useLimits);
    const float angle = joint->angle();
    // A door that starts within 1° of its upper limit must swing down first; any other starts
    // upwards.
    if (angle > limitsMax - 1) {
        dir = -1;
        firstStep = true;
        waitDir = -1;
    } else {
        dir = 1;
        firstStep = angle < limitsMin + 1;
        waitDir = 1;
    }
}

void HingeJointAnimator::StopMotor(bool wait) {
    // Speed builds up from zero again after each stop, so the door doesn't leave a limit at full
    // speed.
    velocity = 0;
    engine::JointMotor motor = hinge->motor();
    motor.targetVelocity = 0;
    hinge->motor(motor);
    waitTimer = 0;
    waiting = wait;
}

void HingeJointAnimator::FixedUpdate() {
    engine::HingeJoint* joint = hinge.get();
    if (!joint || !useLimits) return;
    // Out of sight the door rests where it is (asleep) until the ball comes within reach.
    engine::Rigidbody* body = joint->GetComponent<engine::Rigidbody>();
    if (body && FarFromBall::Is(transform()->position())) {
        if (!restingFar) joint->useMotor(false);  // a driven motor keeps its body awake
        restingFar = true;
        if (!body->IsSleeping()) body->Sleep();
        return;
    }
    // The motor was switched off for the rest, so it has to come back on before the swing can go
    // on.
    if (restingFar) {
        restingFar = false;
        joint->useMotor(true);
        if (body) body->WakeUp();
    }
    const float dt = engine::Time::fixedDeltaTime();
    if (waiting) {
        // With waitForSecondsFirst off, a turn into the direction opposite to waitDir skips the
        // wait and ends the pause at once.
        if ((waitForSecondsFirst || dir == waitDir) && waitTimer < waitForSeconds) {
            waitTimer += dt;
            return;
        }
        StopMotor(false);
        return;
    }
    // Closes a fraction dt of the gap each step: with a target of 200 and a 0.02 s step, speed
    // goes 0, 4, 7.92.
    velocity = engine::Mathf::Lerp(velocity, motorVelocity, dt);
    engine::JointMotor motor = joint->motor();
    motor.targetVelocity = velocity * static_cast<float>(dir);
    joint->motor(motor);
    const float angle = joint->angle();
    const bool nearMax = angle > limitsMax - 1, nearMin = angle < limitsMin + 1;
    // Until the door has left the limit it started at, the turning test is skipped.
    if (firstStep) {
        firstStep = nearMax || nearMin;
        return;
    }
    // The dir test lets a door turn once per limit, although it stays within the 1° margin for
    // several steps.
    if (nearMax && dir != -1) {
        dir = -1;
        StopMotor(true);
    } else if (nearMin && dir != 1) {
        dir = 1;
        StopMotor(true);
    }
}

}  // namespace com::quivo::game
