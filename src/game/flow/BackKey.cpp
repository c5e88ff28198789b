/*
 * Maps a back press to one step back, chosen from the menu GameManager shows. Update only detects
 * the key and Press does the work, so a button bound to Press behaves the same. The challenge list
 * is tested first because it has its own object and is not among the uiID cases.
 */
#include "game/flow/BackKey.h"

#include "engine/platform/Input.h"
#include "engine/reflect/TypeRegistry.h"
#include "game/flow/ExtraLevelButtonUI.h"
#include "game/flow/GameManager.h"
#include "game/flow/MenuId.h"

namespace com::quivo::game {

CIRRUS_REFLECT(BackKey) {
    t.Field("challengeList", &BackKey::challengeList).Method("Press", &BackKey::Press);
}

void BackKey::Update() {
    if (engine::Input::GetBackDown()) Press();
}

void BackKey::Press() {
    GameManager* game = GameManager::Instance();
    if (!game) return;
    // An open list uses up the whole press, so the menu underneath stays as it is.
    if (challengeList && challengeList->activeSelf()) {
        challengeList->SetActive(false);
        return;
    }
    switch (game->uiID) {
        case MenuId::Playing:
        case MenuId::Ready:
            // Ready pauses whatever the game state, while Playing pauses only in GameState::Play;
            // otherwise the press is ignored.
            if (game->gameState() == GameState::Play || game->uiID == MenuId::Ready)
                game->SetMenuUI(MenuId::Pause);
            break;
        case MenuId::Pause:
            game->SetMenuUI(MenuId::Playing);
            break;
        case MenuId::Skins:
        case MenuId::Settings:
        case MenuId::Levels:
            game->SetMenuUI(MenuId::Start);
            break;
        case MenuId::ExtraLevelChooser: {
            ExtraLevelButtonUI* chooser = game->extraLevelButtonUI.get();
            // The key follows the visible back button: while that is hidden, the offer cannot be
            // declined with the key either.
            if (chooser && chooser->backButton && chooser->backButton->activeInHierarchy())
                game->SetMenuUI(MenuId::Start);
            break;
        }
        default:
            break;
    }
}

}  // namespace com::quivo::game
