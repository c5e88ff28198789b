/*
 * Holds the rules by which two surfaces combine a value and by which two layers collide. Both give
 * the same answer whichever side comes first.
 */
#include "engine/physics/PhysicsTypes.h"

#include <algorithm>

namespace engine {

namespace {
// The enum's numbers cannot serve as the priority: Multiply is 1 and Minimum 2, yet Multiply must
// win.
int Priority(PhysicMaterialCombine m) {
    switch (m) {
        case PhysicMaterialCombine::Average:
            return 0;
        case PhysicMaterialCombine::Minimum:
            return 1;
        case PhysicMaterialCombine::Multiply:
            return 2;
        case PhysicMaterialCombine::Maximum:
            return 3;
    }
    return 0;
}
}  // namespace

float PhysicMaterialData::Combine(float a, PhysicMaterialCombine ma, float b, PhysicMaterialCombine mb) {
    // Average 0.6 against Multiply 0.2 uses Multiply and gives 0.12.
    PhysicMaterialCombine m = Priority(ma) >= Priority(mb) ? ma : mb;
    switch (m) {
        case PhysicMaterialCombine::Average:
            return (a + b) * 0.5f;
        case PhysicMaterialCombine::Minimum:
            return std::min(a, b);
        case PhysicMaterialCombine::Multiply:
            return a * b;
        case PhysicMaterialCombine::Maximum:
            return std::max(a, b);
    }
    return (a + b) * 0.5f;
}

bool LayerCollisionMatrix::Collides(int a, int b) const {
    // Shifting a 32-bit row by 32 or more, or by a negative count, is undefined.
    if (a < 0 || a >= 32 || b < 0 || b >= 32) return false;
    return (rows[a] >> b) & 1u;
}

void LayerCollisionMatrix::IgnoreLayerCollision(int a, int b, bool ignore) {
    if (a < 0 || a >= 32 || b < 0 || b >= 32) return;
    if (ignore) {
        // Both rows change together, as Mask reads just one: ignoring 3 and 5 clears bit 5 of row
        // 3 and bit 3 of row 5.
        rows[a] &= ~(1u << b);
        rows[b] &= ~(1u << a);
    } else {
        rows[a] |= 1u << b;
        rows[b] |= 1u << a;
    }
}

}  // namespace engine
