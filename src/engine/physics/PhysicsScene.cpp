/*
 * Ties one PhysicsWorld to the components of a scene and finds it again through a global table of
 * weak pointers. The Runner forwards the runtime's calls to the current scene's physics: Simulate
 * syncs components in, steps, syncs out and queues the reports, and DispatchCallbacks later
 * delivers them. Game code therefore runs only after the world has finished stepping. Colliders
 * and receivers are held by weak references between those stages, because a callback may destroy
 * objects that later reports still mention.
 */
#include "engine/physics/PhysicsScene.h"

#include <algorithm>
#include <map>

#include "engine/physics/Collider.h"
#include "engine/physics/Physics.h"
#include "engine/physics/Rigidbody.h"
#include "engine/runtime/Runtime.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/HookGuard.h"
#include "engine/scene/Scene.h"

namespace engine {

namespace {

// The pointers are weak so that the table never keeps a scene's physics alive; the components'
// shared pointers do that.
std::map<const Scene*, std::weak_ptr<PhysicsScene>>& Scenes() {
    static std::map<const Scene*, std::weak_ptr<PhysicsScene>> scenes;
    return scenes;
}

// Holds no scene of its own: the runtime and its scene are looked up on every call, so a scene
// change needs no new hook, and a scene without physics is skipped.
class Runner : public PhysicsSystem {
public:
    void Step(float dt) override {
        if (Runtime* rt = Runtime::Current())
            if (PhysicsScene* ps = PhysicsScene::Find(&rt->scene())) ps->Simulate(dt);
    }
    void DispatchCallbacks() override {
        if (Runtime* rt = Runtime::Current())
            if (PhysicsScene* ps = PhysicsScene::Find(&rt->scene())) ps->DispatchCallbacks();
    }
};

// The components of an object that listen for this kind of report, held weakly: a callback
// may destroy any of them.
void AddReceivers(GameObject* go, Component::Hook hook, std::vector<Ref<Component>>& out) {
    if (!go || !go->activeInHierarchy()) return;
    for (const auto& c : go->components())
        if (c->overrides(hook)) out.emplace_back(c.get());
}

// The collider's object comes first, then its Rigidbody's object. The comparison keeps a component
// from being told twice when both sit on one object.
std::vector<Ref<Component>> Receivers(Collider* self, Component::Hook hook) {
    std::vector<Ref<Component>> out;
    AddReceivers(self->gameObject(), hook, out);
    Rigidbody* rb = self->attachedRigidbody();
    if (rb && rb->gameObject() != self->gameObject()) AddReceivers(rb->gameObject(), hook, out);
    return out;
}

}  // namespace

PhysicsScene::PhysicsScene(Scene* scene) : _scene(scene) {}

PhysicsScene::~PhysicsScene() {
    auto& map = Scenes();
    auto it = map.find(_scene);
    // This object's own weak pointer has already expired when its destructor runs. An entry that
    // is still live belongs to a newer PhysicsScene made for the same key and must stay.
    if (it != map.end() && it->second.expired()) map.erase(it);
}

std::shared_ptr<PhysicsScene> PhysicsScene::Acquire(Scene* scene) {
    auto& map = Scenes();
    if (auto live = map[scene].lock()) return live;
    auto made = std::make_shared<PhysicsScene>(scene);
    map[scene] = made;
    // Installed only where the runtime has no physics system yet, so one set earlier is kept.
    if (Runtime* rt = Runtime::Current(); rt && !rt->physicsSystem()) rt->SetPhysicsSystem(&System());
    return made;
}

PhysicsScene* PhysicsScene::Find(const Scene* scene) {
    auto& map = Scenes();
    auto it = map.find(scene);
    if (it == map.end()) return nullptr;
    return it->second.lock().get();  // kept alive by its components meanwhile
}

PhysicsSystem& PhysicsScene::System() {
    static Runner runner;
    return runner;
}

void PhysicsScene::Register(Rigidbody* rb) { _rigidbodies.push_back(rb); }
void PhysicsScene::Unregister(Rigidbody* rb) { std::erase(_rigidbodies, rb); }
void PhysicsScene::Register(Collider* c) { _colliders.push_back(c); }
void PhysicsScene::Unregister(Collider* c) { std::erase(_colliders, c); }

Collider* PhysicsScene::ColliderOf(const PhysicsBody* body, int shape) {
    if (!body) return nullptr;
    const auto& shapes = body->shapes();
    if (shape < 0 || shape >= static_cast<int>(shapes.size())) return nullptr;
    // The pointer passes through void*, so whoever fills `user` must store it as a Collider*, not
    // as a pointer to a derived or other base type. A null `user` comes back as null.
    return static_cast<Collider*>(shapes[shape].user);
}

void PhysicsScene::Simulate(float dt) {
    // Setting gravity visits every body, so it is done only on a change. The layer matrix needs no
    // such test here, as the world compares it itself.
    if (!(_world.gravity() == Physics::gravity())) _world.gravity(Physics::gravity());
    _world.layers(Physics::layerCollisionMatrix());
    SyncIn(dt);
    _world.Step(dt);
    SyncOut();
    Queue();
}

void PhysicsScene::SyncIn(float dt) {
    // By index: syncing rebuilds bodies at most, it never adds or removes components.
    for (size_t i = 0; i < _rigidbodies.size(); ++i) _rigidbodies[i]->SyncIn(dt);
    for (size_t i = 0; i < _colliders.size(); ++i) _colliders[i]->SyncOwnBody();
}

void PhysicsScene::SyncOut() {
    for (Rigidbody* rb : _rigidbodies) rb->SyncOut();
}

void PhysicsScene::Queue() {
    // Reports not yet dispatched are dropped here, so DispatchCallbacks has to run between two
    // calls of Simulate for each step's events to arrive.
    _queuedContacts.clear();
    _queuedTriggers.clear();
    for (const ContactPairReport& r : _world.contacts()) {
        QueuedContact q;
        q.phase = r.phase;
        q.a = ColliderOf(r.a, r.shapeA);
        q.b = ColliderOf(r.b, r.shapeB);
        // A report needs a collider on both sides; without one there is nobody to name to the
        // other side.
        if (!q.a || !q.b) continue;
        q.points = r.points;
        q.impulse = r.impulse;
        q.relativeVelocity = r.relativeVelocity;
        _queuedContacts.push_back(std::move(q));
    }
    for (const TriggerPairReport& r : _world.triggers()) {
        QueuedTrigger q{r.phase, ColliderOf(r.trigger, r.triggerShape), ColliderOf(r.other, r.otherShape)};
        if (q.trigger && q.other) _queuedTriggers.push_back(q);
    }
}

void PhysicsScene::DispatchCallbacks() {
    // The queues are moved into locals so that a callback leading to another Queue cannot change
    // the vectors being walked. Clearing afterwards gives the moved-from members a known empty
    // state.
    std::vector<QueuedContact> contacts = std::move(_queuedContacts);
    std::vector<QueuedTrigger> triggers = std::move(_queuedTriggers);
    _queuedContacts.clear();
    _queuedTriggers.clear();
    for (const QueuedContact& q : contacts) {
        if (q.a && q.b) Deliver(q.a.get(), q.b.get(), q, false);
        // Both references are tested again because the first delivery may have destroyed either
        // collider.
        if (q.a && q.b) Deliver(q.b.get(), q.a.get(), q, true);
    }
    for (const QueuedTrigger& q : triggers) {
        if (q.trigger && q.other) DeliverTrigger(q.trigger.get(), q.other.get(), q.phase);
        if (q.trigger && q.other) DeliverTrigger(q.other.get(), q.trigger.get(), q.phase);
    }
}

void PhysicsScene::Deliver(Collider* self, Collider* other, const QueuedContact& q, bool flip) {
    const std::vector<Ref<Component>> receivers = Receivers(self, Component::kCollisionHooks);
    // Skips building the Collision, with its copy of the points, when no component listens.
    if (receivers.empty()) return;
    Collision c;
    c._collider = other;
    c._rigidbody = other->attachedRigidbody();
    // Reports are stored from a's view. For b the directions turn round: an impulse of (0, 5, 0)
    // on a reads (0, -5, 0) on b, and normals then point toward b. Separation is a distance and
    // keeps its sign.
    const float s = flip ? -1.0f : 1.0f;
    c._impulse = q.impulse * s;
    c._relativeVelocity = q.relativeVelocity * s;
    // An Exit carries no contact points, since the shapes no longer touch.
    if (q.phase != ContactPhase::Exit) {
        c._contacts.reserve(q.points.size());
        for (const WorldContactPoint& p : q.points)
            c._contacts.push_back({p.point, p.normal * s, p.separation, self, other});
    }
    // `self`, `other` and the Collision handed to the callbacks are used across all receivers, so
    // both colliders are checked before each call. The receiver list was fixed before the first
    // callback; components added meanwhile do not hear this event.
    const Ref<Collider> selfRef(self), otherRef(other);
    for (const Ref<Component>& r : receivers) {
        if (!selfRef || !otherRef) return;  // a callback destroyed one side
        Component* comp = r.get();
        // A receiver destroyed by an earlier callback is passed over, and the rest still get the
        // event.
        if (!comp) continue;
        switch (q.phase) {
            case ContactPhase::Enter:
                RunHook(comp, "OnCollisionEnter", [&] { comp->OnCollisionEnter(c); });
                break;
            case ContactPhase::Stay:
                RunHook(comp, "OnCollisionStay", [&] { comp->OnCollisionStay(c); });
                break;
            case ContactPhase::Exit:
                RunHook(comp, "OnCollisionExit", [&] { comp->OnCollisionExit(c); });
                break;
        }
    }
}

// Runs once for each side of the pair, so the object entering a trigger hears of it as well as the
// trigger's own. Receivers get just the other collider, with no points or impulse.
void PhysicsScene::DeliverTrigger(Collider* self, Collider* other, ContactPhase phase) {
    const std::vector<Ref<Component>> receivers = Receivers(self, Component::kTriggerHooks);
    const Ref<Collider> selfRef(self), otherRef(other);
    for (const Ref<Component>& r : receivers) {
        if (!selfRef || !otherRef) return;
        Component* comp = r.get();
        if (!comp) continue;
        switch (phase) {
            case ContactPhase::Enter:
                RunHook(comp, "OnTriggerEnter", [&] { comp->OnTriggerEnter(other); });
                break;
            case ContactPhase::Stay:
                RunHook(comp, "OnTriggerStay", [&] { comp->OnTriggerStay(other); });
                break;
            case ContactPhase::Exit:
                RunHook(comp, "OnTriggerExit", [&] { comp->OnTriggerExit(other); });
                break;
        }
    }
}

// The Rigidbody's object wins over the collider's, so a hit on a child collider names the object
// that moves as a whole.
GameObject* Collision::gameObject() const {
    if (_rigidbody) return _rigidbody->gameObject();
    return _collider ? _collider->gameObject() : nullptr;
}

Transform* Collision::transform() const {
    GameObject* go = gameObject();
    return go ? go->transform() : nullptr;
}

}  // namespace engine
