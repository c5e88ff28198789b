/*
 * Switches the shop's tabs and eases a selection weight from 0 to 1 for the open one. ShowTab
 * leaves the old tab, swaps the active objects and restarts the blend; Update advances it, and
 * SetBlend writes it to the components found on the current preview and page. Disabling keeps
 * `_current`, so the next enable opens the same tab.
 */
#include "game/skins/SkinShopTabs.h"

#include <algorithm>

#include "engine/reflect/TypeRegistry.h"
#include "engine/scene/GameObject.h"
#include "engine/time/Time.h"
#include "game/skins/CharacterScroller.h"
#include "game/skins/CharacterScrollerSky.h"
#include "game/skins/CharacterScrollerTrail.h"

namespace com::quivo::game {

using engine::GameObject;

CIRRUS_REFLECT(SkinShopTabs) {
    t.Field("tabs", &SkinShopTabs::tabs)
        .Field("previews", &SkinShopTabs::previews)
        .Field("tabMarks", &SkinShopTabs::tabMarks)
        .Field("blendTime", &SkinShopTabs::blendTime)
        .Method("ShowTab", &SkinShopTabs::ShowTab);
}

namespace {
// The lists may differ in length; an index outside one gives null, just like an empty entry.
GameObject* At(const std::vector<engine::Ref<GameObject>>& list, int i) {
    return i >= 0 && i < static_cast<int>(list.size()) ? list[static_cast<size_t>(i)].get() : nullptr;
}
}  // namespace

// Exit is called only on what is still active in the hierarchy, so ShowTab must call this before
// it hides the old tab.
void SkinShopTabs::Leave(int index) {
    if (GameObject* preview = At(previews, index))
        if (auto* carousel = preview->GetComponent<CharacterScroller>();
            carousel && preview->activeInHierarchy())
            carousel->Exit();
    if (GameObject* tab = At(tabs, index))
        if (auto* sky = tab->GetComponent<CharacterScrollerSky>(); sky && tab->activeInHierarchy())
            sky->Exit();
}

void SkinShopTabs::ShowTab(int index) {
    if (index < 0 || index >= static_cast<int>(tabs.size())) return;
    if (index != _current) Leave(_current);
    _current = index;
    _blend = 0.0f;
    // SetBlend writes to the tab in `_current`, so that is updated first. Writing 0 before the
    // preview is activated keeps it from appearing with the weight left from its last showing.
    SetBlend(0.0f);
    // Hide first, then show: the previews hand the player's ball to each other.
    for (int i = 0; i < static_cast<int>(tabs.size()); ++i) {
        if (i == index) continue;
        if (GameObject* preview = At(previews, i)) preview->SetActive(false);
        if (GameObject* tab = At(tabs, i)) tab->SetActive(false);
        if (GameObject* mark = At(tabMarks, i)) mark->SetActive(false);
    }
    if (GameObject* tab = At(tabs, index)) tab->SetActive(true);
    if (GameObject* mark = At(tabMarks, index)) mark->SetActive(true);
    if (GameObject* preview = At(previews, index)) preview->SetActive(true);
}

void SkinShopTabs::OnEnable() { ShowTab(_current); }

void SkinShopTabs::OnDisable() {
    Leave(_current);
    for (auto& preview : previews)
        if (preview) preview->SetActive(false);
}

void SkinShopTabs::Update() {
    if (_blend >= 1.0f) return;
    // With a `blendTime` of 0.35, a frame of 0.07 seconds adds 0.2; a time of zero or less
    // finishes at once and avoids the division. `_blend` itself stays linear, and only the value
    // handed on is eased: 0.25 becomes about 0.156.
    _blend = blendTime > 0 ? std::min(1.0f, _blend + engine::Time::unscaledDeltaTime() / blendTime) : 1.0f;
    // Ease in and out.
    SetBlend(_blend * _blend * (3.0f - 2.0f * _blend));
}

void SkinShopTabs::SetBlend(float t) {
    if (GameObject* preview = At(previews, _current)) {
        if (auto* carousel = preview->GetComponent<CharacterScroller>()) carousel->selectionCharacter = t;
        if (auto* trail = preview->GetComponent<CharacterScrollerTrail>()) trail->selectionCharacter = t;
    }
    if (GameObject* tab = At(tabs, _current))
        if (auto* sky = tab->GetComponent<CharacterScrollerSky>()) sky->selectionCharacter = t;
}

}  // namespace com::quivo::game
