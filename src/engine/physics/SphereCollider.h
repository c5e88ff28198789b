#pragma once
// A sphere: `center` in local space, `radius` scaled by the largest axis of the object's scale.
#include "engine/physics/Collider.h"

namespace engine {

class SphereCollider : public Collider {
public:
    Vector3 center() const { return _center; }
    void center(Vector3 c) {
        _center = c;
        ShapeChanged();
    }
    float radius() const { return _radius; }
    void radius(float r) {
        _radius = r;
        ShapeChanged();
    }
    bool BuildShape(ShapeSettings& out, Vector3 scale) override;

    Vector3 _center;
    float _radius = 0.5f;
};

}  // namespace engine
