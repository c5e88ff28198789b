/*
 * Writes the ten colour fields into the shared property block and hands it to this object's
 * renderer whenever the component is enabled or SetColors is called. Since other instances write
 * the same block, SetColors fills all ten slots again each time.
 */
#include "game/ball/ColorChange.h"

#include <string>

#include "engine/reflect/TypeRegistry.h"
#include "engine/render/MeshRenderer.h"
#include "engine/scene/GameObject.h"

std::shared_ptr<engine::MaterialPropertyBlock> ColorChange::matProp;

CIRRUS_REFLECT(ColorChange) {
    t.Field("color_00", &ColorChange::color_00)
        .Field("color_01", &ColorChange::color_01)
        .Field("color_02", &ColorChange::color_02)
        .Field("color_03", &ColorChange::color_03)
        .Field("color_04", &ColorChange::color_04)
        .Field("color_05", &ColorChange::color_05)
        .Field("color_06", &ColorChange::color_06)
        .Field("color_07", &ColorChange::color_07)
        .Field("color_08", &ColorChange::color_08)
        .Field("color_09", &ColorChange::color_09);
}

void ColorChange::OnEnable() {
    matProp = std::make_shared<engine::MaterialPropertyBlock>();
    // Must come before SetColors, which applies nothing without a renderer.
    meshRenderer = GetComponent<engine::MeshRenderer>();
    SetColors();
}

void ColorChange::OnDisable() {
    if (matProp) matProp->Clear();
}

void ColorChange::SetColors() {
    if (!matProp) matProp = std::make_shared<engine::MaterialPropertyBlock>();
    const engine::Color colors[] = {color_00, color_01, color_02, color_03, color_04,
                                    color_05, color_06, color_07, color_08, color_09};
    // The name takes a single digit after the zero, so 3 gives _Color_03; the order of the array
    // decides the slot.
    for (int i = 0; i < 10; ++i) matProp->SetColor("_Color_0" + std::to_string(i), colors[i]);
    if (meshRenderer) meshRenderer->SetPropertyBlock(*matProp);
}
