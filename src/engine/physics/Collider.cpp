/*
 * Puts a collider into its scene's physics in one of two ways: a solid one under a live Rigidbody
 * hands its shape to that body, while a trigger or static geometry gets a body of its own.
 * Attach() chooses and Detach() undoes either, so a change of trigger state goes through Attach()
 * again. ShapeChanged() rebuilds the shape wherever it sits, and SyncOwnBody() carries transform
 * and layer changes to an own body. A set _physics marks the collider as attached.
 */
#include "engine/physics/Collider.h"

#include "engine/physics/MeshCollider.h"
#include "engine/physics/PhysicsScene.h"
#include "engine/physics/Rigidbody.h"
#include "engine/reflect/TypeRegistry.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Transform.h"

namespace engine {

CIRRUS_REFLECT(Collider) {
    t.Field("isTrigger", &Collider::_isTrigger).Field("sharedMaterial", &Collider::_sharedMaterial);
}

namespace {

// The nearest Rigidbody on this object or above that is in the world.
Rigidbody* LiveRigidbodyAbove(const Component* c) {
    for (Transform* t = c->transform(); t; t = t->parent()) {
        // The nearest Rigidbody decides: when it has no body, the search ends with null instead of
        // going on to one higher up.
        if (auto* rb = t->gameObject()->GetComponent<Rigidbody>()) return rb->body() ? rb : nullptr;
    }
    return nullptr;
}

}  // namespace

// Detach() does nothing the second time, so disabling, destroying and destruction may each call
// it.
Collider::~Collider() { Detach(); }

void Collider::OnEnable() { Attach(); }

void Collider::OnDisable() { Detach(); }

void Collider::OnDestroy() { Detach(); }

Rigidbody* Collider::attachedRigidbody() const {
    if (_physics) return _rigidbody.get();
    return LiveRigidbodyAbove(this);
}

void Collider::isTrigger(bool v) {
    if (v == _isTrigger) return;
    _isTrigger = v;
    // Being a trigger decides between joining the Rigidbody and owning a body, so rebuilding the
    // shape is not enough.
    if (_physics) Attach();
}

void Collider::sharedMaterial(std::shared_ptr<PhysicMaterial> m) {
    _sharedMaterial = std::move(m);
    ShapeChanged();
}

bool Collider::ShapeInFrameOf(const Transform* frame, ShapeSettings& out) {
    Transform* own = transform();
    if (!BuildShape(out, own->lossyScale())) return false;
    out.user = this;
    out.material = _sharedMaterial ? _sharedMaterial->data : PhysicMaterialData{};
    // With the frame at x = 1 and this object at x = 3, both unrotated, the offset is 2, and a
    // local centre at x = 0.5 lands at 2.5 in the frame.
    if (frame && frame != own) {
        const Quaternion inv = Quaternion::Inverse(frame->rotation());
        const Quaternion rel = inv * own->rotation();
        const Vector3 offset = inv * (own->position() - frame->position());
        out.center = offset + rel * out.center;
        out.rotation = rel * out.rotation;
    }
    return true;
}

void Collider::Attach() {
    Detach();
    if (!scene() || !gameObject()) return;
    _physics = PhysicsScene::Acquire(scene());
    Rigidbody* rb = LiveRigidbodyAbove(this);
    _rigidbody = rb;
    if (rb && !_isTrigger) {
        _inRigidbody = true;
        rb->AddCollider(this);
        return;
    }
    // Static geometry, or a trigger that rides along with its Rigidbody.
    Transform* t = transform();
    BodySettings b;
    b.type = rb ? BodyType::Kinematic : BodyType::Static;
    b.isTrigger = _isTrigger;
    b.position = t->position();
    b.rotation = t->rotation();
    b.layer = gameObject()->layer();
    b.user = this;
    b.attachedTo = rb ? rb->body() : nullptr;
    ShapeSettings s;
    if (ShapeInFrameOf(nullptr, s)) b.shapes.push_back(s);
    _ownBody = _physics->world().CreateBody(b);
    _syncedPosition = b.position;
    _syncedRotation = b.rotation;
    _syncedScale = t->lossyScale();
    _syncedLayer = b.layer;
    // No ordinary change count equals this, so the first SyncOwnBody() makes the full comparison.
    _syncedChanges = ~std::uint64_t{0};
    _physics->Register(this);
}

void Collider::Detach() {
    if (_inRigidbody) {
        if (Rigidbody* rb = _rigidbody.get()) rb->RemoveCollider(this);
        _inRigidbody = false;
    }
    if (_ownBody) {
        _physics->Unregister(this);
        _ownBody.reset();
    }
    _rigidbody = nullptr;
    _physics.reset();  // last: the world must outlive the body
}

void Collider::ShapeChanged() {
    if (!_physics) return;
    if (_inRigidbody) {
        if (Rigidbody* rb = _rigidbody.get()) rb->RebuildShapes();
        return;
    }
    if (!_ownBody) return;
    std::vector<ShapeSettings> shapes;
    ShapeSettings s;
    if (ShapeInFrameOf(nullptr, s)) shapes.push_back(s);
    _ownBody->SetShapes(std::move(shapes));
    // Noted here so that SyncOwnBody() does not rebuild again for the same scale.
    _syncedScale = transform()->lossyScale();
}

void Collider::SyncOwnBody() {
    if (!_ownBody) return;
    // Comes before the early return, so it runs even when the transform has not changed.
    CheckShapeSource();
    Transform* t = gameObject()->transform();
    // Static geometry that did not move costs no more than this.
    if (t->changes() == _syncedChanges && gameObject()->layer() == _syncedLayer) return;
    const Vector3 p = t->position();
    const Quaternion q = t->rotation();
    if (!(p == _syncedPosition) || !(q == _syncedRotation)) {
        if (_ownBody->type() == BodyType::Kinematic)
            _ownBody->MoveKinematic(p, q);
        else
            _ownBody->SetPose(p, q);
        _syncedPosition = p;
        _syncedRotation = q;
    }
    const Vector3 scale = t->lossyScale();
    if (!(scale == _syncedScale)) ShapeChanged();
    if (gameObject()->layer() != _syncedLayer) {
        _syncedLayer = gameObject()->layer();
        _ownBody->layer(_syncedLayer);
    }
    _syncedChanges = t->changes();
}

}  // namespace engine
