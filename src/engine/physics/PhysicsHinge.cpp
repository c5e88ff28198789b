/*
 * Keeps two bodies, or one body and the world, joined through a Bullet hinge constraint that the
 * constructor adds to the world. SetMotor mostly stores values, and BeforeStep hands them to
 * Bullet ahead of each step. Break takes the constraint out when the hinge, a body or the world
 * goes away; after that `_broken` keeps the other methods from touching bodies that may be gone.
 */
#include "engine/physics/PhysicsHinge.h"

#include "engine/core/Mathf.h"
#include "engine/physics/BulletInternal.h"

namespace engine {

struct PhysicsHinge::Impl {
    std::unique_ptr<btHingeConstraint> hinge;
};

namespace {

// A frame whose z axis is the hinge axis, at the anchor.
btTransform HingeFrame(Vector3 anchor, Vector3 axis) {
    const btVector3 z = ToBt(axis.normalized());
    btVector3 x, y;
    // Bullet picks two directions square to z; with z they become the columns of the basis.
    btPlaneSpace1(z, x, y);
    btMatrix3x3 basis(x.x(), y.x(), z.x(), x.y(), y.y(), z.y(), x.z(), y.z(), z.z());
    return btTransform(basis, ToBt(anchor));
}

}  // namespace

PhysicsHinge::PhysicsHinge(PhysicsWorld* world, PhysicsBody* a, PhysicsBody* b, Vector3 anchor, Vector3 axis)
    : _world(world), _a(a), _b(b), _axis(axis.normalized()), _impl(std::make_unique<Impl>()) {
    if (_axis == Vector3::zero()) _axis = Vector3::right();
    btRigidBody* ra = a->impl()->body.get();
    const btTransform frameA = HingeFrame(anchor, _axis);
    if (b) {
        btRigidBody* rb = b->impl()->body.get();
        // Anchor and axis are in a's frame. Carrying frameA through the world into b's frame makes
        // both frames coincide now, so the angle starts at 0.
        const btTransform frameB = rb->getWorldTransform().inverse() * ra->getWorldTransform() * frameA;
        _impl->hinge = std::make_unique<btHingeConstraint>(*ra, *rb, frameA, frameB);
    } else {
        _impl->hinge = std::make_unique<btHingeConstraint>(*ra, frameA);
    }
    // true stops the two linked bodies from colliding with each other.
    world->impl()->world->addConstraint(_impl->hinge.get(), true);
    ra->activate(true);
}

PhysicsHinge::~PhysicsHinge() {
    Break();
    if (_world) {
        auto& list = _world->impl()->hinges;
        list.erase(std::remove(list.begin(), list.end(), this), list.end());
    }
}

void PhysicsHinge::Break() {
    if (_broken) return;
    _broken = true;
    if (_world && _impl->hinge) _world->impl()->world->removeConstraint(_impl->hinge.get());
}

void PhysicsHinge::SetMotor(bool enabled, float targetVelocityDegPerSec, float force) {
    _motor = enabled;
    _motorVelocity = targetVelocityDegPerSec;
    _motorForce = force;
    // Switching off must happen here, since BeforeStep skips a disabled motor; switching on waits
    // for BeforeStep, which knows dt.
    if (!_broken && !enabled) _impl->hinge->enableMotor(false);
    if (!_broken) _a->impl()->body->activate(true);
}

void PhysicsHinge::SetLimits(bool enabled, float minDeg, float maxDeg) {
    if (_broken) return;
    if (enabled)
        _impl->hinge->setLimit(minDeg * Mathf::Deg2Rad, maxDeg * Mathf::Deg2Rad, 0.9f, 0.3f, 1.0f);
    else
        _impl->hinge->setLimit(1.0f, -1.0f);  // low above high frees the hinge
}

// A cap of 10 N·m over a step of 0.02 s allows an impulse of 0.2.
void PhysicsHinge::BeforeStep(float dt) {
    if (_broken || !_motor) return;
    // The motor's torque cap becomes an impulse cap for this step.
    _impl->hinge->enableAngularMotor(true, _motorVelocity * Mathf::Deg2Rad, _motorForce * dt);
    _a->impl()->body->activate(true);
}

float PhysicsHinge::angle() const {
    if (_broken) return 0;
    return const_cast<btHingeConstraint*>(_impl->hinge.get())->getHingeAngle() * Mathf::Rad2Deg;
}

float PhysicsHinge::velocity() const {
    if (_broken) return 0;
    // The axis is stored in a's frame, so it is turned into the world first. With a spinning about
    // it at 1 rad/s and b at 0.25, the result is 0.75 rad/s, about 43 deg/s.
    const btVector3 axisWorld = _a->impl()->body->getWorldTransform().getBasis() * ToBt(_axis);
    btVector3 w = _a->impl()->body->getAngularVelocity();
    if (_b) w -= _b->impl()->body->getAngularVelocity();
    return w.dot(axisWorld) * Mathf::Rad2Deg;
}

}  // namespace engine
