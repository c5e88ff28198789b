#pragma once
// A capsule: `center`, `radius`, tip-to-tip `height` and the axis `direction`
// (0 = x, 1 = y, 2 = z), in local space.
#include "engine/physics/Collider.h"

namespace engine {

class CapsuleCollider : public Collider {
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
    float height() const { return _height; }
    void height(float h) {
        _height = h;
        ShapeChanged();
    }
    int direction() const { return _direction; }
    void direction(int d) {
        _direction = d;
        ShapeChanged();
    }
    bool BuildShape(ShapeSettings& out, Vector3 scale) override;

    Vector3 _center;
    float _radius = 0.5f;
    float _height = 2.0f;
    int _direction = 1;
};

}  // namespace engine
