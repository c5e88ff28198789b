#pragma once
// Base of the controls a player presses (buttons, sliders): the interactable switch and
// the colour tint of the target graphic in its normal, pressed and disabled states. The
// tint fades over fadeDuration seconds of real time (so it works while the game is paused
// at time scale 0) and multiplies the graphic's own colour.
#include <vector>

#include "engine/core/Color.h"
#include "engine/core/Ref.h"
#include "engine/scene/Behaviour.h"
#include "engine/ui/PointerHandler.h"

namespace engine {

class Graphic;

struct ColorBlock {
    Color normalColor{1, 1, 1, 1};
    Color highlightedColor{0.96f, 0.96f, 0.96f, 1};
    Color pressedColor{0.78f, 0.78f, 0.78f, 1};
    Color selectedColor{0.96f, 0.96f, 0.96f, 1};
    Color disabledColor{0.78f, 0.78f, 0.78f, 0.5f};
    float colorMultiplier = 1.0f;
    float fadeDuration = 0.1f;  // seconds
};

enum class Transition { None = 0, ColorTint = 1 };
enum class SelectionState { Normal = 0, Pressed = 2, Disabled = 4 };

class Selectable : public Behaviour, public PointerHandler {
public:
    Transition transition = Transition::ColorTint;
    ColorBlock colors;
    // The graphic tinted; empty: the Graphic on this object.
    Ref<Graphic> targetGraphic;

    bool interactable() const { return _interactable; }
    void interactable(bool v);
    // Interactable and every canvas group above allows interaction.
    bool IsInteractable() const;
    SelectionState currentSelectionState() const;
    bool isPressed() const { return pressed; }

    bool WantsPress() const override { return true; }
    void OnPointerDown(const PointerEventData&) override;
    void OnPointerUp(const PointerEventData&) override;

    // Advances the tint fade (the interface does this once per frame).
    void UpdateTint(float unscaledDeltaTime);
    // Jumps to the tint of the current state.
    void SnapTint();

    void OnEnable() override;
    void OnDisable() override;

    // The enabled controls of every running scene, in the order they were enabled.
    static const std::vector<Selectable*>& enabledSelectables();

    bool _interactable = true;

protected:
    Graphic* Target() const;
    bool pressed = false;

private:
    Color TargetTint() const;
    Color fadeFrom{1, 1, 1, 1};
    Color fadeTo{1, 1, 1, 1};
    float fadeTime = 0.0f;
    bool fading = false;
};

}  // namespace engine
