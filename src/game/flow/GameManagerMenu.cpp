// GameManager: the small screen rules around the router — the skip-level button, the
// counters a level type shows, the skin-unlock stages of the complete screen, the rate-us
// prompt and the extra-level offer that may follow a completed level, and the developer
// panel's vibration pattern.
#include <string>

#include "engine/anim/Animation.h"
#include "engine/core/Log.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Transform.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/economy/RewardCoin.h"
#include "game/flow/ExtraLevelButtonUI.h"
#include "game/flow/GameManager.h"
#include "game/flow/LevelManager.h"
#include "game/flow/MenuId.h"
#include "game/presentation/VibrationManager.h"
#include "game/services/AppInfo.h"
#include "game/services/AppVersionManager.h"
#include "game/services/RateUsManager.h"
#include "game/skins/CharacterUnlockManager.h"

namespace com::quivo::game {

namespace {

// Null when the button is unset or carries no Animation.
engine::Animation* AppearClip(const engine::Ref<engine::GameObject>& button) {
    return button ? button->GetComponent<engine::Animation>() : nullptr;
}

// Types played without any skip button; skipLevelMenuActive hides both for them.
bool IsBonusLike(LevelType type) {
    return type == LevelType::BONUS || type == LevelType::SUPER_BONUS || type == LevelType::RACE ||
           type == LevelType::PORTAL;
}

}  // namespace

void GameManager::RedrawCoins() {
    if (coinText) coinText->text(std::to_string(coins));
}

// Shows or hides the skip button that suits the level type and keeps the other one off. Both clips
// are rewound first, so each starts from a known pose.
void GameManager::skipLevelMenuActive(bool v) {
    MenuClips::ResetToStart(AppearClip(skipLevelUI));
    MenuClips::ResetToStart(AppearClip(skipLevelChallengeUI));
    // This path returns before skipLevelActive is written, so the flag keeps its earlier value.
    // Before a level exists, the type is not considered and the normal path runs.
    if (level && IsBonusLike(levelType)) {
        if (skipLevelUI) skipLevelUI->SetActive(false);
        if (skipLevelChallengeUI) skipLevelChallengeUI->SetActive(false);
        return;
    }
    // Relies on the numeric order of LevelType: values from SUPER_BONUS upwards use the challenge
    // button and lower ones the plain button.
    const bool challengeButton = static_cast<int>(levelType) >= static_cast<int>(LevelType::SUPER_BONUS);
    engine::Ref<engine::GameObject>& chosen = challengeButton ? skipLevelChallengeUI : skipLevelUI;
    engine::Ref<engine::GameObject>& other = challengeButton ? skipLevelUI : skipLevelChallengeUI;
    if (other) other->SetActive(false);
    if (chosen) {
        // Read before SetActive changes it. A button that was already on jumps to its final pose,
        // which undoes the rewind above; one that was off and is now wanted slides in.
        const bool wasShown = chosen->activeSelf();
        chosen->SetActive(v);
        // Appearing slides in; a button already on screen just keeps its final pose.
        if (wasShown)
            MenuClips::JumpToEnd(AppearClip(chosen));
        else if (v)
            MenuClips::PlayAppear(AppearClip(chosen));
    }
    skipLevelActive = v;
}

// Acts only at the start of a level. Normal and EX_LEVEL show keys and coins, the two bonus types
// coins alone, and the remaining types neither.
void GameManager::CheckUIButtons(bool start) {
    if (!start) return;
    const bool keys = levelType == LevelType::NORMAL || levelType == LevelType::EX_LEVEL;
    const bool collected = keys || levelType == LevelType::BONUS || levelType == LevelType::SUPER_BONUS;
    engine::GameObject* keyCounter = keysUI && keysUI->transform()->childCount() > 0
                                         ? keysUI->transform()->GetChild(0)->gameObject()
                                         : nullptr;
    if (keyCounter) keyCounter->SetActive(keys);
    if (coinCollectedText)
        if (engine::Transform* parent = coinCollectedText->transform()->parent())
            parent->gameObject()->SetActive(collected);
    // Alpha is restored on inactive images too, so no part of the counter enters the level faded.
    if (keyCounter)
        for (engine::Image* image : keyCounter->GetComponentsInChildren<engine::Image>(true))
            image->color.a = 1.0f;
}

// Has two uses: without a reward it plays the clip for the current unlock stage, and with one it
// plays the clip that follows the stored stage. The running clip is stopped first in both.
void GameManager::SetUnlockSkinMenu(bool rewarded) {
    if (animationUI) animationUI->Stop();
    CharacterUnlockManager* unlock = CharacterUnlockManager::Instance();
    if (!unlock) return;
    engine::Animation* clips = animationUI.get();
    if (!rewarded) {
        static const char* const kStages[] = {"Menu_02_A", "Menu_02_B", "Menu_02_C", "Menu_02_D"};
        // Stages 0 to 3 index the clip names directly, so 2 plays "Menu_02_C". Stage 4 has no
        // clip, and any other value does nothing.
        const int stage = unlock->SkinUnlockMenuId();
        if (stage >= 0 && stage <= 3) menuClips.Play(clips, kStages[stage]);
        // Every ball of the unlock track is owned: an interstitial instead.
        else if (stage == 4 && UnlockSkinExit)
            UnlockSkinExit->ShowInterstitial();
        return;
    }
    // Kept in a local because the stored value is overwritten below. A stored 1 plays E, 2 plays F
    // and 3 plays G, and each leaves 3 behind; other values play nothing.
    const int stored = unlock->skinUnlockMenuId();
    engine::Log::Info("skinUnlockMenuId: " + std::to_string(stored));
    if (stored == 1) {
        menuClips.Play(clips, "Menu_02_E");
        unlock->skinUnlockMenuId(3);
    } else if (stored == 2 || stored == 3) {
        menuClips.Play(clips, stored == 2 ? "Menu_02_F" : "Menu_02_G");
        unlock->skinUnlockMenuId(3);
        // The returned stage is not needed here. The call comes after 3 has been stored, so it
        // works from the new value.
        unlock->SkinUnlockMenuId();
    }
}

void GameManager::SkinUnlock() {
    if (CharacterUnlockManager* unlock = CharacterUnlockManager::Instance()) unlock->SkinUnlock();
}

// Hiding touches the panel alone. Showing either opens the prompt or goes to the store page: with
// no rating yet and a show count of 3 the prompt still appears, and from 4 on the store opens
// instead.
void GameManager::RateUsMenu(bool show) {
    if (!show) {
        if (rateUs_UI) rateUs_UI->SetActive(false);
        return;
    }
    RateUsManager* rate = RateUsManager::Instance();
    if (!rate) return;
    if (rate->rateUs() != 0 || rate->rateUsShow() > 3) {
        // Rated already, or asked often enough: straight to the store page.
        if (AppInfo* info = AppInfo::Instance()) info->RateApp();
        engine::Log::Info("RateApp");
        return;
    }
    rate->RateUsShow();
    if (rateUs_UI) rateUs_UI->SetActive(true);
    engine::Log::Info("rateUs: " + std::to_string(rate->rateUs()));
    engine::Log::Info("rateUsShow: " + std::to_string(rate->rateUsShow()));
}

// One follow-up at most: when the rating prompt is due, the extra-level offer and update check
// wait for another time.
void GameManager::RateusMenuForce() {
    RateUsManager* rate = RateUsManager::Instance();
    if (rate && rate->rateUsShowReady())
        RateUsMenu(true);
    else
        CardsMenuShow();
}

// What may follow a completed normal level, in order of priority: an extra-level offer, then
// finishing a downloaded update, then announcing an available one. At most one of them is shown.
void GameManager::CardsMenuShow() {
    if (levelType != LevelType::NORMAL) return;
    LevelManager* levels = LevelManager::Instance();
    // Without a level manager this counts as no offer, so the update check below still runs.
    const LevelType offer = levels ? levels->currentCardLevelType() : LevelType::NORMAL;
    // Without a chooser on screen the offer is skipped: menu 9 would leave the start menu up
    // with nothing to pick, and the next tap would play the level behind it.
    if (offer != LevelType::NORMAL && !extraLevelButtonUI) {
        // There is no return here, so a skipped offer still lets the update check have its turn.
        engine::Log::Warning("No extra-level chooser in the scene: the offer is skipped");
    } else if (offer != LevelType::NORMAL) {
        uiID = MenuId::Start;
        SetMenuUI(MenuId::ExtraLevelChooser);
        if (ExtraLevelButtonUI* chooser = extraLevelButtonUI.get()) {
            // A type picked by the manager takes precedence over the offer, and its back button
            // stays. Panels count from 0, so type 3 goes to panel 2; with nothing picked the
            // offer's own type is converted the same way.
            const int picked = levels->GetCardExtraLevelType();
            if (picked > 0) {
                chooser->GoToPanelNow(picked - 1, false);
            } else {
                // BONUS and SUPER_BONUS offers come without a back button.
                const bool hideBack = offer == LevelType::BONUS || offer == LevelType::SUPER_BONUS;
                chooser->GoToPanelNow(static_cast<int>(offer) - 1, hideBack);
            }
        }
        return;
    }
    AppVersionManager* version = AppVersionManager::Instance();
    if (!version) return;
    // An update that is ready to finish comes before news of one that is merely available.
    if (version->updateCompleteFlexible)
        version->UpdateFlexibleComplete();
    else if (version->updateAvaibleAndroid)
        version->UpdateShowMenu(0);
}

// The type is advanced even when there is no label to show the new value.
void GameManager::VibrateTypeNext(engine::Text* text) {
    VibrationManager* vibration = VibrationManager::Instance();
    if (!vibration) return;
    const int type = vibration->VibrateTypeNext();
    if (text) text->text(std::to_string(type));
}

}  // namespace com::quivo::game
