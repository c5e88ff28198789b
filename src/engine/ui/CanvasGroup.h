#pragma once
// Fades and switches a whole subtree of the interface at once: its alpha multiplies every
// graphic below it; with interactable off its buttons and sliders ignore the pointer; with
// blocksRaycasts off nothing below it catches the pointer (it passes through to what lies
// beneath). Nested groups multiply and combine.
#include "engine/scene/Component.h"

namespace engine {

class CanvasGroup : public Component {
public:
    float alpha = 1.0f;  // 0..1
    bool interactable = true;
    bool blocksRaycasts = true;
};

}  // namespace engine
