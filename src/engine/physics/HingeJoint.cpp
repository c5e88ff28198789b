// GCC 12 reports a false -Wrestrict inside std::string concatenation when the reflection
// templates for a Ref<> field are inlined here.
#pragma GCC diagnostic ignored "-Wrestrict"

#include "engine/physics/HingeJoint.h"

#include "engine/core/Log.h"
#include "engine/physics/PhysicsHinge.h"
#include "engine/physics/PhysicsScene.h"
#include "engine/physics/Rigidbody.h"
#include "engine/reflect/TypeRegistry.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Transform.h"

namespace engine {

CIRRUS_REFLECT(JointMotor) {
    t.Field("targetVelocity", &JointMotor::targetVelocity)
        .Field("force", &JointMotor::force)
        .Field("freeSpin", &JointMotor::freeSpin);
}

CIRRUS_REFLECT(JointLimits) {
    t.Field("min", &JointLimits::min)
        .Field("max", &JointLimits::max)
        .Field("bounciness", &JointLimits::bounciness);
}

CIRRUS_REFLECT(HingeJoint) {
    t.Field("connectedBody", &HingeJoint::connectedBody)
        .Field("anchor", &HingeJoint::anchor)
        .Field("axis", &HingeJoint::axis)
        .Field("useMotor", &HingeJoint::_useMotor)
        .Field("motor", &HingeJoint::_motor)
        .Field("useLimits", &HingeJoint::_useLimits)
        .Field("limits", &HingeJoint::_limits);
}

HingeJoint::HingeJoint() = default;
// The hinge goes first, while the scene reference still keeps its world alive.
HingeJoint::~HingeJoint() {
    _hinge.reset();
    _physics.reset();
}

void HingeJoint::Start() {
    _started = true;
    Create();
}

// Until Start has run this does nothing and leaves the first build to Start; later enables rebuild
// the hinge that OnDisable dropped.
void HingeJoint::OnEnable() {
    if (_started) Create();
}

void HingeJoint::OnDisable() {
    _hinge.reset();
    _physics.reset();
}

void HingeJoint::Create() {
    // The old hinge goes before its scene reference is replaced. If the check below fails, the
    // joint is left without a hinge.
    _hinge.reset();
    _physics = PhysicsScene::Acquire(scene());
    Rigidbody* rb = GetComponent<Rigidbody>();
    if (!rb || !rb->body()) {
        std::string line = "HingeJoint on '";
        line += gameObject()->name();
        line += "' needs a Rigidbody on the same object";
        Log::Warning(line);
        return;
    }
    Rigidbody* other = connectedBody.get();
    // A connected Rigidbody that has no physics body counts as none, so the hinge holds to the
    // world instead.
    if (other && !other->body()) other = nullptr;
    // The anchor is authored in local units, so the object's scale is applied here: (0.5, 0, 0) at
    // scale (2, 1, 1) becomes (1, 0, 0). The axis is passed unscaled.
    const Vector3 anchorInBody = Vector3::Scale(anchor, transform()->lossyScale());
    _hinge =
        rb->body()->world()->CreateHinge(rb->body(), other ? other->body() : nullptr, anchorInBody, axis);
    // Motor and limit values set while there was no hinge reach it here.
    Apply();
}

void HingeJoint::Apply() {
    if (!_hinge) return;
    _hinge->SetLimits(_useLimits, _limits.min, _limits.max);
    // freeSpin switches the motor off even when _useMotor is set.
    _hinge->SetMotor(_useMotor && !_motor.freeSpin, _motor.targetVelocity, _motor.force);
}

void HingeJoint::useMotor(bool v) {
    _useMotor = v;
    Apply();
}
void HingeJoint::motor(const JointMotor& m) {
    _motor = m;
    Apply();
}
void HingeJoint::useLimits(bool v) {
    _useLimits = v;
    Apply();
}
void HingeJoint::limits(const JointLimits& l) {
    _limits = l;
    Apply();
}

// With no hinge, or a broken one, both readings are 0, which a caller can't tell from a hinge at
// rest in its starting pose.
float HingeJoint::angle() const { return _hinge && !_hinge->broken() ? _hinge->angle() : 0.0f; }
float HingeJoint::velocity() const { return _hinge && !_hinge->broken() ? _hinge->velocity() : 0.0f; }

}  // namespace engine
