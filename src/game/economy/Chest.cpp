/*
 * Passes taps and landed coins on to the room, and switches a prize view between its coin and
 * trail children; the chest itself decides nothing about prizes or keys.
 */
#include "game/economy/Chest.h"

#include <string>

#include "engine/anim/Animator.h"
#include "engine/reflect/TypeRegistry.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Transform.h"
#include "engine/ui/Text.h"
#include "game/economy/ChestManager.h"

namespace com::quivo::game {

using engine::GameObject;

CIRRUS_REFLECT(Chest) {
    t.Field("animator", &Chest::animator)
        .Field("securePanel", &Chest::securePanel)
        .Field("rewardImage", &Chest::rewardImage)
        .Field("bestPrizePrefab", &Chest::bestPrizePrefab)
        .Field("rewardType", &Chest::rewardType)
        .Field("coin", &Chest::coin)
        .Field("coins", &Chest::coins)
        .Method("OpenChest", &Chest::OpenChest)
        .Method("AddCoinComplate", &Chest::AddCoinComplate);
}

namespace {
// A missing object or an index past the last child gives null, so lookups can be chained through
// an incomplete view.
GameObject* Child(GameObject* go, int i) {
    return go && i < go->transform()->childCount() ? go->transform()->GetChild(i)->gameObject() : nullptr;
}
}  // namespace

void Chest::OpenChest() {
    if (chestManager) chestManager->OpenChest(index);
}

void Chest::AddCoinComplate() {
    // No extra wait is needed, as the coins have already landed.
    if (chestManager) StartCoroutine(chestManager->AddCoinComplateWait(0.0f));
}

// The panel's own active flag is the open state, so the room resets a chest by hiding its panel.
bool Chest::isOpen() const { return securePanel && securePanel->activeSelf(); }

void Chest::ShowCoins(GameObject* view, int amount) {
    GameObject* coinView = Child(view, 0);
    if (coinView) {
        coinView->SetActive(true);
        if (GameObject* label = Child(coinView, 0))
            if (auto* text = label->GetComponent<engine::Text>()) text->text(std::to_string(amount));
    }
    if (GameObject* trailView = Child(view, 1)) trailView->SetActive(false);
}

void Chest::ShowTrail(GameObject* view, int trailId) {
    if (GameObject* coinView = Child(view, 0)) coinView->SetActive(false);
    GameObject* trailView = Child(view, 1);
    if (!trailView) return;
    trailView->SetActive(true);
    // trailId is a child index here and under the room's trailsPrefab, so both must list the
    // trails in the same order.
    if (GameObject* icons = Child(trailView, 1))
        for (int i = 0; i < icons->transform()->childCount(); ++i)
            icons->transform()->GetChild(i)->gameObject()->SetActive(i == trailId);
}

}  // namespace com::quivo::game
