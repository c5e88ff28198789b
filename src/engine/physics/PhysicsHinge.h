#pragma once
// A hinge between two bodies, or between a body and the world: the bodies keep the anchor
// together and turn only about the axis. Optional motor (target speed in degrees per second,
// driven with at most `motorForce` newton-metres) and limits (degrees, measured from the pose
// at creation). Created by PhysicsWorld::CreateHinge; destroying it frees the bodies. If one of
// the bodies is destroyed first the hinge goes slack (broken() becomes true).
#include <memory>

#include "engine/core/Vector.h"

namespace engine {

class PhysicsWorld;
class PhysicsBody;

class PhysicsHinge {
public:
    ~PhysicsHinge();
    PhysicsHinge(const PhysicsHinge&) = delete;
    PhysicsHinge& operator=(const PhysicsHinge&) = delete;

    bool broken() const { return _broken; }
    PhysicsBody* bodyA() const { return _a; }
    PhysicsBody* bodyB() const { return _b; }

    void SetMotor(bool enabled, float targetVelocityDegPerSec, float force);
    void SetLimits(bool enabled, float minDeg, float maxDeg);
    // Current angle in degrees relative to the pose at creation, and its rate in deg/s.
    float angle() const;
    float velocity() const;

    struct Impl;

private:
    friend class PhysicsWorld;
    friend class PhysicsBody;
    PhysicsHinge(PhysicsWorld* world, PhysicsBody* a, PhysicsBody* b, Vector3 anchor, Vector3 axis);
    void BeforeStep(float dt);
    void Break();

    PhysicsWorld* _world;
    PhysicsBody* _a;
    PhysicsBody* _b;
    Vector3 _axis;
    bool _broken = false;
    bool _motor = false;
    float _motorVelocity = 0, _motorForce = 0;
    std::unique_ptr<Impl> _impl;
};

}  // namespace engine
