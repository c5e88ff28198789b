#pragma once
// Scene-wide physics settings and queries against the active scene's physics world:
//   engine::RaycastHit hit;
//   if (engine::Physics::Raycast(origin, Vector3::down(), hit, 2.0f, groundMask)) ...
// Queries see the poses of the last physics step. With no physics in the scene they find
// nothing.
#include <vector>

#include "engine/core/Ray.h"
#include "engine/core/Vector.h"
#include "engine/physics/PhysicsTypes.h"

namespace engine {

class Collider;
class Rigidbody;
class Scene;
class Transform;

struct RaycastHit {
    Vector3 point;
    Vector3 normal;
    float distance = 0;
    Collider* collider = nullptr;
    Rigidbody* rigidbody() const;
    Transform* transform() const;
};

class Physics {
public:
    // Global gravity, default (0, -9.81, 0); bodies with useGravity fall by it.
    static Vector3 gravity();
    static void gravity(Vector3 g);
    // Whether queries see triggers when they pass QueryTriggerInteraction::UseGlobal.
    static bool queriesHitTriggers();
    static void queriesHitTriggers(bool v);

    static void IgnoreLayerCollision(int layer1, int layer2, bool ignore = true);
    static bool GetIgnoreLayerCollision(int layer1, int layer2);
    static const LayerCollisionMatrix& layerCollisionMatrix();

    static constexpr float kInfinity = 1e30f;

    static bool Raycast(Vector3 origin, Vector3 direction, RaycastHit& hit, float maxDistance = kInfinity,
                        int layerMask = LayerMask::kDefaultRaycastLayers,
                        QueryTriggerInteraction q = QueryTriggerInteraction::UseGlobal);
    static bool Raycast(Vector3 origin, Vector3 direction, float maxDistance = kInfinity,
                        int layerMask = LayerMask::kDefaultRaycastLayers,
                        QueryTriggerInteraction q = QueryTriggerInteraction::UseGlobal);
    static bool Raycast(const Ray& ray, RaycastHit& hit, float maxDistance = kInfinity,
                        int layerMask = LayerMask::kDefaultRaycastLayers,
                        QueryTriggerInteraction q = QueryTriggerInteraction::UseGlobal);
    static std::vector<RaycastHit> RaycastAll(Vector3 origin, Vector3 direction,
                                              float maxDistance = kInfinity,
                                              int layerMask = LayerMask::kDefaultRaycastLayers,
                                              QueryTriggerInteraction q = QueryTriggerInteraction::UseGlobal);
    static bool SphereCast(Vector3 origin, float radius, Vector3 direction, RaycastHit& hit,
                           float maxDistance = kInfinity, int layerMask = LayerMask::kDefaultRaycastLayers,
                           QueryTriggerInteraction q = QueryTriggerInteraction::UseGlobal);
    // Colliders touching or inside the sphere, in the order they were added to the world.
    static std::vector<Collider*> OverlapSphere(
        Vector3 position, float radius, int layerMask = LayerMask::kAllLayers,
        QueryTriggerInteraction q = QueryTriggerInteraction::UseGlobal);

    // The scene queries run against: Scene::active().
    static Scene* queryScene();

private:
    static bool HitTriggers(QueryTriggerInteraction q);
};

}  // namespace engine
