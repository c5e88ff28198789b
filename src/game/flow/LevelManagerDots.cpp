// The row of progress dots on the start menu: levels passed, the current one, the numbers
// ahead, and an icon where an extra level waits.
#include "engine/anim/Animation.h"
#include "engine/scene/Transform.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "game/flow/LevelManager.h"

namespace com::quivo::game {

namespace {

using engine::GameObject;
using engine::Transform;

// Gives null for a missing parent or an index out of range, so a dot with fewer children just
// shows less.
GameObject* ChildObject(GameObject* go, int i) {
    if (!go || i < 0 || i >= go->transform()->childCount()) return nullptr;
    return go->transform()->GetChild(i)->gameObject();
}

void SetChildActive(GameObject* go, int i, bool on) {
    if (GameObject* c = ChildObject(go, i)) c->SetActive(on);
}

void HideChildren(GameObject* go) {
    if (!go) return;
    for (int i = 0; i < go->transform()->childCount(); ++i)
        go->transform()->GetChild(i)->gameObject()->SetActive(false);
}

}  // namespace

// Redraws the whole row from the progress index. Children of a dot are found by position: 0 a
// level ahead, 1 the current level, 2 the passed mark, 3 the extra-level badge. Reordering them in
// the scene breaks the display.
void LevelManager::UpdateLevelInfoDots() {
    if (levelInfoDots.empty() && levelInfoParent) {
        Transform* parent = levelInfoParent->transform();
        for (int i = 0; i < parent->childCount(); ++i)
            levelInfoDots.emplace_back(parent->GetChild(i)->gameObject());
    }
    GameObject* extraPanel = levelExtraInfoParent.get();
    GameObject* extraIcons = ChildObject(extraPanel, 0);
    // Hidden first, because an earlier call may have left another level's icon showing.
    if (extraPanel) extraPanel->SetActive(false);
    HideChildren(extraIcons);

    const int index = levelId();
    // p is the current level's place, 1 to 5, in its group of five. Index 6 is level 7 and gives
    // 2; index 9 is level 10, whose remainder 0 becomes 5.
    int p = (index + 1) % 5;
    if (p == 0) p = 5;
    for (int i = 1; i <= static_cast<int>(levelInfoDots.size()); ++i) {
        GameObject* dot = levelInfoDots[static_cast<size_t>(i - 1)].get();
        if (!dot) continue;
        HideChildren(dot);
        if (i < p) {
            SetChildActive(dot, 2, true);  // passed
            continue;
        }
        // At index 6 with p = 2, dot 2 gets number 7 and dot 5 gets number 10.
        const int number = index + i - p + 1;
        const LevelType t = GetLevelType(number);
        if (t != LevelType::NORMAL && i == p) {
            int picked = GetCardExtraLevelType();
            // Icons sit at the type's value minus one. A stored pick takes precedence over the
            // type from GetLevelType().
            SetChildActive(extraIcons, picked > 0 ? picked - 1 : static_cast<int>(t) - 1, true);
            if (extraPanel) extraPanel->SetActive(true);
        }
        // The current dot keeps its number even when an extra level is offered, as the panel shows
        // that offer; only dots ahead turn into badges.
        if (i == p || t == LevelType::NORMAL) {
            GameObject* shown = ChildObject(dot, i == p ? 1 : 0);
            if (!shown) continue;
            shown->SetActive(true);
            if (GameObject* label = ChildObject(shown, 1))
                if (auto* text = label->GetComponent<engine::Text>()) text->text(std::to_string(number));
        } else {
            // An extra level ahead: a still, untappable icon of its type.
            GameObject* badge = ChildObject(dot, 3);
            if (!badge) continue;
            if (auto* animation = badge->GetComponent<engine::Animation>()) animation->enabled(false);
            // With its animation disabled the badge would stay at whatever scale it had reached,
            // so the scale is reset.
            badge->transform()->localScale(engine::Vector3::one());
            if (auto* button = badge->GetComponent<engine::Button>()) button->interactable(false);
            badge->SetActive(true);
            HideChildren(badge);
            SetChildActive(badge, static_cast<int>(t) - 1, true);
        }
    }
}

}  // namespace com::quivo::game
