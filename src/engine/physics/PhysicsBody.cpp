/*
 * Keeps one Bullet rigid body in line with settings stored in fields: a setter stores its value,
 * then pushes it down by one of two routes. Shape, type, trigger state, collision detection and
 * layer go through Rebuild, which takes the body out of the Bullet world, makes its shapes anew
 * and adds it back; mass, drag, constraints and continuous detection need just ApplyMassAndFlags.
 * Gravity follows the mass, on which it depends. SetPose writes a pose straight to the body, while
 * MoveKinematic leaves a kinematic body's target in the motion state for the next step.
 */
#include "engine/physics/PhysicsBody.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Log.h"
#include "engine/physics/BulletInternal.h"
#include "engine/physics/PhysicsHinge.h"

namespace engine {

namespace {

// Sleeping below these speeds for two seconds (units/s, rad/s).
constexpr float kSleepLinear = 0.1f;
constexpr float kSleepAngular = 0.1f;

// Returns null for a mesh, which Rebuild handles itself. Sizes are floored at 1e-4 so that a zero
// scale does not produce a shape without volume.
std::unique_ptr<btCollisionShape> MakeConvex(const ShapeSettings& s) {
    switch (s.kind) {
        case ShapeSettings::Kind::Sphere:
            return std::make_unique<btSphereShape>(std::max(s.radius, 1e-4f));
        case ShapeSettings::Kind::Box: {
            // Bullet takes half extents: a size of (2, 0, -4) becomes 1, 0.0001 and 2, with the
            // sign dropped.
            const Vector3 h = s.size * 0.5f;
            return std::make_unique<btBoxShape>(btVector3(std::max(std::fabs(h.x), 1e-4f),
                                                          std::max(std::fabs(h.y), 1e-4f),
                                                          std::max(std::fabs(h.z), 1e-4f)));
        }
        case ShapeSettings::Kind::Capsule: {
            const float r = std::max(s.radius, 1e-4f);
            // The height includes both round caps, while Bullet wants the length between their
            // centres: height 2 with radius 0.5 leaves 1. A height below the diameter leaves 0,
            // which is a sphere.
            const float cyl = std::max(0.0f, s.height - 2.0f * r);
            if (s.direction == 0) return std::make_unique<btCapsuleShapeX>(r, cyl);
            if (s.direction == 2) return std::make_unique<btCapsuleShapeZ>(r, cyl);
            return std::make_unique<btCapsuleShape>(r, cyl);
        }
        case ShapeSettings::Kind::Mesh:
            break;
    }
    return nullptr;
}

// A dynamic body cannot carry a concave mesh; it gets the hull of the vertices instead.
std::unique_ptr<btCollisionShape> MakeHull(const ShapeSettings& s) {
    auto hull = std::make_unique<btConvexHullShape>();
    if (s.mesh && s.mesh->valid()) {
        btStridingMeshInterface* arrays = s.mesh->impl()->arrays.get();
        const unsigned char* verts = nullptr;
        int numVerts = 0, stride = 0, numFaces = 0, indexStride = 0;
        PHY_ScalarType type, indexType;
        const unsigned char* indexBase = nullptr;
        // Reads part 0 of the mesh in place. The reported scalar type is not examined below, so
        // the positions must be stored as floats; the stride may be wider than three of them.
        arrays->getLockedReadOnlyVertexIndexBase(&verts, numVerts, type, stride, &indexBase, indexStride,
                                                 numFaces, indexType, 0);
        for (int i = 0; i < numVerts; ++i) {
            const float* v = reinterpret_cast<const float*>(verts + i * stride);
            // Passing false puts off the bounds update, which recalcLocalAabb then does once for
            // all points.
            hull->addPoint(btVector3(v[0], v[1], v[2]), false);
        }
        arrays->unLockReadOnlyVertexBase(0);
        hull->recalcLocalAabb();
    }
    return hull;
}

}  // namespace

// A mass that is not positive becomes 1 here, unlike in the mass setter, which turns it into a
// tiny one.
PhysicsBody::PhysicsBody(PhysicsWorld* world, uint64_t serial, const BodySettings& s)
    : _world(world),
      _serial(serial),
      _user(s.user),
      _attachedTo(s.attachedTo),
      _shapes(s.shapes),
      _type(s.type),
      _isTrigger(s.isTrigger),
      _detectCollisions(s.detectCollisions),
      _useGravity(s.useGravity),
      _continuous(s.continuous),
      _layer(s.layer),
      _constraints(s.constraints),
      _mass(s.mass > 0 ? s.mass : 1.0f),
      _drag(s.drag),
      _angularDrag(s.angularDrag),
      _maxAngularVelocity(s.maxAngularVelocity),
      _impl(std::make_unique<Impl>()) {
    // Mass and shape are placeholders that Rebuild replaces. The pose has to be in place before
    // that call, because Rebuild creates the motion state from it and enters the body into the
    // broadphase there.
    btRigidBody::btRigidBodyConstructionInfo ci(0, nullptr, nullptr);
    _impl->body = std::make_unique<btRigidBody>(ci);
    _impl->body->setUserPointer(this);
    _impl->body->setWorldTransform(btTransform(ToBt(s.rotation.normalized()), ToBt(s.position)));
    _impl->body->setInterpolationWorldTransform(_impl->body->getWorldTransform());
    _impl->body->setSleepingThresholds(kSleepLinear, kSleepAngular);
    Rebuild();
}

PhysicsBody::~PhysicsBody() {
    if (!_world) return;  // the world went first and already let go of the body
    // Bullet's world holds a raw pointer, so the body must leave it before _impl frees the body.
    if (_impl->inWorld) _world->impl()->world->removeRigidBody(_impl->body.get());
    _impl->inWorld = false;
    _world->Forget(this);
}

// Remakes the Bullet shapes from _shapes and enters the body into the world again. The body comes
// out first because its shape is about to be destroyed, and because Bullet chooses the collision
// group and its list of moving bodies when a body is added.
void PhysicsBody::Rebuild() {
    btDiscreteDynamicsWorld* w = _world->impl()->world.get();
    btRigidBody* body = _impl->body.get();
    if (_impl->inWorld) w->removeRigidBody(body);
    _impl->inWorld = false;

    // Shapes: one shape in place is used as it is (spheres and meshes need that for clean
    // rolling contacts); anything else goes into a compound.
    _impl->children.clear();
    _impl->root.reset();
    _impl->rootShape = nullptr;
    _impl->compound = false;
    const bool dynamic = _type == BodyType::Dynamic;
    auto makeShape = [&](const ShapeSettings& s) -> btCollisionShape* {
        if (s.kind == ShapeSettings::Kind::Mesh) {
            if (!s.mesh || !s.mesh->valid()) return nullptr;
            // This shape is borrowed from the mesh, so it does not go into `children`, which holds
            // the shapes the body owns.
            if (!dynamic) return s.mesh->impl()->shape.get();
            Log::Warning("A moving body cannot collide as a concave mesh; using the hull of its vertices");
            _impl->children.push_back(MakeHull(s));
        } else {
            _impl->children.push_back(MakeConvex(s));
        }
        return _impl->children.back().get();
    };
    // The dot product is the cosine of half the angle between the rotations, so a turn of up to
    // about half a degree counts as none. Any offset or larger turn needs a compound, which can
    // place its child.
    const bool single = _shapes.size() == 1 && _shapes[0].center == Vector3::zero() &&
                        Quaternion::Dot(_shapes[0].rotation, Quaternion::identity()) > 0.99999f;
    if (single) {
        _impl->rootShape = makeShape(_shapes[0]);
    } else if (!_shapes.empty()) {
        auto compound = std::make_unique<btCompoundShape>(true, static_cast<int>(_shapes.size()));
        for (const ShapeSettings& s : _shapes) {
            btCollisionShape* child = makeShape(s);
            // An empty shape stands in for an unusable mesh, so that child i of the compound
            // remains entry i of _shapes.
            if (!child)
                child = (_impl->children.push_back(std::make_unique<btEmptyShape>()),
                         _impl->children.back().get());
            compound->addChildShape(btTransform(ToBt(s.rotation.normalized()), ToBt(s.center)), child);
        }
        _impl->compound = true;
        _impl->rootShape = compound.get();
        _impl->root = std::move(compound);
    }
    // Bullet's addRigidBody does not enter a body that has no shape, so a body with nothing to
    // collide with gets an empty one.
    if (!_impl->rootShape) {
        _impl->root = std::make_unique<btEmptyShape>();
        _impl->rootShape = _impl->root.get();
    }
    body->setCollisionShape(_impl->rootShape);
    // This comes after the shape is set, since inertia and sweep radius are computed from it, and
    // before the body is added, since addRigidBody reads the static and kinematic flags.
    ApplyMassAndFlags();
    if (_attachedTo) {
        // A trigger riding a moving body meets static geometry too, as the body itself would.
        w->addRigidBody(body, btBroadphaseProxy::DefaultFilter, btBroadphaseProxy::AllFilter);
    } else {
        w->addRigidBody(body);
    }
    _impl->inWorld = true;
    ApplyGravity();  // addRigidBody may have set the world's gravity
}

// Derives all of Bullet's flags, mass, damping and axis locks from the fields, so it can be run
// again after any of them changes. rootShape must already be set.
void PhysicsBody::ApplyMassAndFlags() {
    btRigidBody* body = _impl->body.get();
    int flags = body->getCollisionFlags();
    // The type and trigger bits are cleared first, or a body that was once static would stay so
    // after a change of type.
    flags &= ~(btCollisionObject::CF_STATIC_OBJECT | btCollisionObject::CF_KINEMATIC_OBJECT |
               btCollisionObject::CF_NO_CONTACT_RESPONSE);
    // Bullet calls its contact-added callback just for pairs in which an object carries this flag.
    flags |= btCollisionObject::CF_CUSTOM_MATERIAL_CALLBACK;
    if (_type == BodyType::Static) flags |= btCollisionObject::CF_STATIC_OBJECT;
    if (_type == BodyType::Kinematic) flags |= btCollisionObject::CF_KINEMATIC_OBJECT;
    if (_isTrigger) flags |= btCollisionObject::CF_NO_CONTACT_RESPONSE;
    body->setCollisionFlags(flags);
    // Gravity is set per body by ApplyGravity; this flag keeps Bullet from putting the world's
    // value over it.
    body->setFlags(body->getFlags() | BT_DISABLE_WORLD_GRAVITY);

    if (_type == BodyType::Dynamic && !_isTrigger) {
        btVector3 inertia(0, 0, 0);
        _impl->rootShape->calculateLocalInertia(_mass, inertia);
        body->setMassProps(_mass, inertia);
        // setMassProps changes the local inertia alone; the world-space tensor that AddTorque
        // reads has to be refreshed too.
        body->updateInertiaTensor();
        // The force variant is needed because setActivationState cannot leave
        // DISABLE_DEACTIVATION, which the other branch sets. As a side effect, a sleeping body is
        // awake after a change of drag, mass or constraints.
        body->forceActivationState(ACTIVE_TAG);
        _impl->motion.reset();
        body->setMotionState(nullptr);
    } else {
        // Zero mass is Bullet's mark for a body that forces do not move. A dynamic trigger ends up
        // here as well.
        body->setMassProps(0, btVector3(0, 0, 0));
        body->setLinearVelocity(btVector3(0, 0, 0));
        body->setAngularVelocity(btVector3(0, 0, 0));
        _impl->standing = false;  // its saved motion is gone
        if (_type == BodyType::Kinematic || _attachedTo) {
            if (!_impl->motion)
                _impl->motion = std::make_unique<btDefaultMotionState>(body->getWorldTransform());
            // A motion state kept from earlier may hold an old pose; it is brought to where the
            // body stands so the next step does not carry the body back.
            _impl->motion->setWorldTransform(body->getWorldTransform());
            body->setMotionState(_impl->motion.get());
            body->forceActivationState(DISABLE_DEACTIVATION);
        } else {
            _impl->motion.reset();
            body->setMotionState(nullptr);
        }
    }
    // Bullet multiplies velocity by (1 - damping) to the power of the step time, so this form
    // gives a decay of exp(-drag * t). Drag 0.5 becomes a damping of about 0.39 and leaves about
    // 61% of the speed after one second, whatever the step length. Negative drag counts as 0.
    const float lin = 1.0f - std::exp(-std::max(0.0f, _drag));
    const float ang = 1.0f - std::exp(-std::max(0.0f, _angularDrag));
    body->setDamping(lin, ang);
    const int c = _constraints;
    // A factor of 0 on an axis cancels what forces and impulses would add along it.
    body->setLinearFactor(btVector3((c & RigidbodyConstraints::FreezePositionX) ? 0 : 1,
                                    (c & RigidbodyConstraints::FreezePositionY) ? 0 : 1,
                                    (c & RigidbodyConstraints::FreezePositionZ) ? 0 : 1));
    body->setAngularFactor(btVector3((c & RigidbodyConstraints::FreezeRotationX) ? 0 : 1,
                                     (c & RigidbodyConstraints::FreezeRotationY) ? 0 : 1,
                                     (c & RigidbodyConstraints::FreezeRotationZ) ? 0 : 1));
    if (_continuous && _type == BodyType::Dynamic) {
        btVector3 lo, hi;
        _impl->rootShape->getAabb(btTransform::getIdentity(), lo, hi);
        const btVector3 ext = (hi - lo) * 0.5f;
        // Half the thinnest side decides how far the body may move before it could skip through
        // something. A box of 1 x 2 x 4 gives r = 0.5: the sweep starts when one step moves it
        // more than 0.25 and uses a sphere of radius 0.4, small enough to fit inside the box.
        const float r = std::max(0.01f, std::min(ext.x(), std::min(ext.y(), ext.z())));
        body->setCcdMotionThreshold(r * 0.5f);
        body->setCcdSweptSphereRadius(r * 0.8f);
    } else {
        // A threshold of 0 turns Bullet's sweep off.
        body->setCcdMotionThreshold(0);
        body->setCcdSweptSphereRadius(0);
    }
}

// A body that does not fall gets an explicit zero, which also clears gravity set before the
// change.
void PhysicsBody::ApplyGravity() {
    btRigidBody* body = _impl->body.get();
    const bool falls = _useGravity && _type == BodyType::Dynamic && !_isTrigger;
    body->setGravity(falls ? ToBt(_world->gravity()) : btVector3(0, 0, 0));
}

void PhysicsBody::SetShapes(std::vector<ShapeSettings> shapes) {
    _shapes = std::move(shapes);
    Rebuild();
}

// Needs a full rebuild because the type decides between a concave mesh and its hull, as well as
// Bullet's grouping.
void PhysicsBody::type(BodyType t) {
    if (t == _type) return;
    _type = t;
    Rebuild();
}

void PhysicsBody::isTrigger(bool v) {
    if (v == _isTrigger) return;
    _isTrigger = v;
    Rebuild();
}

void PhysicsBody::detectCollisions(bool v) {
    if (v == _detectCollisions) return;
    _detectCollisions = v;
    Rebuild();  // re-adding clears the broadphase pairs the filter no longer allows
}

void PhysicsBody::layer(int v) {
    if (v == _layer) return;
    _layer = v;
    Rebuild();
}

Vector3 PhysicsBody::position() const { return FromBt(_impl->body->getWorldTransform().getOrigin()); }

Quaternion PhysicsBody::rotation() const { return FromBt(_impl->body->getWorldTransform().getRotation()); }

// Teleports the body: no velocity arises from the jump, in contrast to MoveKinematic. Moving
// static ground also wakes sleepers near its old and new places.
void PhysicsBody::SetPose(Vector3 p, Quaternion r) {
    btRigidBody* body = _impl->body.get();
    const bool ground = _type == BodyType::Static && !_isTrigger && _impl->inWorld;
    Vector3 lo, hi;  // where static geometry stood before the move
    if (ground) {
        // Read before the move, since updateSingleAabb below overwrites these bounds. A body
        // outside the world has no broadphase handle, hence the inWorld test in `ground`.
        lo = FromBt(body->getBroadphaseHandle()->m_aabbMin);
        hi = FromBt(body->getBroadphaseHandle()->m_aabbMax);
    }
    const btTransform t(ToBt(r.normalized()), ToBt(p));
    body->setWorldTransform(t);
    // The interpolation pose and the motion state must move along; otherwise a kinematic body
    // would seem to have travelled the distance in one step, or be put back by its old target.
    body->setInterpolationWorldTransform(t);
    if (_impl->motion) _impl->motion->setWorldTransform(t);
    if (_impl->inWorld) _world->impl()->world->updateSingleAabb(body);
    // What sleeps in a trigger is tested afresh (a static trigger moved off a resting crate).
    if (_type == BodyType::Static && _world) _world->impl()->dispatcher->triggersLost = true;
    if (_type == BodyType::Dynamic) body->activate(true);
    if (ground) WakeAround(lo, hi);
}

// `from` and `to` are the lowest and highest corners of the old bounds, not two positions. The new
// bounds are taken from the broadphase, so they must be updated before this call.
void PhysicsBody::WakeAround(Vector3 from, Vector3 to) {
    // Bodies asleep on static geometry are not collided with it; when code moves the geometry
    // they wake and find out where it went. Not only those Bullet saw touching it: a prop put
    // to sleep on its first step never was.
    struct Wake : btBroadphaseAabbCallback {
        const btCollisionObject* self;
        bool process(const btBroadphaseProxy* proxy) override {
            auto* o = static_cast<btCollisionObject*>(proxy->m_clientObject);
            if (o != self && !o->isStaticOrKinematicObject() && !o->isActive()) o->activate(true);
            return true;
        }
    } wake;
    wake.self = _impl->body.get();
    const btBroadphaseProxy* now = _impl->body->getBroadphaseHandle();
    const btVector3 reach(gContactBreakingThreshold, gContactBreakingThreshold, gContactBreakingThreshold);
    btVector3 lo = ToBt(from), hi = ToBt(to);
    // One box covers both places and the space between: a platform moved from x 0..2 to x 5..7
    // tests 0..7. It is widened by the contact threshold because a resting body may stand a small
    // gap away.
    lo.setMin(now->m_aabbMin);
    hi.setMax(now->m_aabbMax);
    _world->impl()->broadphase->aabbTest(lo - reach, hi + reach, wake);
}

// For a kinematic body this sets the pose to reach in the next step, from which Bullet also works
// out the velocity that pushes or carries others; position() returns the old pose until then. A
// solid dynamic body is teleported at once, and a static one ignores the call.
void PhysicsBody::MoveKinematic(Vector3 p, Quaternion r) {
    if (_type == BodyType::Static) return;
    if (_type == BodyType::Dynamic && !_isTrigger) {
        SetPose(p, r);
        return;
    }
    if (_impl->motion) _impl->motion->setWorldTransform(btTransform(ToBt(r.normalized()), ToBt(p)));
}

Vector3 PhysicsBody::velocity() const { return FromBt(_impl->body->getLinearVelocity()); }

void PhysicsBody::velocity(Vector3 v) {
    if (_type != BodyType::Dynamic) return;
    _impl->body->setLinearVelocity(ToBt(v));
    // A zero velocity does not wake a sleeping body, so code may write zero each frame without
    // keeping it awake.
    if (v.sqrMagnitude() > 0) _impl->body->activate(true);
}

Vector3 PhysicsBody::angularVelocity() const { return FromBt(_impl->body->getAngularVelocity()); }

void PhysicsBody::angularVelocity(Vector3 w) {
    if (_type != BodyType::Dynamic) return;
    _impl->body->setAngularVelocity(ToBt(w));
    if (w.sqrMagnitude() > 0) _impl->body->activate(true);
}

// Adds the part due to spin: turning at (0, 2, 0), a point 1 unit along x from the body's position
// moves at (0, 0, -2) on top of the linear velocity.
Vector3 PhysicsBody::PointVelocity(Vector3 worldPoint) const {
    return FromBt(_impl->body->getVelocityInLocalPoint(ToBt(worldPoint - position())));
}

void PhysicsBody::mass(float m) {
    // Written as a negation so that NaN is caught along with zero and negatives. Zero must not get
    // through, as Bullet would take the body for a static one.
    if (!(m > 0)) m = 1e-7f;
    if (m == _mass) return;
    _mass = m;
    ApplyMassAndFlags();
    ApplyGravity();
}

void PhysicsBody::useGravity(bool v) {
    _useGravity = v;
    ApplyGravity();
}

void PhysicsBody::drag(float v) {
    _drag = v;
    ApplyMassAndFlags();
}

void PhysicsBody::angularDrag(float v) {
    _angularDrag = v;
    ApplyMassAndFlags();
}

void PhysicsBody::constraints(int c) {
    _constraints = c;
    ApplyMassAndFlags();
}

void PhysicsBody::continuous(bool v) {
    _continuous = v;
    ApplyMassAndFlags();
}

// Forces add up in Bullet and act over the next step, while impulses change the velocity at once.
// Acceleration and VelocityChange multiply by the mass so that it cancels out: a VelocityChange of
// 3 on mass 2 is an impulse of 6, which adds 3 units/s.
void PhysicsBody::AddForce(Vector3 f, ForceMode mode) {
    if (_type != BodyType::Dynamic || _isTrigger) return;
    btRigidBody* body = _impl->body.get();
    switch (mode) {
        case ForceMode::Force:
            body->applyCentralForce(ToBt(f));
            break;
        case ForceMode::Acceleration:
            body->applyCentralForce(ToBt(f * _mass));
            break;
        case ForceMode::Impulse:
            body->applyCentralImpulse(ToBt(f));
            break;
        case ForceMode::VelocityChange:
            body->applyCentralImpulse(ToBt(f * _mass));
            break;
    }
    if (f.sqrMagnitude() > 0) body->activate(true);
}

void PhysicsBody::AddTorque(Vector3 t, ForceMode mode) {
    if (_type != BodyType::Dynamic || _isTrigger) return;
    btRigidBody* body = _impl->body.get();
    switch (mode) {
        case ForceMode::Force:
            body->applyTorque(ToBt(t));
            break;
        case ForceMode::Impulse:
            body->applyTorqueImpulse(ToBt(t));
            break;
        case ForceMode::Acceleration:
        case ForceMode::VelocityChange: {
            // Per unit inertia: scale by the inertia tensor so the turn rate changes by t.
            const btVector3 scaled = body->getInvInertiaTensorWorld().inverse() * ToBt(t);
            if (mode == ForceMode::Acceleration)
                body->applyTorque(scaled);
            else
                body->applyTorqueImpulse(scaled);
            break;
        }
    }
    if (t.sqrMagnitude() > 0) body->activate(true);
}

void PhysicsBody::AddForceAtPosition(Vector3 f, Vector3 p, ForceMode mode) {
    if (_type != BodyType::Dynamic || _isTrigger) return;
    btRigidBody* body = _impl->body.get();
    // Bullet wants the point as an offset from the body's position in world axes. An offset out of
    // line with the force adds spin too.
    const btVector3 rel = ToBt(p - position());
    switch (mode) {
        case ForceMode::Force:
            body->applyForce(ToBt(f), rel);
            break;
        case ForceMode::Acceleration:
            body->applyForce(ToBt(f * _mass), rel);
            break;
        case ForceMode::Impulse:
            body->applyImpulse(ToBt(f), rel);
            break;
        case ForceMode::VelocityChange:
            body->applyImpulse(ToBt(f * _mass), rel);
            break;
    }
    if (f.sqrMagnitude() > 0) body->activate(true);
}

// Pushes the body away from `centre`, weaker with distance. For force 100, radius 10, an offset of
// (4, 0, 0) and an upwards modifier of 3, the falloff is 0.6 and the direction (0.8, 0.6, 0), so
// AddForce gets (48, 36, 0). A radius of 0 or less means full force at any distance.
void PhysicsBody::AddExplosionForce(float force, Vector3 centre, float radius, float upwardsModifier,
                                    ForceMode mode) {
    if (_type != BodyType::Dynamic || _isTrigger) return;
    Vector3 dir = position() - centre;
    const float distance = dir.magnitude();
    if (radius > 0 && distance > radius) return;
    const float falloff = radius > 0 ? 1.0f - distance / radius : 1.0f;
    // The lift comes after the distance is measured, so it tilts the push without weakening it.
    if (upwardsModifier != 0) dir.y += upwardsModifier;
    dir = dir.normalized();
    // A body exactly at the centre has no direction to go, so it is sent upwards.
    if (dir == Vector3::zero()) dir = Vector3::up();
    AddForce(dir * (force * falloff), mode);
}

// A body that Bullet merely regards as ready to sleep still counts as awake.
bool PhysicsBody::IsSleeping() const {
    return _type == BodyType::Dynamic && _impl->body->getActivationState() == ISLAND_SLEEPING;
}

void PhysicsBody::Sleep() {
    if (_type != BodyType::Dynamic) return;
    // Velocities are cleared so that the body does not resume its old motion when something wakes
    // it.
    _impl->body->setLinearVelocity(btVector3(0, 0, 0));
    _impl->body->setAngularVelocity(btVector3(0, 0, 0));
    // Bullet ignores this while the state is DISABLE_DEACTIVATION, as it is for an attached
    // trigger.
    _impl->body->setActivationState(ISLAND_SLEEPING);
    // Put to sleep by hand, perhaps just after a move: its sleeping contacts are read afresh.
    if (_world) _world->impl()->dispatcher->dormantLost = true;
    // Asleep, it is left out of the step's refresh of bounds: they must hold where it stands
    // now, not where the last refresh saw it (a prop knocked in a step it slept through).
    if (_impl->inWorld) _world->impl()->world->updateSingleAabb(_impl->body.get());
}

void PhysicsBody::WakeUp() {
    // Also restarts the time Bullet counts towards sleep, so a body at rest stays awake for the
    // full delay again.
    if (_type == BodyType::Dynamic) _impl->body->activate(true);
}

}  // namespace engine
