/*
 * Keeps a list of the enabled lights, from which the sun is looked up. Lights enter and leave it
 * as they are enabled and disabled.
 */
#include "engine/render/Light.h"

#include <algorithm>
#include <vector>

#include "engine/scene/GameObject.h"
#include "engine/scene/Transform.h"

namespace engine {

namespace {
std::vector<Light*>& Lights() {
    static std::vector<Light*> list;
    return list;
}
}  // namespace

Vector3 Light::direction() const { return transform()->forward(); }

Light* Light::sun() {
    // The list is in order of enabling, so a light switched off and on again goes behind the
    // others.
    for (Light* l : Lights())
        if (l->type == LightType::Directional) return l;
    return nullptr;
}

void Light::OnEnable() { Lights().push_back(this); }
void Light::OnDisable() { std::erase(Lights(), this); }
// Erasing an absent pointer does nothing, so this is harmless after OnDisable and otherwise
// prevents a dangling entry.
Light::~Light() { std::erase(Lights(), this); }

}  // namespace engine

#include "engine/reflect/TypeRegistry.h"

namespace engine {

CIRRUS_REFLECT(Light) {
    t.Field("type", &Light::type)
        .Field("color", &Light::color)
        .Field("intensity", &Light::intensity)
        .Field("shadows", &Light::shadows)
        .Field("shadowStrength", &Light::shadowStrength);
}

}  // namespace engine
