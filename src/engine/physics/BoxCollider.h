#pragma once
// A box: `center` and full edge lengths `size` in local space (scaled by the object's scale).
#include "engine/physics/Collider.h"

namespace engine {

class BoxCollider : public Collider {
public:
    Vector3 center() const { return _center; }
    void center(Vector3 c) {
        _center = c;
        ShapeChanged();
    }
    Vector3 size() const { return _size; }
    void size(Vector3 s) {
        _size = s;
        ShapeChanged();
    }
    bool BuildShape(ShapeSettings& out, Vector3 scale) override;

    Vector3 _center;
    Vector3 _size{1, 1, 1};
};

}  // namespace engine
