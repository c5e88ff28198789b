#include "engine/physics/PhysicsWorld.h"

#include <algorithm>

#include "engine/core/Assert.h"
#include "engine/physics/BulletInternal.h"
#include "engine/physics/PhysicsHinge.h"

namespace engine {

namespace {

// A pair counts as touching when one of its points is this close (units).
constexpr float kContactOffset = 0.01f;

bool HasRigidbody(const PhysicsBody* b) {
    return b->type() != BodyType::Static || b->attachedTo() != nullptr;
}

const PhysicsBody* Owner(const PhysicsBody* b) { return b->attachedTo() ? b->attachedTo() : b; }

class LayerFilter : public btOverlapFilterCallback {
public:
    explicit LayerFilter(const PhysicsWorld* w) : world(w) {}
    bool needBroadphaseCollision(btBroadphaseProxy* p0, btBroadphaseProxy* p1) const override {
        if (!(p0->m_collisionFilterGroup & p1->m_collisionFilterMask) ||
            !(p1->m_collisionFilterGroup & p0->m_collisionFilterMask))
            return false;
        const PhysicsBody* a = BodyOf(static_cast<const btCollisionObject*>(p0->m_clientObject));
        const PhysicsBody* b = BodyOf(static_cast<const btCollisionObject*>(p1->m_clientObject));
        if (!a || !b) return true;  // query objects
        if (Owner(a) == Owner(b)) return false;
        if (!a->detectCollisions() || !b->detectCollisions()) return false;
        if (!HasRigidbody(a) && !HasRigidbody(b)) return false;
        return world->layers().Collides(a->layer(), b->layer());
    }
    const PhysicsWorld* world;
};

bool Accept(const btCollisionObject* o, int layerMask, bool hitTriggers) {
    const PhysicsBody* b = BodyOf(o);
    if (!b) return false;
    if (!b->detectCollisions()) return false;
    if (b->isTrigger() && !hitTriggers) return false;
    return (layerMask >> b->layer()) & 1;
}

struct RayAll : btCollisionWorld::RayResultCallback {
    btVector3 from, to;
    int mask;
    bool triggers;
    std::vector<WorldHit> hits;
    float length;
    bool needsCollision(btBroadphaseProxy* proxy) const override {
        return Accept(static_cast<const btCollisionObject*>(proxy->m_clientObject), mask, triggers);
    }
    btScalar addSingleResult(btCollisionWorld::LocalRayResult& r, bool normalInWorld) override {
        WorldHit h;
        h.body = BodyOf(r.m_collisionObject);
        const int part = r.m_localShapeInfo ? r.m_localShapeInfo->m_triangleIndex : 0;
        h.shape = ShapeIndexOf(r.m_collisionObject, -1, part);
        btVector3 n = normalInWorld
                          ? r.m_hitNormalLocal
                          : r.m_collisionObject->getWorldTransform().getBasis() * r.m_hitNormalLocal;
        h.normal = FromBt(n.normalized());
        h.point = FromBt(from.lerp(to, r.m_hitFraction));
        h.distance = r.m_hitFraction * length;
        hits.push_back(h);
        return m_closestHitFraction;  // keep looking
    }
};

// A sphere already overlapping the start of a sweep is never hit (see addSingleResult).
// For a sphere collider that is a distance check; left to the sweep, the convex time of
// impact iterates to its limit from inside (a ball probing the ground from its own centre
// cost half a fixed step).
bool StartsInside(const btCollisionObject* o, const btVector3& start, btScalar radius) {
    const btCollisionShape* shape = o->getCollisionShape();
    if (shape->getShapeType() != SPHERE_SHAPE_PROXYTYPE) return false;
    const btScalar reach = radius + static_cast<const btSphereShape*>(shape)->getRadius();
    return (o->getWorldTransform().getOrigin() - start).length2() < reach * reach;
}

struct SweepClosest : btCollisionWorld::ClosestConvexResultCallback {
    int mask;
    bool triggers;
    btScalar radius;
    SweepClosest(const btVector3& f, const btVector3& t, int m, bool tr, btScalar r)
        : ClosestConvexResultCallback(f, t), mask(m), triggers(tr), radius(r) {}
    bool needsCollision(btBroadphaseProxy* proxy) const override {
        const auto* o = static_cast<const btCollisionObject*>(proxy->m_clientObject);
        return Accept(o, mask, triggers) && !StartsInside(o, m_convexFromWorld, radius);
    }
    btScalar addSingleResult(btCollisionWorld::LocalConvexResult& r, bool normalInWorld) override {
        if (r.m_hitFraction <= 0) return m_closestHitFraction;  // overlapping at the start
        shapeIndex = r.m_localShapeInfo ? r.m_localShapeInfo->m_triangleIndex : 0;
        return ClosestConvexResultCallback::addSingleResult(r, normalInWorld);
    }
    int shapeIndex = 0;
};

struct OverlapCollect : btCollisionWorld::ContactResultCallback {
    const btCollisionObject* probe = nullptr;
    int mask;
    bool triggers;
    std::vector<WorldOverlap> found;
    bool needsCollision(btBroadphaseProxy* proxy) const override {
        return Accept(static_cast<const btCollisionObject*>(proxy->m_clientObject), mask, triggers);
    }
    btScalar addSingleResult(btManifoldPoint& cp, const btCollisionObjectWrapper* w0, int partId0, int index0,
                             const btCollisionObjectWrapper* w1, int partId1, int index1) override {
        if (cp.getDistance() > 0) return 0;
        // The query sphere is usually object 0, but algorithms that swap their pair (a compound
        // body, several colliders on one object) report it as object 1.
        const bool swapped = w1->getCollisionObject() == probe;
        const btCollisionObject* o = (swapped ? w0 : w1)->getCollisionObject();
        if (PhysicsBody* body = BodyOf(o))
            found.push_back(
                {body, swapped ? ShapeIndexOf(o, partId0, index0) : ShapeIndexOf(o, partId1, index1)});
        return 0;
    }
};

struct TouchTest : btCollisionWorld::ContactResultCallback {
    bool touching = false;
    int shape0 = 0, shape1 = 0;
    btScalar addSingleResult(btManifoldPoint& cp, const btCollisionObjectWrapper* w0, int partId0, int index0,
                             const btCollisionObjectWrapper* w1, int partId1, int index1) override {
        if (cp.getDistance() > 0 || touching) return 0;
        touching = true;
        shape0 = ShapeIndexOf(w0->getCollisionObject(), partId0, index0);
        shape1 = ShapeIndexOf(w1->getCollisionObject(), partId1, index1);
        return 0;
    }
};

// Merges the key-sorted pairs `more` into the key-sorted `into`.
void MergeSorted(std::vector<PhysicsWorld::Impl::LivePair>& into,
                 const std::vector<PhysicsWorld::Impl::LivePair>& more) {
    if (more.empty()) return;
    std::vector<PhysicsWorld::Impl::LivePair> merged;
    merged.reserve(into.size() + more.size());
    std::merge(into.begin(), into.end(), more.begin(), more.end(), std::back_inserter(merged),
               [](const auto& x, const auto& y) { return x.key < y.key; });
    into = std::move(merged);
}

}  // namespace

PhysicsBody* BodyOf(const btCollisionObject* o) {
    return o ? static_cast<PhysicsBody*>(o->getUserPointer()) : nullptr;
}

int ShapeIndexOf(const btCollisionObject* o, int partId, int index) {
    const PhysicsBody* b = BodyOf(o);
    if (!b || !b->impl()->compound) return 0;
    (void)partId;
    return std::clamp(index, 0, std::max(0, static_cast<int>(b->shapes().size()) - 1));
}

void CirrusDynamicsWorld::predictUnconstraintMotion(btScalar timeStep) {
    for (int i = 0; i < m_nonStaticRigidBodies.size(); ++i) {
        btRigidBody* body = m_nonStaticRigidBodies[i];
        if (body->isStaticOrKinematicObject() || !body->isActive()) continue;
        body->applyDamping(timeStep);
        body->predictIntegratedTransform(timeStep, body->getInterpolationWorldTransform());
    }
}

namespace {
// Dynamic and kinematic bodies (sensors riding a body too); Bullet flags a kinematic body,
// and a dynamic one that is only a trigger, as static.
bool Moves(const btRigidBody* body) {
    const PhysicsBody* b = BodyOf(body);
    return b ? b->type() != BodyType::Static : !body->isStaticObject() || body->isKinematicObject();
}

// What a step leaves on static geometry in Bullet's islands; it never changes after that.
void MarkOutOfIslands(btCollisionObject* o) {
    o->setIslandTag(-1);
    o->setCompanionId(-2);
    o->setHitFraction(1);
}

}  // namespace

CirrusDynamicsWorld::CirrusDynamicsWorld(btDispatcher* dispatcher, btBroadphaseInterface* broadphase,
                                         btConstraintSolver* solver, btCollisionConfiguration* config)
    : btDiscreteDynamicsWorld(dispatcher, broadphase, solver, config) {
    if (m_ownsIslandManager) {
        m_islandManager->~btSimulationIslandManager();
        btAlignedFree(m_islandManager);
    }
    m_islandManager = &_islands;
    m_ownsIslandManager = false;
}

void CirrusDynamicsWorld::addRigidBody(btRigidBody* body) {
    btDiscreteDynamicsWorld::addRigidBody(body);
    Joined(body);
}

void CirrusDynamicsWorld::addRigidBody(btRigidBody* body, int group, int mask) {
    btDiscreteDynamicsWorld::addRigidBody(body, group, mask);
    Joined(body);
}

void CirrusDynamicsWorld::Joined(btRigidBody* body) {
    if (Moves(body))
        _movers.push_back(body);
    else
        MarkOutOfIslands(body);
}

// Bullet moves the last object into a removed one's place, so the order drifts from ours.
const std::vector<btRigidBody*>& CirrusDynamicsWorld::Movers() {
    auto byIndex = [](const btCollisionObject* x, const btCollisionObject* y) {
        return x->getWorldArrayIndex() < y->getWorldArrayIndex();
    };
    if (!_moversInOrder) std::sort(_movers.begin(), _movers.end(), byIndex);
    _moversInOrder = true;
    return _movers;
}

void CirrusIslands::updateActivationState(btCollisionWorld* world, btDispatcher* dispatcher) {
    int index = 0;
    for (btRigidBody* body : _world->Movers()) {
        if (!body->isStaticOrKinematicObject()) body->setIslandTag(index++);
        body->setCompanionId(-1);
        body->setHitFraction(1);
    }
    initUnionFind(index);
    findUnions(dispatcher, world);
}

void CirrusIslands::storeIslandActivationState(btCollisionWorld*) {
    int index = 0;
    for (btRigidBody* body : _world->Movers()) {
        if (body->isStaticOrKinematicObject()) {
            body->setIslandTag(-1);
            body->setCompanionId(-2);
            continue;
        }
        body->setIslandTag(getUnionFind().find(index));
        getUnionFind().getElement(index).m_sz = body->getWorldArrayIndex();
        body->setCompanionId(-1);
        ++index;
    }
}

void CirrusDynamicsWorld::removeRigidBody(btRigidBody* body) {
    std::erase(_movers, body);
    _moversInOrder = false;  // the world's last object takes the removed one's place
    btDiscreteDynamicsWorld::removeRigidBody(body);
}

void CirrusDynamicsWorld::saveKinematicState(btScalar timeStep) {
    for (btRigidBody* body : _movers) {
        if (body->getActivationState() == ISLAND_SLEEPING || !body->isKinematicObject()) continue;
        // A kinematic body standing where it stood (a far mover waiting) gets the velocity it
        // got the last step from the same poses: Bullet would work it out again bit for bit.
        PhysicsBody* owner = BodyOf(body);
        btMotionState* motion = body->getMotionState();
        if (!owner || !motion) {
            body->saveKinematicState(timeStep);
            continue;
        }
        PhysicsBody::Impl& rest = *owner->impl();
        btTransform target;
        motion->getWorldTransform(target);
        const bool still =
            target == body->getWorldTransform() && target == body->getInterpolationWorldTransform();
        if (still && rest.standing && rest.standingStep == timeStep && target == rest.standingAt) continue;
        body->saveKinematicState(timeStep);
        rest.standing = still;
        rest.standingAt = target;
        rest.standingStep = timeStep;
    }
}

void CirrusDynamicsWorld::updateAabbs() {
    if (getForceUpdateAllAabbs()) {
        btDiscreteDynamicsWorld::updateAabbs();
        return;
    }
#if CIRRUS_ASSERTS_ON
    for (int i = 0; i < m_collisionObjects.size(); ++i) {
        const auto* body = btRigidBody::upcast(m_collisionObjects[i]);
        CIRRUS_ASSERT(!body || Moves(body) || !body->isActive(),
                      "static geometry is awake: its bounds would not follow it");
        CIRRUS_ASSERT(
            !body || !Moves(body) || std::find(_movers.begin(), _movers.end(), body) != _movers.end(),
            "a moving body is not counted among the movers");
    }
#endif
    // The broadphase sees the bounds in Bullet's order (it decides the order pairs are found in).
    for (btRigidBody* body : Movers())
        if (body->isActive()) updateSingleAabb(body);
}

void CirrusDispatcher::dispatchAllCollisionPairs(btOverlappingPairCache* pairs, const btDispatcherInfo& info,
                                                 btDispatcher* dispatcher) {
    if (info.m_deterministicOverlappingPairs) {
        btCollisionDispatcher::dispatchAllCollisionPairs(pairs, info, dispatcher);
        return;
    }
    // As Bullet's walk with its near callback, which returns at once for two sleepers.
    btBroadphasePairArray& all = pairs->getOverlappingPairArray();
    const btNearCallback near = getNearCallback();
    for (int i = 0; i < all.size(); ++i) {
        btBroadphasePair& pair = all[i];
        const auto* a = static_cast<const btCollisionObject*>(pair.m_pProxy0->m_clientObject);
        const auto* b = static_cast<const btCollisionObject*>(pair.m_pProxy1->m_clientObject);
        if (!a->isActive() && !b->isActive()) continue;
        near(pair, *this, info);
    }
}

PhysicsWorld::PhysicsWorld() : _impl(std::make_unique<Impl>()) {
    InstallContactHook();
    // A level keeps a few dozen pairs in contact; Bullet's default pools (4096 manifolds and
    // algorithms, 4 MB) sat idle. Past its pool Bullet takes from the heap, so only memory changes.
    btDefaultCollisionConstructionInfo pools;
    pools.m_defaultMaxPersistentManifoldPoolSize = 256;
    pools.m_defaultMaxCollisionAlgorithmPoolSize = 256;
    _impl->config = std::make_unique<btDefaultCollisionConfiguration>(pools);
    _impl->dispatcher = std::make_unique<CirrusDispatcher>(_impl->config.get());
    _impl->broadphase = std::make_unique<btDbvtBroadphase>();
    _impl->solver = std::make_unique<btSequentialImpulseConstraintSolver>();
    _impl->world = std::make_unique<CirrusDynamicsWorld>(_impl->dispatcher.get(), _impl->broadphase.get(),
                                                         _impl->solver.get(), _impl->config.get());
    _impl->world->setGravity(ToBt(_gravity));
    _impl->filter = std::make_unique<LayerFilter>(this);
    _impl->world->getPairCache()->setOverlapFilterCallback(_impl->filter.get());
    _impl->world->getSolverInfo().m_splitImpulse = true;
    // Bounds follow what moves: Bullet refreshes those of awake bodies, and a static or
    // sleeping body moved by code refreshes its own (PhysicsBody::SetPose). A level's track
    // costs the step nothing while it stands still.
    _impl->world->setForceUpdateAllAabbs(false);
}

PhysicsWorld::~PhysicsWorld() {
    for (PhysicsHinge* h : _impl->hinges) {
        h->Break();
        h->_world = nullptr;  // hinges that outlive the world let go of nothing later
    }
    _impl->hinges.clear();
    // Bodies still owned by components outlive nothing: detach them so their destructors
    // do not touch a dead world.
    for (PhysicsBody* b : _bodies) {
        if (b->_impl->inWorld) _impl->world->removeRigidBody(b->_impl->body.get());
        b->_impl->inWorld = false;
        b->_world = nullptr;
    }
    _bodies.clear();
}

void PhysicsWorld::gravity(Vector3 g) {
    _gravity = g;
    _impl->world->setGravity(ToBt(g));
    for (PhysicsBody* b : _bodies) b->ApplyGravity();
}

void PhysicsWorld::layers(const LayerCollisionMatrix& m) {
    if (m == _layers) return;
    _layers = m;
    // New proxies drop their pairs and find them again through the filter on the next step.
    for (PhysicsBody* b : _bodies)
        if (b->_impl->inWorld) _impl->world->refreshBroadphaseProxy(b->_impl->body.get());
}

std::unique_ptr<PhysicsBody> PhysicsWorld::CreateBody(const BodySettings& settings) {
    std::unique_ptr<PhysicsBody> body(new PhysicsBody(this, _nextSerial++, settings));
    _bodies.push_back(body.get());
    return body;
}

std::unique_ptr<PhysicsHinge> PhysicsWorld::CreateHinge(PhysicsBody* a, PhysicsBody* b, Vector3 anchor,
                                                        Vector3 axis) {
    std::unique_ptr<PhysicsHinge> h(new PhysicsHinge(this, a, b, anchor, axis));
    _impl->hinges.push_back(h.get());
    return h;
}

void PhysicsWorld::Forget(PhysicsBody* body) {
    _bodies.erase(std::remove(_bodies.begin(), _bodies.end(), body), _bodies.end());
    const auto involves = [&](const Impl::LivePair& p) { return p.a == body || p.b == body; };
    std::erase_if(_impl->previous, involves);
    std::erase_if(_impl->dormant, involves);
    for (PhysicsHinge* h : _impl->hinges)
        if (h->_a == body || h->_b == body) h->Break();
    std::erase_if(_contacts, [&](const ContactPairReport& r) { return r.a == body || r.b == body; });
    std::erase_if(_triggers,
                  [&](const TriggerPairReport& r) { return r.trigger == body || r.other == body; });
}

void PhysicsWorld::Step(float dt) {
    if (!(dt > 0)) return;
    for (PhysicsBody* b : _bodies) {
        btRigidBody* rb = b->_impl->body.get();
        if (b->_type == BodyType::Dynamic) {
            const btVector3 w = rb->getAngularVelocity();
            if (b->_maxAngularVelocity >= 0 && w.length() > b->_maxAngularVelocity)
                rb->setAngularVelocity(w * (b->_maxAngularVelocity / w.length()));
            b->_velocityBeforeStep = FromBt(rb->getLinearVelocity());
        } else if (b->_impl->motion) {
            btTransform target;
            b->_impl->motion->getWorldTransform(target);
            b->_velocityBeforeStep = FromBt(target.getOrigin() - rb->getWorldTransform().getOrigin()) / dt;
        } else {
            b->_velocityBeforeStep = Vector3::zero();
        }
    }
    for (PhysicsHinge* h : _impl->hinges) h->BeforeStep(dt);
    // One internal step of exactly dt: the game sees one physics step per fixed step.
    _impl->world->stepSimulation(dt, 0, dt);
    ++_stepCount;
    GatherReports();
}

void PhysicsWorld::GatherReports() {
    _contacts.clear();
    _triggers.clear();
    struct Gathered {
        Impl::LivePair live;
        ContactPairReport report;
    };
    CirrusDispatcher* d = _impl->dispatcher.get();
    const int n = d->getNumManifolds();
    btPersistentManifold** manifolds = d->getInternalManifoldPointer();
    std::vector<Impl::LivePair> previous = std::move(_impl->previous);
    std::vector<Impl::LivePair>& dormant = _impl->dormant;
    // When a dormant manifold went away every sleeping manifold is read again, as if its
    // bodies had just fallen asleep, and the pairs they kept touching are the last step's.
    const bool lost = d->dormantLost;
    d->dormantLost = false;
    if (d->triggersLost && !lost) {
        for (int m = 0; m < n; ++m)
            if (IsDormantTrigger(manifolds[m])) MarkDormant(manifolds[m], false);
        d->triggerTouch.clear();
    }
    d->triggersLost = false;
    if (lost) {
        for (int m = 0; m < n; ++m) MarkDormant(manifolds[m], false);
        d->triggerTouch.clear();
        MergeSorted(previous, dormant);
        dormant.clear();
    }
    // One entry per pair of shapes in each awake manifold, put in key order below. A manifold
    // whose bodies have just fallen asleep only marks the last step's pairs it keeps touching
    // (they go dormant); after that step the manifold is not read at all until a body wakes.
    std::vector<Gathered> now;
    bool woke = false;  // a dormant manifold has an awake body again
    for (int m = 0; m < n; ++m) {
        btPersistentManifold* mf = manifolds[m];
        const bool asleep = BothAsleep(mf);
        if (IsDormant(mf)) {
            if (asleep) continue;
            woke = true;
        }
        PhysicsBody* b0 = BodyOf(mf->getBody0());
        PhysicsBody* b1 = BodyOf(mf->getBody1());
        if (!b0 || !b1) continue;
        const bool trigger = b0->isTrigger() || b1->isTrigger();
        const bool swap = b1->serial() < b0->serial();
        PhysicsBody* a = swap ? b1 : b0;
        PhysicsBody* b = swap ? b0 : b1;
        if (trigger) {
            // A manifold may keep a point from inside the trigger after the shapes have parted
            // (nothing refreshes it along its own normal); ask for fresh points instead, once
            // only while both sides sleep (a crate at rest in a coin's trigger).
            TouchTest probe;
            if (asleep && IsDormantTrigger(mf)) {
                const CirrusDispatcher::Touch& was = d->triggerTouch[mf];
                probe.touching = was.touching;
                probe.shape0 = was.shape0;
                probe.shape1 = was.shape1;
            } else {
                _impl->world->contactPairTest(const_cast<btCollisionObject*>(mf->getBody0()),
                                              const_cast<btCollisionObject*>(mf->getBody1()), probe);
                manifolds =
                    d->getInternalManifoldPointer();  // the test's own manifold may have moved the list
                if (asleep) {
                    d->triggerTouch[mf] = {probe.touching, probe.shape0, probe.shape1};
                    mf->m_companionIdA = kDormantTrigger;
                } else if (IsDormantTrigger(mf)) {
                    d->triggerTouch.erase(mf);
                    MarkDormant(mf, false);
                }
            }
            if (!probe.touching) continue;
            const int sa = swap ? probe.shape1 : probe.shape0, sb = swap ? probe.shape0 : probe.shape1;
            Impl::PairKey key{a->serial(), b->serial(), sa, sb};
            now.push_back(Gathered{{key, a, b, true}, {}});
            continue;
        }
        // A sleeping body on static geometry (or on another sleeper) keeps its pair alive
        // without a report each step: nothing moved, and a level's resting props would
        // otherwise cost every step a callback each.
        MarkDormant(mf, asleep);
        const size_t first = now.size();  // this manifold's entries start here
        Impl::PairKey kept{};             // the last key a sleeping manifold looked up
        for (int k = 0; k < mf->getNumContacts(); ++k) {
            const btManifoldPoint& cp = mf->getContactPoint(k);
            if (cp.getDistance() > kContactOffset) continue;
            int s0 = ShapeIndexOf(mf->getBody0(), cp.m_partId0, cp.m_index0);
            int s1 = ShapeIndexOf(mf->getBody1(), cp.m_partId1, cp.m_index1);
            const int sa = swap ? s1 : s0, sb = swap ? s0 : s1;
            Impl::PairKey key{a->serial(), b->serial(), sa, sb};
            if (asleep) {
                // Touching already: stays touching. Never touched awake: it enters when it wakes.
                if (k > 0 && key == kept) continue;
                kept = key;
                const auto at = std::lower_bound(
                    previous.begin(), previous.end(), key,
                    [](const Impl::LivePair& l, const Impl::PairKey& k) { return l.key < k; });
                if (at != previous.end() && at->key == key) at->kept = true;
                continue;
            }
            Gathered* g = nullptr;
            for (size_t i = first; i < now.size() && !g; ++i)
                if (now[i].live.key == key) g = &now[i];
            if (!g) {
                g = &now.emplace_back();
                g->live = {key, a, b, trigger};
                g->report.a = a;
                g->report.b = b;
                g->report.shapeA = sa;
                g->report.shapeB = sb;
                g->report.relativeVelocity = a->velocityBeforeStep() - b->velocityBeforeStep();
            }
            // m_normalWorldOnB points from body1 toward body0.
            const Vector3 normal = FromBt(swap ? -cp.m_normalWorldOnB : cp.m_normalWorldOnB);
            WorldContactPoint p;
            p.point = FromBt((cp.m_positionWorldOnA + cp.m_positionWorldOnB) * 0.5f);
            p.normal = normal;
            p.separation = cp.getDistance();
            p.impulse = cp.getAppliedImpulse();
            g->report.points.push_back(p);
            g->report.impulse += normal * p.impulse;
        }
    }
    // Pairs of shapes met in several manifolds merge into the first one met: its kind
    // (trigger or not) holds, and the points of later manifolds follow its own.
    std::vector<uint32_t> order(now.size());
    for (uint32_t i = 0; i < order.size(); ++i) order[i] = i;
    std::stable_sort(order.begin(), order.end(),
                     [&](uint32_t x, uint32_t y) { return now[x].live.key < now[y].live.key; });
    std::vector<Gathered*> pairs;
    pairs.reserve(order.size());
    for (uint32_t i : order) {
        Gathered& g = now[i];
        if (!pairs.empty() && pairs.back()->live.key == g.live.key) {
            Gathered& into = *pairs.back();
            if (!g.live.trigger && !into.live.trigger) {
                for (const WorldContactPoint& p : g.report.points) into.report.points.push_back(p);
                into.report.impulse += g.report.impulse;
            }
            continue;
        }
        pairs.push_back(&g);
    }

    // Pairs whose bodies woke are the last step's pairs again: they stay or end now.
    if (woke) {
        std::vector<Impl::LivePair> back;
        size_t sleeping = 0;
        for (const Impl::LivePair& p : dormant) {
            if (p.a->impl()->body->isActive() || p.b->impl()->body->isActive())
                back.push_back(p);
            else
                dormant[sleeping++] = p;
        }
        dormant.resize(sleeping);
        MergeSorted(previous, back);
    }
    std::vector<Impl::LivePair> current;
    current.reserve(pairs.size());
    auto emit = [&](const Impl::LivePair& live, ContactPhase phase, ContactPairReport* report) {
        if (live.trigger) {
            const bool aIsTrigger = live.a->isTrigger();
            TriggerPairReport t;
            t.phase = phase;
            t.trigger = aIsTrigger ? live.a : live.b;
            t.triggerShape = aIsTrigger ? live.key.shapeA : live.key.shapeB;
            t.other = aIsTrigger ? live.b : live.a;
            t.otherShape = aIsTrigger ? live.key.shapeB : live.key.shapeA;
            _triggers.push_back(t);
        } else {
            ContactPairReport r;
            if (report) r = std::move(*report);
            r.a = live.a;
            r.b = live.b;
            r.shapeA = live.key.shapeA;
            r.shapeB = live.key.shapeB;
            r.phase = phase;
            _contacts.push_back(std::move(r));
        }
    };
    // Merge the sorted previous pairs with the sorted current ones; a previous pair kept by
    // a sleeping manifold goes dormant, unreported.
    size_t prev = 0;
    std::vector<Impl::LivePair> fellAsleep;
    auto passPrevious = [&] {
        if (previous[prev].kept) {
            fellAsleep.push_back(previous[prev]);
            fellAsleep.back().kept = false;
        } else
            emit(previous[prev], ContactPhase::Exit, nullptr);
        ++prev;
    };
    for (Gathered* pair : pairs) {
        Gathered& g = *pair;
        const Impl::PairKey& key = g.live.key;
        while (prev < previous.size() && previous[prev].key < key) passPrevious();
        const bool stay = prev < previous.size() && previous[prev].key == key;
        if (stay) ++prev;
        emit(g.live, stay ? ContactPhase::Stay : ContactPhase::Enter, &g.report);
        current.push_back(g.live);
    }
    while (prev < previous.size()) passPrevious();
    _impl->previous = std::move(current);
    MergeSorted(dormant, fellAsleep);
}

PhysicsWorld::Census PhysicsWorld::census() const {
    Census c;
    for (const PhysicsBody* b : _bodies) {
        ++c.bodies;
        if (b->type() == BodyType::Static)
            ++c.staticBodies;
        else if (b->type() == BodyType::Kinematic || b->isTrigger())
            ++c.kinematic;
        else if (b->IsSleeping())
            ++c.asleep;
        else
            ++c.awake;
    }
    c.pairs = _impl->world->getPairCache()->getNumOverlappingPairs();
    c.manifolds = _impl->dispatcher->getNumManifolds();
    return c;
}

bool PhysicsWorld::Raycast(Vector3 origin, Vector3 direction, float maxDistance, WorldHit& hit, int layerMask,
                           bool hitTriggers) const {
    std::vector<WorldHit> all = RaycastAll(origin, direction, maxDistance, layerMask, hitTriggers);
    if (all.empty()) return false;
    hit = all.front();
    return true;
}

std::vector<WorldHit> PhysicsWorld::RaycastAll(Vector3 origin, Vector3 direction, float maxDistance,
                                               int layerMask, bool hitTriggers) const {
    const Vector3 dir = direction.normalized();
    if (dir == Vector3::zero() || !(maxDistance > 0)) return {};
    const float length = std::min(maxDistance, 1e6f);
    RayAll cb;
    cb.from = ToBt(origin);
    cb.to = ToBt(origin + dir * length);
    cb.mask = layerMask;
    cb.triggers = hitTriggers;
    cb.length = length;
    _impl->world->rayTest(cb.from, cb.to, cb);
    std::sort(cb.hits.begin(), cb.hits.end(), [](const WorldHit& a, const WorldHit& b) {
        if (a.distance != b.distance) return a.distance < b.distance;
        return a.body->serial() < b.body->serial();
    });
    // One hit per shape: the nearest.
    std::vector<WorldHit> out;
    for (const WorldHit& h : cb.hits) {
        bool seen = false;
        for (const WorldHit& o : out) seen = seen || (o.body == h.body && o.shape == h.shape);
        if (!seen) out.push_back(h);
    }
    return out;
}

bool PhysicsWorld::SphereCast(Vector3 origin, float radius, Vector3 direction, float maxDistance,
                              WorldHit& hit, int layerMask, bool hitTriggers) const {
    const Vector3 dir = direction.normalized();
    if (dir == Vector3::zero() || !(maxDistance > 0) || !(radius > 0)) return false;
    const float length = std::min(maxDistance, 1e6f);
    btSphereShape sphere(radius);
    const btTransform from(btQuaternion::getIdentity(), ToBt(origin));
    const btTransform to(btQuaternion::getIdentity(), ToBt(origin + dir * length));
    SweepClosest cb(from.getOrigin(), to.getOrigin(), layerMask, hitTriggers, radius);
    _impl->world->convexSweepTest(&sphere, from, to, cb, 0.0f);
    if (!cb.hasHit()) return false;
    hit.body = BodyOf(cb.m_hitCollisionObject);
    hit.shape = ShapeIndexOf(cb.m_hitCollisionObject, -1, cb.shapeIndex);
    hit.point = FromBt(cb.m_hitPointWorld);
    hit.normal = FromBt(cb.m_hitNormalWorld.normalized());
    hit.distance = cb.m_closestHitFraction * length;
    return true;
}

std::vector<WorldOverlap> PhysicsWorld::OverlapSphere(Vector3 center, float radius, int layerMask,
                                                      bool hitTriggers) const {
    if (!(radius > 0)) return {};
    btSphereShape sphere(radius);
    btCollisionObject probe;
    probe.setCollisionShape(&sphere);
    probe.setWorldTransform(btTransform(btQuaternion::getIdentity(), ToBt(center)));
    OverlapCollect cb;
    cb.probe = &probe;
    cb.mask = layerMask;
    cb.triggers = hitTriggers;
    _impl->world->contactTest(&probe, cb);
    std::sort(cb.found.begin(), cb.found.end(), [](const WorldOverlap& a, const WorldOverlap& b) {
        if (a.body->serial() != b.body->serial()) return a.body->serial() < b.body->serial();
        return a.shape < b.shape;
    });
    cb.found.erase(std::unique(cb.found.begin(), cb.found.end(),
                               [](const WorldOverlap& a, const WorldOverlap& b) {
                                   return a.body == b.body && a.shape == b.shape;
                               }),
                   cb.found.end());
    return cb.found;
}

}  // namespace engine
