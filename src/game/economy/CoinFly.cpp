/*
 * Turns one amount into per-icon shares: Split finds each distinct parent of an icon below the
 * panel, GroupOf lists that parent's icons, and Launch shows the panel once the shares are set.
 */
#include "game/economy/CoinFly.h"

#include <algorithm>

#include "engine/scene/GameObject.h"
#include "engine/scene/Transform.h"
#include "game/economy/ButtonCoinAnimUI.h"

namespace com::quivo::game {

namespace {
// Rounds down for negative amounts too, where plain division rounds toward zero: -7 over 3 gives
// -3, so Split sets -3, -3 and -1. n must be positive, which Split's empty-group check ensures.
int FloorDiv(int a, int n) { return a >= 0 ? a / n : -((-a + n - 1) / n); }
}  // namespace

std::vector<ButtonCoinAnimUI*> CoinFly::GroupOf(const engine::Transform* parent) {
    std::vector<ButtonCoinAnimUI*> icons;
    if (!parent) return icons;
    for (engine::Transform* child : parent->children())
        if (auto* icon = child->gameObject()->GetComponent<ButtonCoinAnimUI>()) icons.push_back(icon);
    return icons;
}

void CoinFly::Split(engine::GameObject* panel, int amount) {
    if (!panel) return;
    std::vector<engine::Transform*> parents;
    for (ButtonCoinAnimUI* icon : panel->GetComponentsInChildren<ButtonCoinAnimUI>(true)) {
        engine::Transform* parent = icon->transform()->parent();
        if (parent && std::find(parents.begin(), parents.end(), parent) == parents.end())
            parents.push_back(parent);
    }
    for (engine::Transform* parent : parents) {
        std::vector<ButtonCoinAnimUI*> group = GroupOf(parent);
        if (group.empty()) continue;
        const int n = static_cast<int>(group.size());
        const int share = FloorDiv(amount, n);
        for (ButtonCoinAnimUI* icon : group) {
            icon->coin = share;
            icon->multiply = 1;
        }
        // Takes what the other icons leave, so the group's sum is exact whatever the rounding.
        group.back()->coin = amount - share * (n - 1);
    }
}

void CoinFly::Launch(engine::GameObject* panel, int amount) {
    if (!panel) return;
    Split(panel, amount);
    // Without this, SetActive(true) on a panel already shown would change nothing.
    if (panel->activeSelf()) panel->SetActive(false);
    panel->SetActive(true);
}

}  // namespace com::quivo::game
