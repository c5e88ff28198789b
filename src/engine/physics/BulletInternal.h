#pragma once
// Private to engine/physics: the Bullet objects behind the public physics classes and the
// conversions between our math types and Bullet's. Never include this outside this folder.
#include <BulletCollision/CollisionDispatch/btInternalEdgeUtility.h>
#include <BulletCollision/CollisionDispatch/btSimulationIslandManager.h>
#include <btBulletDynamicsCommon.h>

#include <memory>
#include <unordered_map>
#include <vector>

#include "engine/core/Quaternion.h"
#include "engine/core/Vector.h"
#include "engine/physics/InternalEdgeTable.h"
#include "engine/physics/PhysicsBody.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/TriangleMeshShape.h"

namespace engine {

inline btVector3 ToBt(Vector3 v) { return {v.x, v.y, v.z}; }
inline Vector3 FromBt(const btVector3& v) { return {v.x(), v.y(), v.z()}; }
inline btQuaternion ToBt(const Quaternion& q) { return {q.x, q.y, q.z, q.w}; }
inline Quaternion FromBt(const btQuaternion& q) { return {q.x(), q.y(), q.z(), q.w()}; }

struct TriangleMeshShape::Impl {
    std::unique_ptr<btTriangleIndexVertexArray> arrays;
    std::unique_ptr<btOptimizedBvh> tree;  // null when Bullet built (and owns) the shape's tree
    std::unique_ptr<btBvhTriangleMeshShape> shape;
    std::unique_ptr<btTriangleInfoMap> edges;
    std::unique_ptr<InternalEdgeTable> lazyEdges;  // fills `edges` as contacts ask; null for Bullet's build
};

struct PhysicsBody::Impl {
    std::unique_ptr<btRigidBody> body;
    std::unique_ptr<btDefaultMotionState> motion;  // kinematic bodies only
    std::unique_ptr<btCollisionShape> root;        // null when the root is a shared mesh
    std::vector<std::unique_ptr<btCollisionShape>> children;
    btCollisionShape* rootShape = nullptr;
    bool compound = false;
    bool inWorld = false;
    // A kinematic body's last saved motion came from standing still at standingAt.
    bool standing = false;
    btTransform standingAt;
    btScalar standingStep = 0;
};

// Bullet's world with two changes: before the solver runs, contacts of spheres against
// triangle meshes are refreshed against the current poses (see RollingContacts.cpp); and
// the motion of a step is predicted for awake bodies only (Bullet predicts every body's,
// although a sleeping one stands still and is predicted afresh the step it wakes).
//
// Bullet walks every collision object (the level's static track too) to refresh bounds and to
// save kinematic motion; static bodies sleep from the moment they join the world and are never
// kinematic, so both walk only the bodies that can move (dynamic and kinematic; Bullet counts a
// kinematic body as static too), in Bullet's own order.
//
// Bullet's islands walk every collision object twice a step to number the bodies that can
// move; the level's static track takes no part in them, so the walks skip it and give every
// moving body the number, tags and marks Bullet would.
class CirrusDynamicsWorld;
class CirrusIslands : public btSimulationIslandManager {
public:
    explicit CirrusIslands(CirrusDynamicsWorld* world) : _world(world) {}
    void updateActivationState(btCollisionWorld* world, btDispatcher* dispatcher) override;
    void storeIslandActivationState(btCollisionWorld* world) override;

private:
    CirrusDynamicsWorld* _world;
};

class CirrusDynamicsWorld : public btDiscreteDynamicsWorld {
public:
    CirrusDynamicsWorld(btDispatcher* dispatcher, btBroadphaseInterface* broadphase,
                        btConstraintSolver* solver, btCollisionConfiguration* config);
    void solveConstraints(btContactSolverInfo& solverInfo) override;
    void updateAabbs() override;
    void addRigidBody(btRigidBody* body) override;
    void addRigidBody(btRigidBody* body, int group, int mask) override;
    void removeRigidBody(btRigidBody* body) override;
    // The bodies that can move (not static geometry), in world order.
    const std::vector<btRigidBody*>& Movers();

protected:
    void predictUnconstraintMotion(btScalar timeStep) override;
    void saveKinematicState(btScalar timeStep) override;

private:
    // A body just added: among the movers, or left out of the islands for good.
    void Joined(btRigidBody* body);
    std::vector<btRigidBody*> _movers;  // in the world, not static geometry
    bool _moversInOrder = true;         // bodies join at the end of both lists
    CirrusIslands _islands{this};
};

// A manifold whose two bodies slept through a gathered step (neither is awake, or one is
// static): nothing changes its points until one of them wakes, so the step neither re-measures
// them nor reads them for reports. The mark sits in a field Bullet 3.24 reads only when it
// serialises a world (m_companionIdA); a manifold from Bullet's pool starts unmarked.
constexpr int kDormantManifold = 0x5eeb;
inline bool IsDormant(const btPersistentManifold* m) { return m->m_companionIdA == kDormantManifold; }
// The same for a trigger's manifold, whose overlap was tested while both sides slept: the
// dispatcher keeps the answer (see triggerTouch) until one of them wakes.
constexpr int kDormantTrigger = 0x5eec;
inline bool IsDormantTrigger(const btPersistentManifold* m) { return m->m_companionIdA == kDormantTrigger; }
inline void MarkDormant(btPersistentManifold* m, bool dormant) {
    m->m_companionIdA = dormant ? kDormantManifold : 0;
}
inline bool BothAsleep(const btPersistentManifold* m) {
    return !m->getBody0()->isActive() && !m->getBody1()->isActive();
}

// Bullet's dispatcher, telling the world when a dormant manifold goes away or is emptied (a
// body left the world or was rebuilt, a pair split in the broadphase): the pairs it kept
// touching are then checked afresh.
class CirrusDispatcher : public btCollisionDispatcher {
public:
    using btCollisionDispatcher::btCollisionDispatcher;
    void releaseManifold(btPersistentManifold* m) override {
        if (IsDormant(m)) dormantLost = true;
        if (IsDormantTrigger(m)) triggerTouch.erase(m);
        btCollisionDispatcher::releaseManifold(m);
    }
    void clearManifold(btPersistentManifold* m) override {
        if (IsDormant(m)) dormantLost = true;
        btCollisionDispatcher::clearManifold(m);
    }
    // Bullet asks every broadphase pair and skips those whose bodies both sleep (most of a
    // level's); this skips them before the call.
    void dispatchAllCollisionPairs(btOverlappingPairCache* pairs, const btDispatcherInfo& info,
                                   btDispatcher* dispatcher) override;
    bool dormantLost = false;
    struct Touch {
        bool touching = false;
        int shape0 = 0, shape1 = 0;
    };
    std::unordered_map<const btPersistentManifold*, Touch> triggerTouch;
    bool triggersLost = false;  // static geometry moved: every kept answer is asked again
};

struct PhysicsWorld::Impl {
    std::unique_ptr<btDefaultCollisionConfiguration> config;
    std::unique_ptr<CirrusDispatcher> dispatcher;
    std::unique_ptr<btDbvtBroadphase> broadphase;
    std::unique_ptr<btSequentialImpulseConstraintSolver> solver;
    std::unique_ptr<CirrusDynamicsWorld> world;
    std::unique_ptr<btOverlapFilterCallback> filter;
    std::vector<PhysicsHinge*> hinges;
    struct PairKey {
        uint64_t a, b;
        int shapeA, shapeB;
        auto operator<=>(const PairKey&) const = default;
    };
    struct LivePair {
        PairKey key;
        PhysicsBody* a;
        PhysicsBody* b;
        bool trigger;
        bool kept = false;  // a manifold that fell asleep this step holds it touching
    };
    std::vector<LivePair> previous;  // touching pairs of the last step, sorted by key
    // Touching pairs held by dormant manifolds, sorted by key: no report while they sleep; they
    // join `previous` again the step either body wakes.
    std::vector<LivePair> dormant;
};

PhysicsBody* BodyOf(const btCollisionObject* o);
// The shape index of a contact on this object: the compound child, or 0.
int ShapeIndexOf(const btCollisionObject* o, int partId, int index);
// Installs the contact-added hook (edge adjustment, rolling sphere contacts, materials).
void InstallContactHook();
// Rewrites one new contact of a sphere against a mesh triangle; see RollingContacts.cpp.
void AdjustRollingContact(btManifoldPoint& cp, const btCollisionObjectWrapper* w0,
                          const btCollisionObjectWrapper* w1, int partId0, int index0, int partId1,
                          int index1);
void RefreshRollingContacts(CirrusDispatcher* dispatcher);

}  // namespace engine
