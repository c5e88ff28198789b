#pragma once
// Ten colours written into a prop's shader colour slots ("_Color_00" … "_Color_09") through
// one property block shared by every instance, so colour variants need no material copies.
#include <memory>

#include "engine/core/Color.h"
#include "engine/core/Ref.h"
#include "engine/render/MaterialPropertyBlock.h"
#include "engine/scene/Behaviour.h"

namespace engine {
class MeshRenderer;
}

class ColorChange : public engine::Behaviour {
public:
    engine::Color color_00 = engine::Color::white(), color_01 = engine::Color::white(),
                  color_02 = engine::Color::white(), color_03 = engine::Color::white(),
                  color_04 = engine::Color::white(), color_05 = engine::Color::white(),
                  color_06 = engine::Color::white(), color_07 = engine::Color::white(),
                  color_08 = engine::Color::white(), color_09 = engine::Color::white();
    static std::shared_ptr<engine::MaterialPropertyBlock> matProp;  // shared by all instances
    engine::Ref<engine::MeshRenderer> meshRenderer;                 // found when enabled

    void SetColors();
    void OnEnable() override;
    void OnDisable() override;
};
