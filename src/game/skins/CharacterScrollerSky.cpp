/*
 * Browses skies by previewing them on the running level and maps the previewed index to a set of
 * shop buttons. Stepping changes currentCharacterIndex and asks LevelThemeManager for a preview,
 * while SelectCharacter stores the choice through the same manager. Update reapplies the camera
 * blend and the buttons every frame, so changes in coins or ownership show up without events.
 * tryCharacterId and tryCharacterLevel carry a trial across closing and reopening: Exit puts the
 * tried sky back on the level, and OnEnable drops it once the progress index differs.
 */
#include "game/skins/CharacterScrollerSky.h"

#include "engine/prefs/PlayerPrefs.h"
#include "engine/reflect/TypeRegistry.h"
#include "engine/scene/GameObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "game/ball/MovingBall.h"
#include "game/camera/SmoothFollowCamera.h"
#include "game/economy/CoinManager.h"
#include "game/flow/GameManager.h"
#include "game/flow/LevelManager.h"
#include "game/presentation/LevelThemeManager.h"
#include "game/presentation/SoundManager.h"
#include "game/services/AppMetrica.h"
#include "game/skins/CharacterSky.h"

namespace com::quivo::game {

using engine::GameObject;

CIRRUS_REFLECT(CharacterScrollerSky) {
    t.Field("backButton", &CharacterScrollerSky::backButton)
        .Field("unlockButton", &CharacterScrollerSky::unlockButton)
        .Field("selectButon", &CharacterScrollerSky::selectButon)
        .Field("selectedButon", &CharacterScrollerSky::selectedButon)
        .Field("tryButon", &CharacterScrollerSky::tryButon)
        .Field("tryAdsButon", &CharacterScrollerSky::tryAdsButon)
        .Field("unlockCoinText", &CharacterScrollerSky::unlockCoinText)
        .Field("selectionCharacter", &CharacterScrollerSky::selectionCharacter)
        .Method("NextCharacter", &CharacterScrollerSky::NextCharacter)
        .Method("PrevCharacter", &CharacterScrollerSky::PrevCharacter)
        .Method("UnlockCharacter", &CharacterScrollerSky::UnlockCharacter)
        .Method("SelectCharacter", &CharacterScrollerSky::SelectCharacter)
        .Method("TryCharacter", &CharacterScrollerSky::TryCharacter)
        .Method("TryCharacterAds", &CharacterScrollerSky::TryCharacterAds)
        .Method("Exit", &CharacterScrollerSky::Exit)
        .Method("ButtonStatus", &CharacterScrollerSky::ButtonStatus);
}

namespace {

LevelThemeManager* Themes() { return LevelThemeManager::Instance(); }
int CurrentSky() { return Themes() ? Themes()->levelThemeSkyHDRCurrrent() : 0; }
int ProgressIndex() { return LevelManager::Instance() ? LevelManager::Instance()->levelId() : 0; }
int Coins() { return CoinManager::Instance() ? CoinManager::Instance()->coins() : 0; }

// Compares before switching because ButtonStatus comes through here every frame; an unset
// reference is skipped.
void Show(const engine::Ref<GameObject>& go, bool on) {
    if (go && go->activeSelf() != on) go->SetActive(on);
}

void Enable(const engine::Ref<GameObject>& go, bool on) {
    if (!go) return;
    if (auto* button = go->GetComponent<engine::Button>()) button->interactable(on);
}

void PlayUnlock() {
    if (SoundManager* sound = SoundManager::Instance()) sound->PlaySound(sound->unlock, false, true, 1.0f);
}

}  // namespace

// Null without a theme manager or when the index lies outside the sky list, so callers must check
// the result.
CharacterSky* CharacterScrollerSky::Previewed() {
    if (!Themes()) return nullptr;
    const auto& skies = Themes()->characterSkies();
    return currentCharacterIndex >= 0 && currentCharacterIndex < static_cast<int>(skies.size())
               ? skies[static_cast<size_t>(currentCharacterIndex)]
               : nullptr;
}

void CharacterScrollerSky::Camera(float t) {
    GameManager* game = GameManager::Instance();
    if (game && game->movingBall && game->movingBall->smoothFollowCamera)
        game->movingBall->smoothFollowCamera->SelectionCharacter(t, true, false);
}

void CharacterScrollerSky::Start() {
    currentCharacterIndex = CurrentSky();
    ButtonStatus();
}

// The browsed index and the trial survive reopening at the same progress. A sky tried at index 7
// is still previewed on reopening at 7; at 8 the ids differ, the trial is cleared and the saved
// sky becomes the index.
void CharacterScrollerSky::OnEnable() {
    if (ProgressIndex() != tryCharacterLevel) {
        tryCharacterId = -1;
        currentCharacterIndex = CurrentSky();
    }
    Camera(0.0f);
    ButtonStatus();
}

void CharacterScrollerSky::Update() {
    Camera(selectionCharacter);
    ButtonStatus();
}

void CharacterScrollerSky::OnDisable() {
    // Returns the camera to its play pose on an ordinary close, but leaves other objects alone
    // while the application shuts down.
    if (!quitting) Camera(0.0f);
}

// Of selected, select and unlock, exactly one is shown: selected for the saved sky, select for
// another owned one, unlock for a locked one. A null preview counts as owned, so no price is read
// from it. The video trial is offered for a locked sky unless that sky is already being tried.
void CharacterScrollerSky::ButtonStatus() {
    const bool current = currentCharacterIndex == CurrentSky();
    CharacterSky* sky = Previewed();
    const bool owned = !sky || sky->IsUnlocked();
    Show(selectedButon, current);
    Show(selectButon, !current && owned);
    Enable(selectButon, true);
    Show(unlockButton, !current && !owned);
    Show(tryButon, false);
    Show(tryAdsButon, !current && !owned && currentCharacterIndex != tryCharacterId);
    if (!current && !owned && sky) {
        if (unlockCoinText) {
            std::string price = std::to_string(sky->price);
            // Runs every frame, so the text is written when the price differs from what is shown.
            if (unlockCoinText->text() != price) unlockCoinText->text(price);
        }
        // Rechecked each frame: the button becomes usable as soon as the balance reaches the
        // price, equality included.
        Enable(unlockButton, Coins() >= sky->price);
    }
}

void CharacterScrollerSky::NextCharacter() {
    const int count = Themes() ? Themes()->skyCount() : 0;
    if (count <= 1) return;
    // Wraps to 1, which keeps sky 0 out of the row. With 4 skies the steps go 1, 2, 3, 1; from 0
    // the next is 1.
    currentCharacterIndex = currentCharacterIndex + 1 >= count ? 1 : currentCharacterIndex + 1;
    Themes()->levelThemeSkyHDRSelect(currentCharacterIndex);
    ButtonStatus();
}

void CharacterScrollerSky::PrevCharacter() {
    const int count = Themes() ? Themes()->skyCount() : 0;
    if (count <= 1) return;
    // The mirror of NextCharacter: with 4 skies, both 1 and 0 step back to 3. The count check
    // above guarantees that index 1 exists.
    currentCharacterIndex = currentCharacterIndex - 1 < 1 ? count - 1 : currentCharacterIndex - 1;
    Themes()->levelThemeSkyHDRSelect(currentCharacterIndex);
    ButtonStatus();
}

void CharacterScrollerSky::UnlockCharacter() {
    CharacterSky* sky = Previewed();
    CoinManager* wallet = CoinManager::Instance();
    // The button is off while the coins are short; a tap that slips through buys nothing.
    if (!sky || !wallet || wallet->coins() < sky->price) return;
    {
        // The inner scope ends the batch before the coin display, sound and report run.
        engine::PlayerPrefs::Batch batch;  // the sky and its price reach the disk together
        sky->Unlock();
        wallet->AddCoins(-sky->price);
    }
    if (GameManager* game = GameManager::Instance()) game->CoinsAddManegerOrUI(-sky->price, true, true);
    PlayUnlock();
    if (AppMetrica* metrica = AppMetrica::Instance())
        metrica->LogUnlockAchivement(sky->characterName, "world", "unlock_currency");
    // Selecting comes after the unlock, so the bought sky is saved as the current one and a
    // running trial ends.
    SelectCharacter();
}

// Saves the previewed sky and clears the trial, so a later Exit goes back to this sky instead of a
// tried one.
void CharacterScrollerSky::SelectCharacter() {
    if (Themes()) Themes()->levelThemeSkyHDRCurrrent(currentCharacterIndex);
    ButtonStatus();
    tryCharacterId = -1;
}

// Shared by both trial paths; tryType just labels the report. The sky is previewed, not saved, so
// CurrentSky keeps its value.
void CharacterScrollerSky::Try(const char* tryType) {
    PlayUnlock();
    ButtonStatus();
    if (CharacterSky* sky = Previewed())
        if (AppMetrica* metrica = AppMetrica::Instance())
            metrica->TryAchivement(sky->characterName, "world", tryType);
    if (Themes()) Themes()->levelThemeSkyHDRSelect(currentCharacterIndex);
    // Exit reads this id to restore the tried sky, and OnEnable compares the stored progress to
    // decide whether the trial still holds.
    tryCharacterId = currentCharacterIndex;
    tryCharacterLevel = ProgressIndex();
}

void CharacterScrollerSky::TryCharacterAds() { Try("World_try_ads"); }

void CharacterScrollerSky::TryCharacter() {
    if (CharacterSky* sky = Previewed()) sky->Try();
    Try("World_try_tree");
}

// Discards skies that were merely browsed: the level gets the tried sky back if there is one,
// otherwise the saved sky.
void CharacterScrollerSky::Exit() {
    if (tryCharacterId < 0) {
        currentCharacterIndex = CurrentSky();
    } else {
        currentCharacterIndex = tryCharacterId;
    }
    if (Themes()) Themes()->levelThemeSkyHDRSelect(currentCharacterIndex);
    ButtonStatus();
}

}  // namespace com::quivo::game
