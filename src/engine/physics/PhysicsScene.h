#pragma once
// The physics of one Scene: its PhysicsWorld plus the bookkeeping that ties bodies to
// components. Made on demand by the first physics component enabled in a scene and kept
// alive by them. Each fixed step (through PhysicsSystem, installed on the running Runtime
// automatically) it:
//   1. pushes transforms moved by game code into the world (teleport or kinematic move),
//   2. steps the world once by the fixed step,
//   3. writes dynamic bodies' poses back to their transforms,
//   4. queues the step's contact and trigger reports, in a stable order;
// then DispatchCallbacks delivers OnCollisionEnter/Stay/Exit and OnTriggerEnter/Stay/Exit to
// every component of both objects (a collider's object, and its Rigidbody's object when that
// is another one). Objects destroyed by earlier callbacks are skipped.
#include <memory>
#include <vector>

#include "engine/core/Ref.h"
#include "engine/physics/Collision.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/runtime/FrameSystems.h"

namespace engine {

class Collider;
class MeshCollider;
class Rigidbody;
class Scene;

class PhysicsScene {
public:
    explicit PhysicsScene(Scene* scene);
    ~PhysicsScene();
    PhysicsScene(const PhysicsScene&) = delete;
    PhysicsScene& operator=(const PhysicsScene&) = delete;

    // The physics of scene, made if it has none yet.
    static std::shared_ptr<PhysicsScene> Acquire(Scene* scene);
    // The physics of scene, or null.
    static PhysicsScene* Find(const Scene* scene);
    // The hook the Runtime calls; steps the physics of the runtime's scene.
    static PhysicsSystem& System();

    Scene* scene() const { return _scene; }
    PhysicsWorld& world() { return _world; }
    const PhysicsWorld& world() const { return _world; }

    void Simulate(float dt);
    void DispatchCallbacks();

    // Bookkeeping for the components.
    void Register(Rigidbody* rb);
    void Unregister(Rigidbody* rb);
    void Register(Collider* c);
    void Unregister(Collider* c);
    // Maps a world hit to its collider (null when it was removed meanwhile).
    static Collider* ColliderOf(const PhysicsBody* body, int shape);

private:
    struct QueuedContact {
        ContactPhase phase;
        Ref<Collider> a, b;
        std::vector<WorldContactPoint> points;  // normals toward a
        Vector3 impulse;                        // on a
        Vector3 relativeVelocity;               // a minus b
    };
    struct QueuedTrigger {
        ContactPhase phase;
        Ref<Collider> trigger, other;
    };
    void SyncIn(float dt);
    void SyncOut();
    void Queue();
    void Deliver(Collider* self, Collider* other, const QueuedContact& q, bool flip);
    void DeliverTrigger(Collider* self, Collider* other, ContactPhase phase);

    Scene* _scene;
    PhysicsWorld _world;
    std::vector<Rigidbody*> _rigidbodies;
    std::vector<Collider*> _colliders;  // with their own bodies
    std::vector<QueuedContact> _queuedContacts;
    std::vector<QueuedTrigger> _queuedTriggers;
    uint32_t _layerMatrixVersion = 0;
};

}  // namespace engine
