#pragma once
// One body in a PhysicsWorld: a static, kinematic or dynamic rigid body made of one or more
// collision shapes. Components (Rigidbody, the colliders) own their body and talk to Bullet
// only through this class. Created by PhysicsWorld::CreateBody; destroying it removes it from
// the world at once (its pairs end silently).
#include <cstdint>
#include <memory>
#include <vector>

#include "engine/core/Quaternion.h"
#include "engine/core/Vector.h"
#include "engine/physics/PhysicsTypes.h"

namespace engine {

class PhysicsWorld;
class TriangleMeshShape;

enum class BodyType { Static = 0, Kinematic = 1, Dynamic = 2 };

// One collision shape of a body, placed in the body's frame (scale already applied).
struct ShapeSettings {
    enum class Kind { Sphere, Box, Capsule, Mesh };
    Kind kind = Kind::Sphere;
    Vector3 center;  // in the body's frame
    Quaternion rotation = Quaternion::identity();
    float radius = 0.5f;                            // sphere, capsule
    Vector3 size{1, 1, 1};                          // box, full edge lengths
    float height = 2.0f;                            // capsule, tip to tip
    int direction = 1;                              // capsule axis: 0 x, 1 y, 2 z
    std::shared_ptr<const TriangleMeshShape> mesh;  // mesh
    PhysicMaterialData material;
    void* user = nullptr;  // the collider component behind this shape
};

struct BodySettings {
    BodyType type = BodyType::Dynamic;
    Vector3 position;
    Quaternion rotation = Quaternion::identity();
    float mass = 1.0f;                // dynamic bodies only
    float drag = 0.0f;                // 1/s; velocity falls by exp(-drag·t)
    float angularDrag = 0.05f;        // 1/s
    float maxAngularVelocity = 7.0f;  // rad/s
    bool useGravity = true;
    bool isTrigger = false;  // reports overlaps, pushes nothing
    bool detectCollisions = true;
    bool continuous = false;  // swept tests against tunnelling for fast bodies
    int layer = 0;            // 0..31
    int constraints = RigidbodyConstraints::None;
    std::vector<ShapeSettings> shapes;
    void* user = nullptr;  // the component that owns the body
    // For trigger and static parts that belong to a rigid body elsewhere (reports name it).
    class PhysicsBody* attachedTo = nullptr;
};

class PhysicsBody {
public:
    ~PhysicsBody();
    PhysicsBody(const PhysicsBody&) = delete;
    PhysicsBody& operator=(const PhysicsBody&) = delete;

    PhysicsWorld* world() const { return _world; }
    // Creation order in the world; contact and query order follows it.
    uint64_t serial() const { return _serial; }
    void* user() const { return _user; }
    PhysicsBody* attachedTo() const { return _attachedTo; }
    const std::vector<ShapeSettings>& shapes() const { return _shapes; }
    // Replaces the shapes (a collider was added, removed or resized).
    void SetShapes(std::vector<ShapeSettings> shapes);

    BodyType type() const { return _type; }
    void type(BodyType t);
    bool isTrigger() const { return _isTrigger; }
    void isTrigger(bool v);
    bool detectCollisions() const { return _detectCollisions; }
    void detectCollisions(bool v);
    int layer() const { return _layer; }
    void layer(int v);

    Vector3 position() const;
    Quaternion rotation() const;
    // Teleports (dynamic and static) or places at once (kinematic: no carried velocity).
    void SetPose(Vector3 position, Quaternion rotation);
    // Kinematic: reach this pose at the end of the next step, carrying what rests on it.
    // Dynamic: teleport. Static: ignored.
    void MoveKinematic(Vector3 position, Quaternion rotation);

    Vector3 velocity() const;
    void velocity(Vector3 v);
    Vector3 angularVelocity() const;  // rad/s
    void angularVelocity(Vector3 w);
    // Velocity of the body at the start of the last step (what contacts were made with).
    Vector3 velocityBeforeStep() const { return _velocityBeforeStep; }
    Vector3 PointVelocity(Vector3 worldPoint) const;

    float mass() const { return _mass; }
    void mass(float m);
    bool useGravity() const { return _useGravity; }
    void useGravity(bool v);
    float drag() const { return _drag; }
    void drag(float v);
    float angularDrag() const { return _angularDrag; }
    void angularDrag(float v);
    float maxAngularVelocity() const { return _maxAngularVelocity; }
    void maxAngularVelocity(float v) { _maxAngularVelocity = v; }
    int constraints() const { return _constraints; }
    void constraints(int c);
    bool continuous() const { return _continuous; }
    void continuous(bool v);
    Vector3 worldCenterOfMass() const { return position(); }

    void AddForce(Vector3 force, ForceMode mode = ForceMode::Force);
    void AddTorque(Vector3 torque, ForceMode mode = ForceMode::Force);
    void AddForceAtPosition(Vector3 force, Vector3 position, ForceMode mode = ForceMode::Force);
    // Pushes away from `position` with `force` × (1 − distance/radius) (no push beyond the
    // radius; radius 0 means no falloff). A nonzero upwardsModifier lifts the push direction
    // as if the blast came from that far below the centre.
    void AddExplosionForce(float force, Vector3 position, float radius, float upwardsModifier = 0.0f,
                           ForceMode mode = ForceMode::Force);

    bool IsSleeping() const;
    void Sleep();
    void WakeUp();

    struct Impl;
    Impl* impl() const { return _impl.get(); }

private:
    friend class PhysicsWorld;
    PhysicsBody(PhysicsWorld* world, uint64_t serial, const BodySettings& s);
    void Rebuild();
    void ApplyGravity();
    void ApplyMassAndFlags();
    // Wakes the sleeping bodies within reach of this one's bounds or of the box lo..hi.
    void WakeAround(Vector3 lo, Vector3 hi);

    PhysicsWorld* _world;
    uint64_t _serial;
    void* _user;
    PhysicsBody* _attachedTo;
    std::vector<ShapeSettings> _shapes;
    BodyType _type;
    bool _isTrigger, _detectCollisions, _useGravity, _continuous;
    int _layer, _constraints;
    float _mass, _drag, _angularDrag, _maxAngularVelocity;
    Vector3 _velocityBeforeStep;
    std::unique_ptr<Impl> _impl;
};

}  // namespace engine
