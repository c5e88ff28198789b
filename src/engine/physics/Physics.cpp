/*
 * Answers physics queries by passing them to the PhysicsWorld of the active scene and translating
 * what comes back from bodies and shape indices into Colliders. Each query looks the world up
 * afresh, so a change of active scene takes effect on the next call, and a scene without physics
 * gives false or an empty list. Gravity, the trigger default and the layer matrix live in one
 * process-wide Settings object, shared by all scenes.
 */
#include "engine/physics/Physics.h"

#include "engine/physics/Collider.h"
#include "engine/physics/PhysicsScene.h"
#include "engine/physics/Rigidbody.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Scene.h"

namespace engine {

namespace {
struct Settings {
    Vector3 gravity{0, -9.81f, 0};
    bool queriesHitTriggers = true;
    LayerCollisionMatrix layers;
};
// Built on first use, so static initialisers in other files can call the setters whatever order
// they run in. Access after that is not locked.
Settings& Global() {
    static Settings s;
    return s;
}

// The pointer is fetched for one query and not kept, since it belongs to the scene's PhysicsScene.
const PhysicsWorld* QueryWorld() {
    const PhysicsScene* ps = PhysicsScene::Find(Physics::queryScene());
    return ps ? &ps->world() : nullptr;
}

// Returns false, leaving `hit` untouched, when the body and shape lead to no Collider.
bool ToHit(const WorldHit& w, RaycastHit& hit) {
    Collider* c = PhysicsScene::ColliderOf(w.body, w.shape);
    if (!c) return false;
    hit.point = w.point;
    hit.normal = w.normal;
    hit.distance = w.distance;
    hit.collider = c;
    return true;
}
}  // namespace

Rigidbody* RaycastHit::rigidbody() const { return collider ? collider->attachedRigidbody() : nullptr; }
Transform* RaycastHit::transform() const { return collider ? collider->transform() : nullptr; }

Vector3 Physics::gravity() { return Global().gravity; }
void Physics::gravity(Vector3 g) { Global().gravity = g; }
bool Physics::queriesHitTriggers() { return Global().queriesHitTriggers; }
void Physics::queriesHitTriggers(bool v) { Global().queriesHitTriggers = v; }
void Physics::IgnoreLayerCollision(int a, int b, bool ignore) {
    Global().layers.IgnoreLayerCollision(a, b, ignore);
}
bool Physics::GetIgnoreLayerCollision(int a, int b) { return !Global().layers.Collides(a, b); }
const LayerCollisionMatrix& Physics::layerCollisionMatrix() { return Global().layers; }
Scene* Physics::queryScene() { return Scene::active(); }

// An explicit choice in the call wins over the global setting.
bool Physics::HitTriggers(QueryTriggerInteraction q) {
    if (q == QueryTriggerInteraction::UseGlobal) return Global().queriesHitTriggers;
    return q == QueryTriggerInteraction::Collide;
}

bool Physics::Raycast(Vector3 origin, Vector3 direction, RaycastHit& hit, float maxDistance, int layerMask,
                      QueryTriggerInteraction q) {
    const PhysicsWorld* w = QueryWorld();
    WorldHit h;
    // The order matters: `h` is filled by the world's cast, so ToHit may run only after that
    // succeeds. On a miss the caller's `hit` keeps its old contents.
    return w && w->Raycast(origin, direction, maxDistance, h, layerMask, HitTriggers(q)) && ToHit(h, hit);
}

bool Physics::Raycast(Vector3 origin, Vector3 direction, float maxDistance, int layerMask,
                      QueryTriggerInteraction q) {
    RaycastHit hit;
    return Raycast(origin, direction, hit, maxDistance, layerMask, q);
}

bool Physics::Raycast(const Ray& ray, RaycastHit& hit, float maxDistance, int layerMask,
                      QueryTriggerInteraction q) {
    return Raycast(ray.origin, ray.direction, hit, maxDistance, layerMask, q);
}

std::vector<RaycastHit> Physics::RaycastAll(Vector3 origin, Vector3 direction, float maxDistance,
                                            int layerMask, QueryTriggerInteraction q) {
    std::vector<RaycastHit> out;
    const PhysicsWorld* w = QueryWorld();
    if (!w) return out;
    for (const WorldHit& h : w->RaycastAll(origin, direction, maxDistance, layerMask, HitTriggers(q))) {
        RaycastHit hit;
        // Hits without a Collider are dropped, so the list can be shorter than the world's; the
        // rest keep the world's order.
        if (ToHit(h, hit)) out.push_back(hit);
    }
    return out;
}

bool Physics::SphereCast(Vector3 origin, float radius, Vector3 direction, RaycastHit& hit, float maxDistance,
                         int layerMask, QueryTriggerInteraction q) {
    const PhysicsWorld* w = QueryWorld();
    WorldHit h;
    return w && w->SphereCast(origin, radius, direction, maxDistance, h, layerMask, HitTriggers(q)) &&
           ToHit(h, hit);
}

std::vector<Collider*> Physics::OverlapSphere(Vector3 position, float radius, int layerMask,
                                              QueryTriggerInteraction q) {
    std::vector<Collider*> out;
    const PhysicsWorld* w = QueryWorld();
    if (!w) return out;
    for (const WorldOverlap& o : w->OverlapSphere(position, radius, layerMask, HitTriggers(q)))
        if (Collider* c = PhysicsScene::ColliderOf(o.body, o.shape)) out.push_back(c);
    return out;
}

}  // namespace engine
