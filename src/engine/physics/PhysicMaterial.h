#pragma once
// A surface material for colliders (friction, bounciness and how they combine), shared by
// every collider that uses it. Loaded from JSON assets of kind "PhysicMaterial":
//   { "dynamicFriction": 0, "staticFriction": 0, "bounciness": 0.2,
//     "frictionCombine": "Minimum", "bounceCombine": "Average" }
// Combine modes may be given by name or number. A collider without a material uses the
// defaults of PhysicMaterialData (friction 0.6, no bounce).
#include <string>

#include "engine/assets/Asset.h"
#include "engine/physics/PhysicsTypes.h"

namespace engine {

class PhysicMaterial : public Asset {
public:
    PhysicMaterial() = default;
    explicit PhysicMaterial(const PhysicMaterialData& d) : data(d) {}

    std::string name;
    PhysicMaterialData data;
};

}  // namespace engine
