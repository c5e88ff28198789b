#pragma once
// A light. The game has one: the sun, a directional light whose object's forward (+Z) is
// the direction its light travels. It may cast hard shadows from a shadow map when the
// quality settings allow shadows.
#include "engine/core/Color.h"
#include "engine/core/Vector.h"
#include "engine/scene/Behaviour.h"

namespace engine {

enum class LightType { Directional = 0, Point = 1, Spot = 2 };
enum class LightShadows { None = 0, Hard = 1, Soft = 2 };

class Light : public Behaviour {
public:
    LightType type = LightType::Directional;
    Color color = Color::white();
    float intensity = 1.0f;
    LightShadows shadows = LightShadows::Hard;
    // 0 (no darkening) .. 1 (shadowed parts get only ambient). Default 1.
    float shadowStrength = 1.0f;

    // The direction sunlight travels, world space.
    Vector3 direction() const;

    // The first enabled directional light, or null.
    static Light* sun();

    void OnEnable() override;
    void OnDisable() override;
    ~Light() override;
};

}  // namespace engine
