#pragma once
// What a component receives in OnCollisionEnter/Stay/Exit: the other collider and its body,
// the contact points of the pair in this step and the step's impulse. Valid for the length
// of the callback only; copy values out to keep them.
#include <vector>

#include "engine/core/Vector.h"

namespace engine {

class Collider;
class GameObject;
class Rigidbody;
class Transform;

struct ContactPoint {
    Vector3 point;         // world position
    Vector3 normal;        // unit, from the other collider toward this one
    float separation = 0;  // negative when overlapping
    Collider* thisCollider = nullptr;
    Collider* otherCollider = nullptr;
};

class Collision {
public:
    // The other side.
    Collider* collider() const { return _collider; }
    Rigidbody* rigidbody() const { return _rigidbody; }  // null for static geometry
    GameObject* gameObject() const;                      // the rigidbody's object, else the collider's
    Transform* transform() const;

    int contactCount() const { return static_cast<int>(_contacts.size()); }
    const ContactPoint& GetContact(int i) const { return _contacts.at(i); }
    const std::vector<ContactPoint>& contacts() const { return _contacts; }
    // Total impulse the step gave this side of the pair (N·s); a body resting on the floor
    // gets mass × gravity × step, pointing up.
    Vector3 impulse() const { return _impulse; }
    // This side's velocity minus the other's, at the start of the step.
    Vector3 relativeVelocity() const { return _relativeVelocity; }

private:
    friend class PhysicsScene;
    Collider* _collider = nullptr;
    Rigidbody* _rigidbody = nullptr;
    std::vector<ContactPoint> _contacts;
    Vector3 _impulse;
    Vector3 _relativeVelocity;
};

}  // namespace engine
