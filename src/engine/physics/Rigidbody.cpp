/*
 * Couples one scene object to a body in the physics world and keeps the two poses in agreement.
 * Settings live in plain fields that outlast the body, which exists only between enabling and
 * disabling. Before a step, SyncIn carries layer changes, requested moves and transform edits to
 * the body; after it, SyncOut writes the simulated pose back. Both compare against the shared
 * _synced values, the pose last agreed on, so that neither takes the other's writes for new input.
 * Colliders join and leave through AddCollider and RemoveCollider, which rebuild the body's shape
 * list.
 */
#include "engine/physics/Rigidbody.h"

#include <algorithm>

#include "engine/physics/Collider.h"
#include "engine/physics/MeshCollider.h"
#include "engine/physics/PhysicsScene.h"
#include "engine/reflect/TypeRegistry.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Transform.h"

namespace engine {

// Fields are bound to the members rather than the setters, so such a write does not itself touch a
// live body; Settings() reads the members when OnEnable creates one.
CIRRUS_REFLECT(Rigidbody) {
    t.Field("mass", &Rigidbody::_mass)
        .Field("drag", &Rigidbody::_drag)
        .Field("angularDrag", &Rigidbody::_angularDrag)
        .Field("useGravity", &Rigidbody::_useGravity)
        .Field("isKinematic", &Rigidbody::_isKinematic)
        .Field("detectCollisions", &Rigidbody::_detectCollisions)
        .Field("constraints", &Rigidbody::_constraints)
        .Field("collisionDetectionMode", &Rigidbody::_collisionDetectionMode)
        .Field("maxAngularVelocity", &Rigidbody::_maxAngularVelocity)
        .Method("WakeUp", &Rigidbody::WakeUp)
        .Method("Sleep", &Rigidbody::Sleep);
}

// The body goes before _physics, because it belongs to a world that this reference may be the last
// to hold.
Rigidbody::~Rigidbody() {
    _colliders.clear();
    _body.reset();
    _physics.reset();
}

BodySettings Rigidbody::Settings() const {
    BodySettings s;
    s.type = _isKinematic ? BodyType::Kinematic : BodyType::Dynamic;
    s.position = transform()->position();
    s.rotation = transform()->rotation();
    s.mass = _mass;
    s.drag = _drag;
    s.angularDrag = _angularDrag;
    s.maxAngularVelocity = _maxAngularVelocity;
    s.useGravity = _useGravity;
    s.detectCollisions = _detectCollisions;
    // Any non-zero mode turns continuous detection on, so 1 and 2 give the same body.
    s.continuous = _collisionDetectionMode != 0;
    s.layer = gameObject()->layer();
    s.constraints = _constraints;
    s.user = const_cast<Rigidbody*>(this);
    return s;
}

void Rigidbody::OnEnable() {
    if (!scene()) return;
    _physics = PhysicsScene::Acquire(scene());
    _body = _physics->world().CreateBody(Settings());
    _syncedPosition = transform()->position();
    _syncedRotation = transform()->rotation();
    _syncedLayer = gameObject()->layer();
    // All bits set serves as "never synced": the first SyncIn gets past its counter check and
    // compares the poses themselves.
    _syncedChanges = ~std::uint64_t{0};
    _driven = true;
    _physics->Register(this);
    // Colliders already enabled below us were static geometry until now.
    for (Collider* c : GetComponentsInChildren<Collider>()) {
        // Only colliders whose nearest Rigidbody is this one are taken; those under a nested
        // Rigidbody stay with that one.
        if (!c->isActiveAndEnabled() || c->GetComponentInParent<Rigidbody>() != this) continue;
        c->Attach();
    }
}

void Rigidbody::OnDisable() {
    if (!_body) return;
    std::vector<Collider*> riders;
    // The riders are listed before the first Detach, so detaching cannot disturb the search, and
    // the list remains for attaching them again below.
    for (Collider* c : GetComponentsInChildren<Collider>(true))
        if (c->_rigidbody.get() == this) riders.push_back(c);
    for (Collider* c : riders) c->Detach();
    _colliders.clear();
    _physics->Unregister(this);
    _body.reset();
    // Colliders that stay enabled become static geometry (or join a Rigidbody above).
    for (Collider* c : riders)
        if (c->isActiveAndEnabled()) c->Attach();
    // Held until the colliders have attached again, so the world stays alive while they change
    // over.
    _physics.reset();
}

// Each call rebuilds the whole list: with a live body, adding four colliders in turn asks for 1 +
// 2 + 3 + 4 = 10 shapes.
void Rigidbody::AddCollider(Collider* c) {
    _colliders.push_back(c);
    RebuildShapes();
}

void Rigidbody::RemoveCollider(Collider* c) {
    // References whose collider is gone are dropped along with c.
    std::erase_if(_colliders, [&](const Ref<Collider>& r) { return !r || r.get() == c; });
    RebuildShapes();
}

void Rigidbody::RebuildShapes() {
    if (!_body) return;
    std::vector<ShapeSettings> shapes;
    for (const Ref<Collider>& r : _colliders) {
        Collider* c = r.get();
        ShapeSettings s;
        // A collider that yields no shape is skipped, so shape numbers can differ from positions
        // in _colliders: if the second of three yields none, the third becomes shape 1.
        if (c && c->ShapeInFrameOf(transform(), s)) shapes.push_back(s);
    }
    _body->SetShapes(std::move(shapes));
}

void Rigidbody::SyncIn(float) {
    if (!_body) return;
    for (const Ref<Collider>& r : _colliders) r->CheckShapeSource();
    // Checked ahead of the early returns below, so a layer change reaches the body even when the
    // object has not moved.
    if (gameObject()->layer() != _syncedLayer) {
        _syncedLayer = gameObject()->layer();
        _body->layer(_syncedLayer);
    }
    // A requested move wins over a transform edit made before the same step, since the return
    // skips the comparison below.
    if (_hasMove) {
        _body->MoveKinematic(_movePosition, _moveRotation);
        _hasMove = false;
        _driven = true;
        return;
    }
    // A body whose transform nothing moved since the last step (most of a level's, asleep)
    // costs no more than this.
    Transform* t = gameObject()->transform();
    const std::uint64_t changes = t->changes();
    if (changes == _syncedChanges) return;
    _syncedChanges = changes;
    const Vector3 p = t->position();
    const Quaternion q = t->rotation();
    // The counter only hints at a move; an equal pose ends here, so the body is not posed again
    // for nothing.
    if (p == _syncedPosition && q == _syncedRotation) return;
    // Game code or an animation moved the object since the last step.
    if (_isKinematic)
        _body->MoveKinematic(p, q);
    else
        _body->SetPose(p, q);
    _driven = true;
    _syncedPosition = p;
    _syncedRotation = q;
}

void Rigidbody::SyncOut() {
    // A sleeping body did not move in the step, nor did a kinematic one nothing drove:
    // nothing to write back.
    if (!_body || _body->IsSleeping()) return;
    if (_isKinematic && !_driven) return;
    // For a kinematic body, one drive buys one write-back; after that it is skipped until
    // something drives it again.
    _driven = false;
    const Vector3 p = _body->position();
    const Quaternion q = _body->rotation();
    if (!(p == _syncedPosition) || !(q == _syncedRotation)) transform()->SetPositionAndRotation(p, q);
    // Read back what the transform holds, so rounding in its parent chain is not taken for
    // a move by game code.
    Transform* t = gameObject()->transform();
    _syncedPosition = t->position();
    _syncedRotation = t->rotation();
    // Read after the write above, which may advance the counter; an earlier reading would send the
    // next SyncIn past its quick exit.
    _syncedChanges = t->changes();
}

// As in the setters below, the field is stored even without a body, and Settings() hands it over
// at the next enable.
void Rigidbody::mass(float m) {
    _mass = m;
    if (_body) _body->mass(m);
}
void Rigidbody::drag(float v) {
    _drag = v;
    if (_body) _body->drag(v);
}
void Rigidbody::angularDrag(float v) {
    _angularDrag = v;
    if (_body) _body->angularDrag(v);
}
void Rigidbody::useGravity(bool v) {
    _useGravity = v;
    if (_body) _body->useGravity(v);
}
void Rigidbody::isKinematic(bool v) {
    if (v == _isKinematic) return;
    _isKinematic = v;
    // Lets a body that has just become kinematic have its pose written back once.
    _driven = true;
    if (_body) _body->type(v ? BodyType::Kinematic : BodyType::Dynamic);
}
void Rigidbody::detectCollisions(bool v) {
    _detectCollisions = v;
    if (_body) _body->detectCollisions(v);
}
void Rigidbody::constraints(int c) {
    _constraints = c;
    if (_body) _body->constraints(c);
}
void Rigidbody::maxAngularVelocity(float v) {
    _maxAngularVelocity = v;
    if (_body) _body->maxAngularVelocity(v);
}
void Rigidbody::collisionDetectionMode(int m) {
    _collisionDetectionMode = m;
    if (_body) _body->continuous(m != 0);
}

// Velocities live only in the body: without one they read as zero, and a value set then is
// dropped, not kept for later.
Vector3 Rigidbody::velocity() const { return _body ? _body->velocity() : Vector3::zero(); }
void Rigidbody::velocity(Vector3 v) {
    if (_body) _body->velocity(v);
}
Vector3 Rigidbody::angularVelocity() const { return _body ? _body->angularVelocity() : Vector3::zero(); }
void Rigidbody::angularVelocity(Vector3 w) {
    if (_body) _body->angularVelocity(w);
}
Vector3 Rigidbody::GetPointVelocity(Vector3 p) const {
    return _body ? _body->PointVelocity(p) : Vector3::zero();
}

Vector3 Rigidbody::position() const { return _body ? _body->position() : transform()->position(); }
void Rigidbody::position(Vector3 p) {
    // SetPose takes a whole pose, so the current rotation is passed along unchanged.
    const Quaternion q = rotation();
    if (_body) _body->SetPose(p, q);
    _driven = true;
    transform()->position(p);
    // Makes the next SyncIn find an equal position; otherwise a kinematic body would get this jump
    // a second time as a MoveKinematic.
    _syncedPosition = transform()->position();
}
Quaternion Rigidbody::rotation() const { return _body ? _body->rotation() : transform()->rotation(); }
void Rigidbody::rotation(Quaternion q) {
    if (_body) _body->SetPose(position(), q);
    _driven = true;
    transform()->rotation(q);
    _syncedRotation = transform()->rotation();
}

void Rigidbody::MovePosition(Vector3 p) {
    // The first request fills the other half from the current pose and later ones leave it alone,
    // so MovePosition and MoveRotation combine in either order. Of two calls to the same one, the
    // last wins.
    if (!_hasMove) _moveRotation = rotation();
    _movePosition = p;
    _hasMove = true;
}
void Rigidbody::MoveRotation(Quaternion q) {
    if (!_hasMove) _movePosition = position();
    _moveRotation = q;
    _hasMove = true;
}

void Rigidbody::AddForce(Vector3 f, ForceMode mode) {
    if (_body) _body->AddForce(f, mode);
}
void Rigidbody::AddRelativeForce(Vector3 f, ForceMode mode) {
    // Turns f from the body's axes to world axes: with a quarter turn about y, (0,0,1) becomes
    // (1,0,0).
    if (_body) _body->AddForce(rotation() * f, mode);
}
void Rigidbody::AddTorque(Vector3 t, ForceMode mode) {
    if (_body) _body->AddTorque(t, mode);
}
void Rigidbody::AddForceAtPosition(Vector3 f, Vector3 p, ForceMode mode) {
    if (_body) _body->AddForceAtPosition(f, p, mode);
}
void Rigidbody::AddExplosionForce(float force, Vector3 p, float radius, float upwardsModifier,
                                  ForceMode mode) {
    if (_body) _body->AddExplosionForce(force, p, radius, upwardsModifier, mode);
}

// Without a body the answer is false, not asleep.
bool Rigidbody::IsSleeping() const { return _body && _body->IsSleeping(); }
void Rigidbody::Sleep() {
    if (_body) _body->Sleep();
}
void Rigidbody::WakeUp() {
    if (_body) _body->WakeUp();
}

}  // namespace engine
