#pragma once
// A hinge joining this object's Rigidbody to `connectedBody` (or to the world when none) at
// `anchor` (local space), turning about `axis` (local space). The motor drives the turn
// toward motor.targetVelocity (degrees per second) with at most motor.force; limits keep the
// angle between limits.min and limits.max (degrees from the pose the joint started in).
// Changes to motor and limits made through the setters apply at once.
#include <memory>

#include "engine/core/Ref.h"
#include "engine/core/Vector.h"
#include "engine/scene/Behaviour.h"

namespace engine {

class PhysicsHinge;
class PhysicsScene;
class Rigidbody;

struct JointMotor {
    float targetVelocity = 0;  // deg/s
    float force = 0;           // N·m
    bool freeSpin = false;
};

struct JointLimits {
    float min = 0;  // degrees
    float max = 0;
    float bounciness = 0;
};

class HingeJoint : public Behaviour {
public:
    HingeJoint();
    ~HingeJoint() override;

    bool useMotor() const { return _useMotor; }
    void useMotor(bool v);
    const JointMotor& motor() const { return _motor; }
    void motor(const JointMotor& m);
    bool useLimits() const { return _useLimits; }
    void useLimits(bool v);
    const JointLimits& limits() const { return _limits; }
    void limits(const JointLimits& l);
    // Degrees from the starting pose, and its rate in degrees per second.
    float angle() const;
    float velocity() const;

    void Start() override;
    void OnEnable() override;
    void OnDisable() override;

    // Serialised fields.
    Ref<Rigidbody> connectedBody;
    Vector3 anchor;
    Vector3 axis{1, 0, 0};
    bool _useMotor = false;
    JointMotor _motor;
    bool _useLimits = false;
    JointLimits _limits;

private:
    void Create();
    void Apply();
    std::shared_ptr<PhysicsScene> _physics;  // kept alive while the hinge exists
    std::unique_ptr<PhysicsHinge> _hinge;
    bool _started = false;
};

}  // namespace engine
