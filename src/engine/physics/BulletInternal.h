#pragma once
// Private to engine/physics: the Bullet objects behind the public physics classes and the
// conversions between our math types and Bullet's. Never include this outside this folder.
#include <BulletCollision/CollisionDispatch/btInternalEdgeUtility.h>
#include <btBulletDynamicsCommon.h>

#include <memory>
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
};

// Bullet's world with two changes: before the solver runs, contacts of spheres against
// triangle meshes are refreshed against the current poses (see RollingContacts.cpp); and
// the motion of a step is predicted for awake bodies only (Bullet predicts every body's,
// although a sleeping one stands still and is predicted afresh the step it wakes).
class CirrusDynamicsWorld : public btDiscreteDynamicsWorld {
public:
    using btDiscreteDynamicsWorld::btDiscreteDynamicsWorld;
    void solveConstraints(btContactSolverInfo& solverInfo) override;

protected:
    void predictUnconstraintMotion(btScalar timeStep) override;
};

struct PhysicsWorld::Impl {
    std::unique_ptr<btDefaultCollisionConfiguration> config;
    std::unique_ptr<btCollisionDispatcher> dispatcher;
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
    };
    std::vector<LivePair> previous;  // touching pairs of the last step, sorted by key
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
void RefreshRollingContacts(btDispatcher* dispatcher);

}  // namespace engine
