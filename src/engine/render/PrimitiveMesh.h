#pragma once
// Gives its object's MeshFilter a built-in shape (sphere, box or plane) when it wakes, so
// content files can show simple shapes without a mesh file. The shapes of one size are
// shared between every object that asks for them.
#include "engine/core/Vector.h"
#include "engine/scene/Component.h"

namespace engine {

enum class PrimitiveShape { Sphere = 0, Box = 1, Plane = 2 };

class PrimitiveMesh : public Component {
public:
    PrimitiveShape shape = PrimitiveShape::Sphere;
    float radius = 0.5f;             // sphere
    Vector3 size{1.0f, 1.0f, 1.0f};  // box; plane uses x and z

    void Awake() override;
};

}  // namespace engine
