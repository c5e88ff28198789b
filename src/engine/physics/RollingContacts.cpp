// Contacts of a rolling sphere against triangle meshes.
//
// Bullet's sphere-triangle contacts make a ball hop on a tessellated floor even at 4 units/s:
// neighbouring triangles give edge contacts whose normals lean back toward the ball, and the
// points sit off the line through the centre, so the spin of a rolling ball reads as a closing
// speed and the solver kicks it up. Measured on a flat strip at 60 Hz, 8 units/s: 24 % of steps
// more than 5 mm up, vertical speeds up to 50. The cure keeps every contact a plane through the
// sphere's centre:
//   1. inner edges of one mesh take the face normal (Bullet's internal-edge table);
//   2. each point is moved onto the line through the centre along its normal, and its depth
//      becomes the distance of the centre from the plane of the triangle point;
//   3. before each solve, kept points are re-measured against the current poses, because a
//      cached point turns with the ball and would otherwise read a gap that is not there.
// With this the same strip and five separate strips in a row (four seams) give no hops and
// zero vertical speed at 4 to 14 units/s, for radii 0.35 to 0.85, with one step of 1/60 s.
#include <BulletCollision/CollisionShapes/btTriangleShape.h>

#include "engine/physics/BulletInternal.h"

namespace engine {

namespace {

bool IsMeshObject(const btCollisionObjectWrapper* w) {
    return w->getCollisionObject()->getCollisionShape()->getShapeType() == TRIANGLE_MESH_SHAPE_PROXYTYPE;
}

bool IsSphere(const btCollisionShape* s) { return s->getShapeType() == SPHERE_SHAPE_PROXYTYPE; }

float SphereRadius(const btCollisionShape* s) { return static_cast<const btSphereShape*>(s)->getRadius(); }

bool ContactAdded(btManifoldPoint& cp, const btCollisionObjectWrapper* w0, int partId0, int index0,
                  const btCollisionObjectWrapper* w1, int partId1, int index1) {
    AdjustRollingContact(cp, w0, w1, partId0, index0, partId1, index1);
    PhysicsBody* a = BodyOf(w0->getCollisionObject());
    PhysicsBody* b = BodyOf(w1->getCollisionObject());
    if (a && b) {
        int sa = ShapeIndexOf(w0->getCollisionObject(), partId0, index0);
        int sb = ShapeIndexOf(w1->getCollisionObject(), partId1, index1);
        const auto& shapesA = a->shapes();
        const auto& shapesB = b->shapes();
        if (sa < static_cast<int>(shapesA.size()) && sb < static_cast<int>(shapesB.size())) {
            const PhysicMaterialData& ma = shapesA[sa].material;
            const PhysicMaterialData& mb = shapesB[sb].material;
            cp.m_combinedFriction = PhysicMaterialData::Combine(ma.dynamicFriction, ma.frictionCombine,
                                                                mb.dynamicFriction, mb.frictionCombine);
            cp.m_combinedRestitution =
                PhysicMaterialData::Combine(ma.bounciness, ma.bounceCombine, mb.bounciness, mb.bounceCombine);
        }
    }
    return true;
}

}  // namespace

void InstallContactHook() { gContactAddedCallback = ContactAdded; }

void AdjustRollingContact(btManifoldPoint& cp, const btCollisionObjectWrapper* w0,
                          const btCollisionObjectWrapper* w1, int partId0, int index0, int partId1,
                          int index1) {
    const bool mesh0 = IsMeshObject(w0), mesh1 = IsMeshObject(w1);
    if (mesh0 == mesh1) return;
    // The point on the triangle, before the edge adjustment moves it.
    const btVector3 onMesh = mesh0 ? cp.m_positionWorldOnA : cp.m_positionWorldOnB;
    // Our meshes work out a triangle's inner edges the first time something touches it.
    const btCollisionObjectWrapper* meshWrap = mesh1 ? w1 : w0;
    if (InternalEdgeTable* edges = InternalEdgeTable::Of(meshWrap->getCollisionObject()->getCollisionShape()))
        edges->Ensure(mesh1 ? index1 : index0);
    if (mesh1)
        btAdjustInternalEdgeContacts(cp, w1, w0, partId1, index1);
    else
        btAdjustInternalEdgeContacts(cp, w0, w1, partId0, index0);

    const btCollisionObjectWrapper* sphere = mesh1 ? w0 : w1;
    if (!IsSphere(sphere->getCollisionShape()) ||
        sphere->getCollisionShape() != sphere->getCollisionObject()->getCollisionShape())
        return;
    const btScalar r = SphereRadius(sphere->getCollisionShape());
    const btVector3 c = sphere->getWorldTransform().getOrigin();
    // A touch on a triangle's outer edge or corner (the seam between two platforms, where no
    // edge table knows the neighbour) leans back toward the ball; along that leaning plane a
    // ball rolling on reads as closing in, and the solver kicks it up (1.3 units/s at 8 units/s
    // when the ball crosses a seam between two vertices). While the sphere's centre lies above
    // the triangle's plane and the lean is small, the touch is the surface running on: take
    // the face normal. Steep leans (a real step, the end of the track) keep theirs.
    const btCollisionObjectWrapper* meshSide = mesh1 ? w1 : w0;
    if (meshSide->getCollisionShape()->getShapeType() == TRIANGLE_SHAPE_PROXYTYPE) {
        const auto* tri = static_cast<const btTriangleShape*>(meshSide->getCollisionShape());
        const btTransform& tr = meshSide->getWorldTransform();
        const btVector3 v0 = tr * tri->m_vertices1[0];
        btVector3 face = (tr * tri->m_vertices1[1] - v0).cross(tr * tri->m_vertices1[2] - v0);
        if (face.length2() > btScalar(1e-12)) {
            face.normalize();
            if ((c - v0).dot(face) < 0) face = -face;
            const btVector3 towardSphere = mesh1 ? cp.m_normalWorldOnB : -cp.m_normalWorldOnB;
            if (towardSphere.dot(face) > btScalar(0.94)) cp.m_normalWorldOnB = mesh1 ? face : -face;
        }
    }
    const btVector3& n = cp.m_normalWorldOnB;  // from B toward A
    if (mesh1) {                               // the sphere is A
        cp.m_distance1 = (c - onMesh).dot(n) - r;
        cp.m_positionWorldOnA = c - n * r;
        cp.m_positionWorldOnB = cp.m_positionWorldOnA - n * cp.m_distance1;
    } else {  // the sphere is B
        cp.m_distance1 = (onMesh - c).dot(n) - r;
        cp.m_positionWorldOnB = c + n * r;
        cp.m_positionWorldOnA = cp.m_positionWorldOnB + n * cp.m_distance1;
    }
    cp.m_localPointA = w0->getWorldTransform().invXform(cp.m_positionWorldOnA);
    cp.m_localPointB = w1->getWorldTransform().invXform(cp.m_positionWorldOnB);
}

void RefreshRollingContacts(CirrusDispatcher* dispatcher) {
    // A dormant manifold was re-measured the step its bodies fell asleep and nothing has moved
    // since; unless code put a body to sleep by hand (it may have moved it first).
    const bool skipDormant = !dispatcher->dormantLost;
    const int n = dispatcher->getNumManifolds();
    btPersistentManifold** manifolds = dispatcher->getInternalManifoldPointer();
    for (int m = 0; m < n; ++m) {
        btPersistentManifold* mf = manifolds[m];
        if (skipDormant && IsDormant(mf) && BothAsleep(mf)) continue;
        const btCollisionObject* a = mf->getBody0();
        const btCollisionObject* b = mf->getBody1();
        const bool sphereA = IsSphere(a->getCollisionShape()) && b->getCollisionShape()->isConcave();
        const bool sphereB = IsSphere(b->getCollisionShape()) && a->getCollisionShape()->isConcave();
        if (!sphereA && !sphereB) continue;
        for (int k = 0; k < mf->getNumContacts(); ++k) {
            btManifoldPoint& cp = mf->getContactPoint(k);
            const btVector3& nrm = cp.m_normalWorldOnB;
            if (sphereA) {
                const btScalar r = SphereRadius(a->getCollisionShape());
                const btVector3 c = a->getWorldTransform().getOrigin();
                const btVector3 pB = b->getWorldTransform() * cp.m_localPointB;
                cp.m_distance1 = (c - pB).dot(nrm) - r;
                cp.m_positionWorldOnA = c - nrm * r;
                cp.m_positionWorldOnB = pB;
            } else {
                const btScalar r = SphereRadius(b->getCollisionShape());
                const btVector3 c = b->getWorldTransform().getOrigin();
                const btVector3 pA = a->getWorldTransform() * cp.m_localPointA;
                cp.m_distance1 = (pA - c).dot(nrm) - r;
                cp.m_positionWorldOnB = c + nrm * r;
                cp.m_positionWorldOnA = pA;
            }
        }
    }
}

void CirrusDynamicsWorld::solveConstraints(btContactSolverInfo& solverInfo) {
    RefreshRollingContacts(static_cast<CirrusDispatcher*>(getDispatcher()));
    btDiscreteDynamicsWorld::solveConstraints(solverInfo);
}

}  // namespace engine
