#pragma once
// A rigid body: makes its object (and the colliders on it and its children) move under
// physics, or, when kinematic, move only where code or animation puts it while still pushing
// and carrying dynamic bodies. The body takes the object's pose when it is enabled and writes
// its pose back to the transform after each physics step; moving the transform from code
// teleports a dynamic body and drives a kinematic one (with the velocity of that move).
//
// Authored fields: mass (1), drag (0), angularDrag (0.05), useGravity (true), isKinematic
// (false), detectCollisions (true), constraints (RigidbodyConstraints bits, 0),
// collisionDetectionMode (0 discrete, anything else swept against tunnelling),
// maxAngularVelocity (7 rad/s).
#include <cstdint>
#include <memory>
#include <vector>

#include "engine/core/Ref.h"
#include "engine/physics/PhysicsBody.h"
#include "engine/scene/Component.h"

namespace engine {

class Collider;
class PhysicsScene;

class Rigidbody : public Component {
public:
    ~Rigidbody() override;

    float mass() const { return _mass; }
    void mass(float m);
    float drag() const { return _drag; }
    void drag(float v);
    float angularDrag() const { return _angularDrag; }
    void angularDrag(float v);
    bool useGravity() const { return _useGravity; }
    void useGravity(bool v);
    bool isKinematic() const { return _isKinematic; }
    void isKinematic(bool v);
    bool detectCollisions() const { return _detectCollisions; }
    void detectCollisions(bool v);
    int constraints() const { return _constraints; }
    void constraints(int c);
    float maxAngularVelocity() const { return _maxAngularVelocity; }
    void maxAngularVelocity(float v);
    int collisionDetectionMode() const { return _collisionDetectionMode; }
    void collisionDetectionMode(int m);

    // Units per second, world axes. Reads zero and ignores writes while the body is not in
    // the world (object inactive) or kinematic.
    Vector3 velocity() const;
    void velocity(Vector3 v);
    Vector3 angularVelocity() const;  // rad/s
    void angularVelocity(Vector3 w);
    Vector3 GetPointVelocity(Vector3 worldPoint) const;

    // The body's pose (the transform's when not simulated). Setting teleports.
    Vector3 position() const;
    void position(Vector3 p);
    Quaternion rotation() const;
    void rotation(Quaternion q);
    Vector3 worldCenterOfMass() const { return position(); }
    // Moves to the pose by the end of the next physics step; a kinematic body carries what
    // rests on it.
    void MovePosition(Vector3 p);
    void MoveRotation(Quaternion q);

    void AddForce(Vector3 force, ForceMode mode = ForceMode::Force);
    void AddRelativeForce(Vector3 force, ForceMode mode = ForceMode::Force);
    void AddTorque(Vector3 torque, ForceMode mode = ForceMode::Force);
    void AddForceAtPosition(Vector3 force, Vector3 position, ForceMode mode = ForceMode::Force);
    // Push of force × (1 − distance/radius) away from position (none beyond the radius); a
    // nonzero upwardsModifier tilts the push upward as if the blast were that far lower.
    void AddExplosionForce(float force, Vector3 position, float radius, float upwardsModifier = 0.0f,
                           ForceMode mode = ForceMode::Force);

    bool IsSleeping() const;
    void Sleep();
    void WakeUp();

    void OnEnable() override;
    void OnDisable() override;

    PhysicsBody* body() const { return _body.get(); }

    // Serialised fields.
    float _mass = 1.0f;
    float _drag = 0.0f;
    float _angularDrag = 0.05f;
    bool _useGravity = true;
    bool _isKinematic = false;
    bool _detectCollisions = true;
    int _constraints = 0;
    int _collisionDetectionMode = 0;
    float _maxAngularVelocity = 7.0f;

private:
    friend class Collider;
    friend class PhysicsScene;
    void AddCollider(Collider* c);
    void RemoveCollider(Collider* c);
    void RebuildShapes();
    BodySettings Settings() const;
    void SyncIn(float dt);
    void SyncOut();

    std::shared_ptr<PhysicsScene> _physics;
    std::unique_ptr<PhysicsBody> _body;
    std::vector<Ref<Collider>> _colliders;
    bool _hasMove = false;
    Vector3 _movePosition;
    Quaternion _moveRotation;
    Vector3 _syncedPosition;
    Quaternion _syncedRotation;
    int _syncedLayer = 0;
    std::uint64_t _syncedChanges = ~std::uint64_t{0};  // Transform::changes() at the last sync
    bool _driven = true;  // moved since the last write-back (kinematic bodies move only so)
};

}  // namespace engine
