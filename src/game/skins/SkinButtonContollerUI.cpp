/*
 * Supplies the ball side of the shared grid: catalogue, worn index and price come from
 * CharacterManager, while showing a choice is left to the carousel. In a draw among several balls
 * the base class calls MakeCurrent first, which stores the prize, then ShowHop for the passing
 * highlights and ShowPrize at the end. The managers are looked up again on every call, and a
 * missing one gives a fallback or no action.
 */
#include "game/skins/SkinButtonContollerUI.h"

#include "engine/reflect/TypeRegistry.h"
#include "engine/scene/GameObject.h"
#include "engine/ui/ScrollSnap.h"
#include "engine/ui/Text.h"
#include "game/flow/GameManager.h"
#include "game/skins/ButtonEnableDisable.h"
#include "game/skins/CharacterManager.h"
#include "game/skins/CharacterScroller.h"
#include "game/skins/CharacterUnlockManager.h"
#include "game/skins/SkinButtonUI.h"

namespace com::quivo::game {

CIRRUS_REFLECT(SkinButtonContollerUI) {
    t.Field("characterScroller", &SkinButtonContollerUI::characterScroller)
        .Field("pageView", &SkinButtonContollerUI::pageView)
        .Field("lockPanel", &SkinButtonContollerUI::lockPanel)
        .Field("unlockRandomBtn", &SkinButtonContollerUI::unlockRandomBtn)
        .Field("unlockRandomRewBtn", &SkinButtonContollerUI::unlockRandomRewBtn)
        .Field("coinText", &SkinButtonContollerUI::coinText)
        .Field("coinMin", &SkinButtonContollerUI::coinMin)
        .Field("content", &SkinButtonContollerUI::content)
        .Method("UnlockRandom", &SkinButtonContollerUI::UnlockRandom);
}

engine::GameObject* SkinButtonContollerUI::Catalogue() {
    CharacterManager* characters = CharacterManager::Instance();
    return characters ? characters->charactersPrefab.get() : nullptr;
}

int SkinButtonContollerUI::CurrentIndex() {
    CharacterManager* characters = CharacterManager::Instance();
    return characters ? characters->currentCharacterIndex() : 0;
}

int SkinButtonContollerUI::Price() {
    CharacterManager* characters = CharacterManager::Instance();
    // Without a manager the last known price stays in force.
    return characters ? characters->GetCharacterPrize() : coinMin;
}

void SkinButtonContollerUI::OnRefresh(bool) {
    // The ball the level-progress unlock works towards is earned there, not bought here.
    CharacterUnlockManager* unlock = CharacterUnlockManager::Instance();
    // Cell ids start at 0, so -1 matches none and every cell stays on offer.
    const int reserved = unlock ? unlock->currentSkinId() : -1;
    // This works both ways: when the reserved id changes, the cell hidden before comes back. The
    // grid's Candidates skips inactive cells, so hiding the ball also keeps it out of the random
    // draw.
    for (auto& b : skinButtons)
        if (b && b->gameObject()->activeSelf() != (b->id != reserved))
            b->gameObject()->SetActive(b->id != reserved);
}

void SkinButtonContollerUI::SetUpCell(SkinButtonUI& cell) { cell.Init(this, nullptr); }

void SkinButtonContollerUI::Choose(int id) {
    if (characterScroller) characterScroller->SetSelectCharacter(id, false);
}

void SkinButtonContollerUI::ChooseSingle(int id, bool) {
    if (characterScroller) characterScroller->SetSelectCharacterNow(id, false);
}

void SkinButtonContollerUI::MakeCurrent(int id) {
    if (CharacterManager* characters = CharacterManager::Instance()) characters->currentCharacterIndex(id);
}

void SkinButtonContollerUI::ShowHop(int id) {
    // Only a passing hop hands over true; the settled choices in this class pass false.
    if (characterScroller) characterScroller->SetSelectCharacterNow(id, true);
}

void SkinButtonContollerUI::ShowPrize(int id) {
    if (characterScroller) {
        // This also runs when the screen is disabled during the hops, because OnDisable ends the
        // animation through FinishAnimation.
        characterScroller->SetSelectCharacterNow(id, false);
    } else if (GameManager* game = GameManager::Instance()) {
        // The prize is already the stored ball; without a carousel the ball still wears it.
        game->SetBall(CharacterManager::currentCharacter.get());
    }
}

}  // namespace com::quivo::game
