#pragma once
// The physics world of one scene, Bullet inside: bodies, one step per fixed step, the contact
// and trigger reports of that step, queries and the layer collision matrix.
//
// Reports are gathered after the step and sorted by the pair's creation order, so a run is
// repeatable; nothing outside this folder runs while Bullet is mid-step. A sphere rolling on
// triangle meshes keeps one clean contact plane per triangle through its centre, so it rolls
// across inner edges and across the seams between separate meshes as on a plane.
#include <cstdint>
#include <memory>
#include <vector>

#include "engine/core/Vector.h"
#include "engine/physics/PhysicsBody.h"
#include "engine/physics/PhysicsTypes.h"

namespace engine {

class PhysicsHinge;

enum class ContactPhase { Enter = 0, Stay = 1, Exit = 2 };

// One contact point as seen from body `a` of its report.
struct WorldContactPoint {
    Vector3 point;         // world position, midway between the two surfaces
    Vector3 normal;        // unit, from b toward a (a ball resting on a floor sees (0,1,0))
    float separation = 0;  // negative when the shapes overlap
    float impulse = 0;     // N·s the solver applied at this point in the step
};

// The contacts of one pair of shapes in one step. Exit reports carry no points.
struct ContactPairReport {
    ContactPhase phase = ContactPhase::Enter;
    PhysicsBody* a = nullptr;
    int shapeA = 0;
    PhysicsBody* b = nullptr;
    int shapeB = 0;
    std::vector<WorldContactPoint> points;
    Vector3 impulse;           // total impulse the step gave a (b receives the opposite)
    Vector3 relativeVelocity;  // a's velocity minus b's, at the start of the step
};

struct TriggerPairReport {
    ContactPhase phase = ContactPhase::Enter;
    PhysicsBody* trigger = nullptr;
    int triggerShape = 0;
    PhysicsBody* other = nullptr;
    int otherShape = 0;
};

struct WorldHit {
    PhysicsBody* body = nullptr;
    int shape = 0;
    Vector3 point;
    Vector3 normal;
    float distance = 0;
};

struct WorldOverlap {
    PhysicsBody* body = nullptr;
    int shape = 0;
};

class PhysicsWorld {
public:
    PhysicsWorld();
    ~PhysicsWorld();
    PhysicsWorld(const PhysicsWorld&) = delete;
    PhysicsWorld& operator=(const PhysicsWorld&) = delete;

    // Default (0, -9.81, 0). Bodies with useGravity follow changes at once.
    Vector3 gravity() const { return _gravity; }
    void gravity(Vector3 g);

    const LayerCollisionMatrix& layers() const { return _layers; }
    // Pairs already overlapping are checked again against the new matrix.
    void layers(const LayerCollisionMatrix& m);

    std::unique_ptr<PhysicsBody> CreateBody(const BodySettings& settings);

    // Joins two bodies (or a body and the world when `b` is null) at anchor, turning about
    // axis; both given in a's frame. See PhysicsHinge.
    std::unique_ptr<PhysicsHinge> CreateHinge(PhysicsBody* a, PhysicsBody* b, Vector3 anchor, Vector3 axis);

    // Advances the world by dt seconds in one step and gathers that step's reports.
    void Step(float dt);
    int stepCount() const { return _stepCount; }

    const std::vector<ContactPairReport>& contacts() const { return _contacts; }
    const std::vector<TriggerPairReport>& triggers() const { return _triggers; }

    // Closest hit along the ray within maxDistance. Meshes are hit from either side.
    bool Raycast(Vector3 origin, Vector3 direction, float maxDistance, WorldHit& hit,
                 int layerMask = LayerMask::kDefaultRaycastLayers, bool hitTriggers = true) const;
    // Every hit along the ray, nearest first.
    std::vector<WorldHit> RaycastAll(Vector3 origin, Vector3 direction, float maxDistance,
                                     int layerMask = LayerMask::kDefaultRaycastLayers,
                                     bool hitTriggers = true) const;
    // First hit of a sphere swept along direction; shapes it already overlaps are skipped.
    bool SphereCast(Vector3 origin, float radius, Vector3 direction, float maxDistance, WorldHit& hit,
                    int layerMask = LayerMask::kDefaultRaycastLayers, bool hitTriggers = true) const;
    // Every shape touching or inside the sphere, in body creation order.
    std::vector<WorldOverlap> OverlapSphere(Vector3 center, float radius,
                                            int layerMask = LayerMask::kAllLayers,
                                            bool hitTriggers = true) const;

    int bodyCount() const { return static_cast<int>(_bodies.size()); }
    // What a step has to look at, for benchmarks: bodies by kind (kinematic counts the
    // sensors that ride a body), broadphase pairs and contact manifolds.
    struct Census {
        int bodies = 0, staticBodies = 0, kinematic = 0, awake = 0, asleep = 0;
        int pairs = 0, manifolds = 0;
    };
    Census census() const;

    struct Impl;
    Impl* impl() const { return _impl.get(); }

private:
    friend class PhysicsBody;
    void Forget(PhysicsBody* body);
    void GatherReports();

    Vector3 _gravity{0, -9.81f, 0};
    LayerCollisionMatrix _layers;
    uint64_t _nextSerial = 1;
    int _stepCount = 0;
    std::vector<PhysicsBody*> _bodies;  // creation order
    std::vector<ContactPairReport> _contacts;
    std::vector<TriggerPairReport> _triggers;
    std::unique_ptr<Impl> _impl;
};

}  // namespace engine
