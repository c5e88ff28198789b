// GCC 12 flags a std::string concatenation inside the reflection of Ref fields (a known
// false positive of -Wrestrict); nothing here copies overlapping memory.
#pragma GCC diagnostic ignored "-Wrestrict"
#include "engine/ui/Selectable.h"

#include <algorithm>

#include "engine/reflect/TypeRegistry.h"
#include "engine/scene/GameObject.h"
#include "engine/ui/Graphic.h"

namespace engine {

CIRRUS_REFLECT(ColorBlock) {
    t.Field("normalColor", &ColorBlock::normalColor)
        .Field("highlightedColor", &ColorBlock::highlightedColor)
        .Field("pressedColor", &ColorBlock::pressedColor)
        .Field("selectedColor", &ColorBlock::selectedColor)
        .Field("disabledColor", &ColorBlock::disabledColor)
        .Field("colorMultiplier", &ColorBlock::colorMultiplier)
        .Field("fadeDuration", &ColorBlock::fadeDuration);
}

CIRRUS_REFLECT(Selectable) {
    t.Field("interactable", &Selectable::_interactable)
        .Field("transition", &Selectable::transition)
        .Field("colors", &Selectable::colors)
        .Field("targetGraphic", &Selectable::targetGraphic)
        .Method("interactable", static_cast<void (Selectable::*)(bool)>(&Selectable::interactable));
}

// A graphic set by hand wins; otherwise the object is searched on each call. Null when neither
// exists, which the callers check for.
Graphic* Selectable::Target() const {
    if (Graphic* g = targetGraphic.get()) return g;
    return gameObject()->GetComponent<Graphic>();
}

void Selectable::interactable(bool v) {
    if (_interactable == v) return;
    _interactable = v;
    // Switching off drops a held press, so a control switched back on mid-hold shows normal until
    // the next pointer down.
    if (!v) pressed = false;
}

bool Selectable::IsInteractable() const { return _interactable && Graphic::GroupsAllowInteraction(this); }

SelectionState Selectable::currentSelectionState() const {
    // Tested before `pressed`: a control held while a canvas group above blocks it shows disabled,
    // yet the press itself is kept.
    if (!IsInteractable()) return SelectionState::Disabled;
    return pressed ? SelectionState::Pressed : SelectionState::Normal;
}

Color Selectable::TargetTint() const {
    if (transition != Transition::ColorTint) return {1, 1, 1, 1};
    Color c = colors.normalColor;
    switch (currentSelectionState()) {
        case SelectionState::Pressed:
            c = colors.pressedColor;
            break;
        case SelectionState::Disabled:
            c = colors.disabledColor;
            break;
        default:
            break;
    }
    return c * colors.colorMultiplier;
}

void Selectable::UpdateTint(float dt) {
    Graphic* g = Target();
    if (!g) return;
    const Color want = TargetTint();
    // The test is against the fade's goal, not the shown tint, so a running fade isn't restarted
    // every frame. Released halfway through a 0.1 s fade, the control starts back from the
    // half-blended tint and takes a full 0.1 s.
    if (!(want == fadeTo)) {  // state changed: fade from what is shown now
        fadeFrom = g->tint();
        fadeTo = want;
        fadeTime = 0.0f;
        fading = colors.fadeDuration > 0.0f;
        if (!fading) g->tint(want);
    }
    if (fading) {
        fadeTime += dt;
        // fadeDuration can be set to 0 during a fade; t is then 1 and the fade ends on this frame.
        const float t = colors.fadeDuration > 0 ? fadeTime / colors.fadeDuration : 1.0f;
        g->tint(Color::Lerp(fadeFrom, fadeTo, t));
        if (t >= 1.0f) fading = false;
    }
}

void Selectable::SnapTint() {
    // Storing the goal as well keeps the next UpdateTint from seeing a change and fading again.
    fadeTo = TargetTint();
    fading = false;
    if (Graphic* g = Target()) g->tint(fadeTo);
}

namespace {
std::vector<Selectable*>& Enabled() {
    static std::vector<Selectable*> list;
    return list;
}
}  // namespace

const std::vector<Selectable*>& Selectable::enabledSelectables() { return Enabled(); }

void Selectable::OnEnable() {
    Enabled().push_back(this);
    SnapTint();
}

void Selectable::OnDisable() {
    auto& list = Enabled();
    // Closes the gap without reordering the rest, keeping the list in enabling order.
    list.erase(std::remove(list.begin(), list.end(), this), list.end());
    pressed = false;
    // White hands the graphic back its own colour; SnapTint in OnEnable puts the state's tint
    // back.
    if (Graphic* g = Target()) g->tint({1, 1, 1, 1});
}

void Selectable::OnPointerDown(const PointerEventData&) {
    if (IsInteractable()) pressed = true;
}

void Selectable::OnPointerUp(const PointerEventData&) { pressed = false; }

}  // namespace engine
