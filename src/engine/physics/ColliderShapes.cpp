// The three primitive colliders: their shapes and registrations.
#include <algorithm>
#include <cmath>

#include "engine/physics/BoxCollider.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/physics/SphereCollider.h"
#include "engine/reflect/TypeRegistry.h"
#include "engine/scene/GameObject.h"

namespace engine {

CIRRUS_REFLECT(SphereCollider) {
    t.Base<Collider>().Field("center", &SphereCollider::_center).Field("radius", &SphereCollider::_radius);
}

CIRRUS_REFLECT(BoxCollider) {
    t.Base<Collider>().Field("center", &BoxCollider::_center).Field("size", &BoxCollider::_size);
}

CIRRUS_REFLECT(CapsuleCollider) {
    t.Base<Collider>()
        .Field("center", &CapsuleCollider::_center)
        .Field("radius", &CapsuleCollider::_radius)
        .Field("height", &CapsuleCollider::_height)
        .Field("direction", &CapsuleCollider::_direction);
}

namespace {
Vector3 Abs(Vector3 v) { return {std::fabs(v.x), std::fabs(v.y), std::fabs(v.z)}; }
}  // namespace

// The sphere stays round under uneven scale by taking the largest axis: radius 0.5 at scale (1,
// -3, 2) gives 0.5 × 3 = 1.5.
bool SphereCollider::BuildShape(ShapeSettings& out, Vector3 scale) {
    const Vector3 s = Abs(scale);
    out.kind = ShapeSettings::Kind::Sphere;
    // Unlike the radius, the centre keeps the scale's sign, so mirroring moves the offset to the
    // other side.
    out.center = Vector3::Scale(_center, scale);
    out.radius = std::fabs(_radius) * std::max(s.x, std::max(s.y, s.z));
    return true;
}

bool BoxCollider::BuildShape(ShapeSettings& out, Vector3 scale) {
    out.kind = ShapeSettings::Kind::Box;
    out.center = Vector3::Scale(_center, scale);
    // Negative scales or authored sizes still give sides of zero or more.
    out.size = Abs(Vector3::Scale(_size, scale));
    return true;
}

bool CapsuleCollider::BuildShape(ShapeSettings& out, Vector3 scale) {
    const Vector3 s = Abs(scale);
    // An authored direction outside 0 to 2 would index past the axes of s.
    const int dir = std::clamp(_direction, 0, 2);
    const float along = s[dir];
    const float across = dir == 0 ? std::max(s.y, s.z) : (dir == 1 ? std::max(s.x, s.z) : std::max(s.x, s.y));
    out.kind = ShapeSettings::Kind::Capsule;
    out.center = Vector3::Scale(_center, scale);
    out.radius = std::fabs(_radius) * across;
    // The height can't be less than the two caps: radius 0.5, height 2, direction 1 at scale (3,
    // 1, 1) give radius 1.5 and height max(2, 3) = 3, a plain sphere.
    out.height = std::max(std::fabs(_height) * along, 2.0f * out.radius);
    out.direction = dir;
    return true;
}

}  // namespace engine
