#pragma once
// The scene-wide look: ambient light, linear fog and the sky material. The sun is the
// first enabled directional Light (see Light.h). Tests call Reset() for a clean slate.
#include <memory>

#include "engine/core/Color.h"

namespace engine {

class Material;

struct RenderSettings {
    static inline Color ambientLight{0.55f, 0.58f, 0.65f, 1.0f};
    // Linear fog by distance from the camera, in world units: full colour before
    // fogStartDistance, pure fog colour from fogEndDistance on.
    static inline bool fog = true;
    static inline Color fogColor{0.75f, 0.85f, 0.95f, 1.0f};
    static inline float fogStartDistance = -25.0f;
    static inline float fogEndDistance = 400.0f;
    // Drawn behind everything by cameras that clear to the sky; null clears to the
    // camera's background colour instead.
    static inline std::shared_ptr<Material> skybox;

    static void Reset();
};

}  // namespace engine
