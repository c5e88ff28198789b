#pragma once
// SkinButtonUI: one cell of a skin grid (balls or trails). Its place on the pages gives its
// catalogue index; a tap goes to the owning grid. `lockImg` marks a locked skin, `selectImg`
// the worn one; trail cells show their trail's icon inside `skins`.
#include "engine/core/Ref.h"
#include "engine/scene/Behaviour.h"

namespace engine {
class Button;
class GameObject;
}  // namespace engine

namespace com::quivo::game {

class SkinButtonContollerUI;
class SkinTrailButtonContollerUI;
class SkinGridUI;

class SkinButtonUI : public engine::Behaviour {
public:
    engine::Ref<SkinTrailButtonContollerUI> skinTrailButtonContollerUI;
    engine::Ref<SkinButtonContollerUI> skinButtonContollerUI;
    int id = -1;  // catalogue index: 9 x page + place on the page
    engine::Ref<engine::Button> button;
    engine::Ref<engine::GameObject> selectImg;
    engine::Ref<engine::GameObject> skins;  // trail cells: one icon per trail
    engine::Ref<engine::GameObject> lockImg;

    // Remembers the owner (one of the two is set) and makes a tap of the button call
    // ClickButton instead of whatever it did before.
    void Init(SkinButtonContollerUI* ballPanel, SkinTrailButtonContollerUI* trailPanel);
    void ClickButton();

    SkinGridUI* owner() const;
    bool locked() const;  // its lock mark is shown
};

}  // namespace com::quivo::game
