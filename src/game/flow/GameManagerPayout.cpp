// GameManager: the completion payout and the coin counters that the level, the complete
// screen and its reward offers change.
//
// The complete screen (completeUI) is addressed by child index:
//   0/0, 0/1, 0/2   groups with two alternatives each (child 0 first, child 1 second)
//   0/1/1/0..2      three elements of group 0/1's second alternative
//   0/1/2           shown with the first layout and with ordinary levels of the second
//   0/2/1/0         title text, 0/2/1/3 medal row (four medals), 0/2/1/4 multiplier text
//   1               lower block (y = -625; child 0 shown or hidden)
//   4               side block (authored place, or (85, -305))
#include "engine/core/Log.h"
#include "engine/platform/Application.h"
#include "engine/prefs/PlayerPrefs.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Transform.h"
#include "engine/ui/Text.h"
#include "game/economy/ButtonCoinAnimUI.h"
#include "game/economy/CoinFly.h"
#include "game/economy/CoinManager.h"
#include "game/economy/KeyManager.h"
#include "game/economy/SlotMachine.h"
#include "game/flow/CoinText.h"
#include "game/flow/GameManager.h"
#include "game/ghost/GhostController.h"
#include "game/presentation/Localization.h"
#include "game/presentation/SoundManager.h"

namespace com::quivo::game {

namespace {

void Show(engine::GameObject* go, bool visible) {
    if (go) go->SetActive(visible);
}

engine::Text* TextOf(engine::GameObject* go) {
    if (!go) return nullptr;
    if (auto* text = go->GetComponent<engine::Text>()) return text;
    return go->GetComponentInChildren<engine::Text>(true);
}

// Payout titles in the player's language.
enum class Title { Collected, Earned };

std::string TitleText(Title title) {
    return Localization::Text(title == Title::Collected ? "payout_collected" : "payout_earned");
}

std::string RacePrizeTitle(int place) { return Localization::Format("race_prize", std::to_string(place)); }

// Prize by finishing place: 500 for the winner, 50 less per place down to 300, else 250.
int RacePrize(int place) { return place >= 1 && place <= 5 ? 550 - 50 * place : 250; }

}  // namespace

// Walks the child indexes down from completeUI and returns null at the first one that does not
// exist. The warning names the path as far as it got, and each such path is logged once: with 0/2
// absent, asking for {0, 2, 1, 3} and {0, 2, 1, 4} gives a single warning about 0/2. Callers pass
// the null on to Show, which ignores it, so a screen lacking a child still gets the rest of its
// layout.
engine::GameObject* GameManager::CompleteChild(std::initializer_list<int> path) {
    if (!completeUI) {
        if (missingCompleteChildren.insert("").second) engine::Log::Warning("No complete screen to lay out");
        return nullptr;
    }
    engine::Transform* t = completeUI->transform();
    std::string where;
    for (int i : path) {
        if (!where.empty()) where += '/';
        where += std::to_string(i);
        if (i < 0 || i >= t->childCount()) {
            if (missingCompleteChildren.insert(where).second)
                engine::Log::Warning(std::string("Complete screen has no child ").append(where));
            return nullptr;
        }
        t = t->GetChild(i);
    }
    return t->gameObject();
}

// Takes the index of the level just finished, so it has to run before the progress index advances.
// It also hides the medal row and the multiplier, which the payout switches back on for the level
// types that use them.
void GameManager::LayOutCompleteScreen(int index) {
    Show(CompleteChild({0, 1, 1, 0}), true);
    Show(CompleteChild({0, 1, 2}), false);
    engine::GameObject* lower = CompleteChild({1});
    if (lower) {
        engine::Vector3 p = lower->transform()->localPosition();
        lower->transform()->localPosition({p.x, -625.0f, p.z});
    }
    engine::GameObject* group2 = CompleteChild({0, 2});
    engine::GameObject* side = CompleteChild({4});
    // The authored places are read once, before the second layout first moves the side block.
    // Reading them on each call would record (85, -305) as the authored place, and the first
    // layout could no longer restore it.
    if (!ccp) {
        if (group2) ccp1 = group2->transform()->localPosition();
        if (side) ccp2 = side->transform()->localPosition();
        ccp = true;
    }
    engine::GameObject* lowerFirst = CompleteChild({1, 0});

    // Indexes start at 0, so NORMAL, BONUS and EX_LEVEL levels get the first layout from the
    // fourth level on. The other types take the second layout at any index.
    const bool firstLayout = index >= 3 && (levelType == LevelType::NORMAL || levelType == LevelType::BONUS ||
                                            levelType == LevelType::EX_LEVEL);
    if (firstLayout) {
        for (int g = 0; g < 3; ++g) {
            Show(CompleteChild({0, g, 0}), true);
            Show(CompleteChild({0, g, 1}), false);
        }
        Show(lowerFirst, true);
        Show(CompleteChild({0, 1, 2}), true);
        if (group2) group2->transform()->localPosition(ccp1);
        if (side) side->transform()->localPosition(ccp2);
    } else {
        for (int g = 0; g < 2; ++g) {
            Show(CompleteChild({0, g, 1}), true);
            Show(CompleteChild({0, g, 0}), false);
        }
        // A NORMAL level that gets here has an index below 3. BONUS and EX_LEVEL below 3, and RACE
        // and PORTAL at any index, are not plain. The payout shows 0/1/2 again for CHALLENGE and
        // SUPER_BONUS, so of the plain ones it stays hidden just for early NORMAL levels.
        const bool plain = levelType == LevelType::SUPER_BONUS || levelType == LevelType::CHALLENGE ||
                           (levelType == LevelType::NORMAL && index < 4);
        Show(CompleteChild({0, 1, 1, 1}), !plain);
        Show(CompleteChild({0, 1, 1, 2}), plain);
        Show(lowerFirst, !plain);
        Show(CompleteChild({0, 1, 2}), !plain);
        if (levelType == LevelType::NORMAL && index <= 3) Show(CompleteChild({0, 1, 1, 0}), false);
        Show(CompleteChild({0, 2, 1}), true);
        // Only x and y are replaced; the depth stays the authored one.
        if (side) side->transform()->localPosition({85.0f, -305.0f, ccp2.z});
    }
    Show(CompleteChild({0, 2, 1, 3}), false);
    Show(CompleteChild({0, 2, 1, 4}), false);
}

// The title is a child of 0/2/1, which the first layout hides, so switching it on here makes it
// visible only under the second layout.
void GameManager::SetCompleteTitle(const std::string& title) {
    engine::GameObject* go = CompleteChild({0, 2, 1, 0});
    if (!go) return;
    if (engine::Text* text = TextOf(go)) text->text(title);
    go->SetActive(true);
}

// Takes 0 to 3. The whole row is cleared first, so a medal left from an earlier finish cannot stay
// beside the new one.
void GameManager::ShowMedal(int medal) {
    engine::GameObject* row = CompleteChild({0, 2, 1, 3});
    if (!row) return;
    row->SetActive(true);
    for (int i = 0; i < 4; ++i) Show(CompleteChild({0, 2, 1, 3, i}), false);
    Show(CompleteChild({0, 2, 1, 3, medal}), true);
}

// Changes the texts alone; coinsCollected and the wallet are the caller's business.
void GameManager::RedrawCompleteCollected(int value) {
    for (auto& text : levelCompleteCollectedTexts)
        if (text) text->text(std::to_string(value));
}

// Each case below adjusts coinsCollected for its level type, then the limits are applied, and only
// then does the one final amount go to the texts, the slot machine, the wallet and the flying
// icons. A change to the amount placed after those steps would make them disagree.
void GameManager::SaveGameCompleteData() {
    // The advanced progress index, the coins and keys of the payout and the extra level's
    // status reach the disk in one save when this closes: a kill at any moment leaves the
    // player either before the level with nothing paid or after it with everything.
    engine::PlayerPrefs::Batch completion;
    skipLevelMenuActive(false);
    const int index = levelId();
    LayOutCompleteScreen(index);

    switch (levelType) {
        case LevelType::NORMAL:
            if (index <= 3) SetCompleteTitle(TitleText(Title::Collected));
            levelId(index + 1);
            break;
        case LevelType::SUPER_BONUS:
            SetCompleteTitle(TitleText(Title::Earned));
            // The wallet is left out here because the full multiplied amount is added to it
            // further down. With 40 coins and a multiplier of 3 the wallet gets 120 there; adding
            // the difference of 80 here as well would pay 200.
            SetCoinClaim(superBonusRewardMultiply, true, false);
            if (engine::GameObject* go = CompleteChild({0, 2, 1, 4})) {
                if (engine::Text* text = TextOf(go))
                    text->text(std::to_string(superBonusRewardMultiply) + "x");
                go->SetActive(true);
            }
            break;
        case LevelType::CHALLENGE:
            SetCompleteTitle(TitleText(Title::Earned));
            ShowMedal(0);
            Show(CompleteChild({0, 1, 2}), true);
            coinsCollected += 500;
            // Called here because the shared block after the switch leaves CHALLENGE out, so the
            // extra level is still completed exactly once.
            ExtraLevelComplete();
            break;
        case LevelType::RACE: {
            GhostController* race = level ? level->GetComponent<GhostController>() : nullptr;
            if (!race && level) race = level->GetComponentInChildren<GhostController>(true);
            // A race without its controller ranked nobody: it pays the prize below the
            // places instead of the winner's.
            if (!race) engine::Log::Error("Race level without a GhostController: paid without a place");
            // Place 0 stands for no ranking and pays 250 with the last medal and the general
            // title. Place 2 pays 550 - 100 = 450 with medal 1 and a prize title, while place 4
            // pays 350 with medal 3 and the general title.
            const int place = race ? race->ghostPositionMovingBall.ballPosition : 0;
            SetCompleteTitle(place >= 1 && place < 4 ? RacePrizeTitle(place) : TitleText(Title::Earned));
            coinsCollected += RacePrize(place);
            ShowMedal(place >= 1 && place <= 3 ? place - 1 : 3);
            break;
        }
        case LevelType::PORTAL:
            SetCompleteTitle(TitleText(Title::Earned));
            // Three portals and 20 coins pay 320. With neither portals nor coins the level pays
            // 50, set here before the general minimum of 10 could apply.
            coinsCollected += 100 * portalCollected;
            if (coinsCollected == 0) coinsCollected = 50;
            break;
        case LevelType::BONUS:
        case LevelType::EX_LEVEL:
            SetCompleteTitle(TitleText(Title::Earned));
            break;
    }
    if (levelType != LevelType::NORMAL && levelType != LevelType::CHALLENGE) {
        if (engine::GameObject* lower = CompleteChild({1})) {
            engine::Vector3 p = lower->transform()->localPosition();
            lower->transform()->localPosition({p.x, -625.0f, p.z});
        }
        Show(CompleteChild({0, 1, 2}), true);
        ExtraLevelComplete();
    }
    gamePause(false);
    gameState(GameState::Complete);

    CoinManager* wallet = CoinManager::Instance();
    // A negative amount is logged and pays nothing, as the minimum sits in the other branch: -5
    // becomes 0, while 0 and 4 both become 10.
    if (coinsCollected < 0) {
        engine::Log::Error(std::to_string(coins));
        engine::Log::Error(std::to_string(wallet ? wallet->coins() : 0));
        engine::Log::Error("anaaa");
        coinsCollected = 0;
    } else if (coinsCollected < 10) {
        coinsCollected = 10;
    }
    // Only the missing keys are added, so the stored count is never lowered: 3 held against 2
    // stored adds 1, and 2 against 3 adds none.
    if (KeyManager* keys = KeyManager::Instance(); keys && _keysCurrent > keys->keys())
        keys->AddKeys(_keysCurrent - keys->keys());
    RedrawCompleteCollected(coinsCollected);
    if (slotMachine) slotMachine->coinscollected = coinsCollected;
    if (wallet) wallet->AddCoins(coinsCollected);
    if (SoundManager* sound = SoundManager::Instance()) sound->PlaySound(sound->rewarded, false, true, 1.5f);

    // The complete screen opens after this; its icons fly when their panel is shown.
    if (completeUI) CoinFly::Split(completeUI.get(), coinsCollected);

    CloseAttempt("win");
    engine::Log::Info("level " + std::to_string(levelId()) +
                      " Time: " + std::to_string(static_cast<int>(levelTime)));
    completion.Commit();
}

// Three modes, none of which writes to the wallet. The skins flag wins over ui and ignores coin,
// rereading the balance after a purchase or similar change; ui moves the shown balance alone; with
// neither, the coin joins coinsCollected and waits for the payout.
void GameManager::CoinsAddManegerOrUI(int coin, bool ui, bool skins) {
    if (skins) {
        if (CoinManager* wallet = CoinManager::Instance()) coins = wallet->coins();
        RedrawCoins();
    } else if (ui) {
        coins += coin;
        RedrawCoins();
        if (SoundManager* sound = SoundManager::Instance()) sound->PlaySound(sound->score, false, true, 0.5f);
    } else if (_gameState != GameState::Complete) {
        // Coins touched after the finish are not counted.
        coinsCollected += coin;
        if (coinCollectedText) coinCollectedText->text(Plus(coinsCollected));
        ShowExelentMenuUIWait(coin);
    }
}

// Raises the shown balance and the wallet by the same amount, for coins that do not wait for the
// payout.
void GameManager::CoinsAddManegerAndUI(int coin) {
    coins += coin;
    RedrawCoins();
    if (CoinManager* wallet = CoinManager::Instance()) wallet->AddCoins(coin);
    if (SoundManager* sound = SoundManager::Instance()) sound->PlaySound(sound->score, false, true, 0.5f);
}

// Multiplies what was collected and keeps the result, so calls compound: 100 doubled is 200, and
// tripling after that gives 600.
void GameManager::SetCoinClaim(int multiply, bool showLevelCompleteCollectedTexts, bool addCoinManager) {
    const int claimed = multiply * coinsCollected;
    if (completeUI)
        for (ButtonCoinAnimUI* icon : completeUI->GetComponentsInChildren<ButtonCoinAnimUI>(true))
            icon->multiply = multiply;
    // Only the difference is added, which is right when the single amount has already been paid
    // in: 100 coins at 3 add 200, for 300 in total.
    if (addCoinManager)
        if (CoinManager* wallet = CoinManager::Instance()) wallet->AddCoins(claimed - coinsCollected);
    if (showLevelCompleteCollectedTexts) RedrawCompleteCollected(claimed);
    coinsCollected = claimed;
}

// Lowers the amount and its texts together without taking anything from the wallet. A later
// SetCoinClaim would multiply the lowered amount.
void GameManager::CoinsRemoveOnlyUI(int coin) {
    coinsCollected -= coin;
    RedrawCompleteCollected(coinsCollected);
}

// Counts down the slot machine's own copy, set at the payout, so coinsCollected and the texts keep
// their values.
void GameManager::CoinsRemoveClaimOnlyUI(int coin) {
    if (slotMachine) slotMachine->coinscollected -= coin;
}

}  // namespace com::quivo::game
