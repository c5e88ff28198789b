#pragma once
// Plain physics value types shared by the world, the components and the game: force modes,
// material combine rules, query options and the layer collision matrix.
#include <array>
#include <cstdint>

#include "engine/core/Vector.h"

namespace engine {

// How AddForce interprets its vector. Force and Acceleration act over the coming fixed step
// (newtons and units/s²); Impulse and VelocityChange change the velocity at once (N·s and
// units/s). Mass matters for Force and Impulse only.
enum class ForceMode { Force = 0, Impulse = 1, VelocityChange = 2, Acceleration = 5 };

// Whether a query reports trigger colliders. UseGlobal follows Physics::queriesHitTriggers.
enum class QueryTriggerInteraction { UseGlobal = 0, Ignore = 1, Collide = 2 };

// How two touching materials combine friction or bounciness. When the two sides disagree the
// rule with the higher priority wins: Average < Minimum < Multiply < Maximum.
enum class PhysicMaterialCombine { Average = 0, Multiply = 1, Minimum = 2, Maximum = 3 };

// Surface values of a collider. Friction 0 is ice; bounciness 0 keeps nothing of the
// approach speed, 1 keeps all of it. Defaults are those of a collider without a material.
struct PhysicMaterialData {
    float dynamicFriction = 0.6f;
    float staticFriction = 0.6f;
    float bounciness = 0.0f;
    PhysicMaterialCombine frictionCombine = PhysicMaterialCombine::Average;
    PhysicMaterialCombine bounceCombine = PhysicMaterialCombine::Average;

    static float Combine(float a, PhysicMaterialCombine ma, float b, PhysicMaterialCombine mb);
};

// Axes a dynamic body may not move or turn along (bit flags, combinable).
namespace RigidbodyConstraints {
constexpr int None = 0;
constexpr int FreezePositionX = 2, FreezePositionY = 4, FreezePositionZ = 8;
constexpr int FreezeRotationX = 16, FreezeRotationY = 32, FreezeRotationZ = 64;
constexpr int FreezePosition = FreezePositionX | FreezePositionY | FreezePositionZ;
constexpr int FreezeRotation = FreezeRotationX | FreezeRotationY | FreezeRotationZ;
constexpr int FreezeAll = FreezePosition | FreezeRotation;
}  // namespace RigidbodyConstraints

// Which of the 32 layers collide with which. Symmetric; everything collides by default.
class LayerCollisionMatrix {
public:
    LayerCollisionMatrix() { rows.fill(0xFFFFFFFFu); }
    bool Collides(int a, int b) const;
    void IgnoreLayerCollision(int a, int b, bool ignore = true);
    // Bit i is set when `layer` collides with layer i.
    uint32_t Mask(int layer) const { return (layer >= 0 && layer < 32) ? rows[layer] : 0u; }
    bool operator==(const LayerCollisionMatrix&) const = default;

private:
    std::array<uint32_t, 32> rows{};
};

// Layer masks: bit i selects layer i.
namespace LayerMask {
constexpr int kAllLayers = -1;
constexpr int kDefaultRaycastLayers = ~(1 << 2);  // everything but "Ignore Raycast"
}  // namespace LayerMask

}  // namespace engine
