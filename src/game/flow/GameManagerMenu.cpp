// GameManager: menu changes as far as play needs them (the start of an attempt, pause and
// resume), the skip button, the praise and info banners.
//
// The screens themselves (menu clips, layouts, the complete screen's blocks, rate-us and the
// extra-level chooser) come with the menu router: it listens to MenuChanged and reads uiID.
#include <algorithm>

#include "engine/core/Log.h"
#include "engine/runtime/Time.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Transform.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/economy/CoinManager.h"
#include "game/economy/KeyManager.h"
#include "game/flow/GameManager.h"
#include "game/flow/LevelManager.h"
#include "game/presentation/LevelThemeManager.h"
#include "game/presentation/SoundManager.h"
#include "game/services/AppMetrica.h"
#include "game/skins/Character.h"
#include "game/skins/CharacterSky.h"
#include "game/skins/CharacterManager.h"

namespace com::quivo::game {

namespace {

// "+N" (built by appending: GCC 12 warns falsely on "+" + std::to_string).
std::string Plus(int n) {
    std::string s = std::to_string(n);
    s.insert(s.begin(), '+');
    return s;
}

std::string SkinName(engine::GameObject* skin) {
    if (!skin) return "";
    if (auto* character = skin->GetComponent<Character>()) return character->characterName;
    return skin->name();
}

// The panel's first child's first child holds the alternatives.
engine::Transform* Alternatives(engine::GameObject* panel) {
    if (!panel || panel->transform()->childCount() == 0) return nullptr;
    engine::Transform* first = panel->transform()->GetChild(0);
    return first->childCount() > 0 ? first->GetChild(0) : nullptr;
}

void Replay(engine::GameObject* panel) {
    // Hidden and shown again, so its appear animation restarts.
    panel->SetActive(false);
    panel->SetActive(true);
}

void ShowAlternative(engine::GameObject* panel, int id) {
    if (!panel) return;
    if (engine::Transform* alternatives = Alternatives(panel))
        for (int i = 0; i < alternatives->childCount(); ++i)
            alternatives->GetChild(i)->gameObject()->SetActive(i == id);
    Replay(panel);
}

}  // namespace

void GameManager::RedrawCoins() {
    if (coinText) coinText->text(std::to_string(coins));
}

void GameManager::StartAttempt(bool replay) {
    levelTimeStart = true;
    levelTime = 0.0f;
    LevelManager* levels = LevelManager::Instance();
    CoinManager* wallet = CoinManager::Instance();
    levelDatas = LevelDatas{};
    levelDatas.level_number = levelId() + 1;
    levelDatas.level_type = LevelTypeName(levelType);
    levelDatas.level_count = levels ? levels->levelCount() : 0;
    levelDatas.level_loop = levels ? levels->loopCount() : 0;
    levelDatas.level_random = false;
    levelDatas.level_replay = replay;
    if (LevelThemeManager* themes = LevelThemeManager::Instance())
        if (Character* sky = themes->currentSky()) levelDatas.level_world = sky->characterName;
    levelDatas.level_trail = SkinName(CharacterManager::currentTrail.get());
    levelDatas.level_ball = SkinName(CharacterManager::currentCharacter.get());
    levelDatas.level_camera = std::to_string(cameraRotationType);
    levelDatas.level_health_total = healthFirst;
    levelDatas.level_coin_total = wallet ? wallet->coins() : 0;
    attemptStarted = true;
    if (AppMetrica* metrica = AppMetrica::Instance()) metrica->LogLevelStart(levelDatas);
}

void GameManager::SetMenuUI(int id) {
    int cur = uiID;
    if (id == cur) return;
    bool fromRequest = false;
    bool replay = false;
    if (id == 21 || id == 22 || id == 23) {
        replay = id == 22 ? attemptStarted : id == 23 ? (attemptStarted && levelDatas.level_replay) : false;
        fromRequest = true;
        cur = 0;
        id = 2;
    }
    int next = id;
    if (cur == 0 && (id == 1 || id == 2)) {
        if (!fromRequest) {
            if (CoinManager* wallet = CoinManager::Instance()) coins = wallet->coins();
            RedrawCoins();
        }
        StartAttempt(replay);
    } else if ((cur == 1 || cur == 2) && id == 5) {
        next = _keysCurrent >= 3 ? 55 : 5;
    } else if ((cur == 5 || cur == 10) && id == 0) {
        if (CoinManager* wallet = CoinManager::Instance()) coins = wallet->coins();
        RedrawCoins();
    } else if ((cur == 1 || cur == 2) && id == 3) {
        // Pausing is a menu change: the state stays Play while time stands still.
        engine::Time::timeScale(0.0f);
        if (SoundManager* sound = SoundManager::Instance()) sound->pause(true);
        levelTimeStart = false;
    } else if (cur == 3 && id == 2) {
        engine::Time::timeScale(1.0f);
        if (SoundManager* sound = SoundManager::Instance()) sound->pause(false);
        levelTimeStart = true;
    }
    if (customUI) customUI->SetActive(false);
    uiID = next;
    MenuChanged.Raise(uiID);
}

void GameManager::skipLevelMenuActive(bool v) {
    if (level && (levelType == LevelType::BONUS || levelType == LevelType::SUPER_BONUS ||
                  levelType == LevelType::RACE || levelType == LevelType::PORTAL)) {
        if (skipLevelUI) skipLevelUI->SetActive(false);
        if (skipLevelChallengeUI) skipLevelChallengeUI->SetActive(false);
        return;
    }
    const bool challengeButton = static_cast<int>(levelType) >= static_cast<int>(LevelType::SUPER_BONUS);
    engine::Ref<engine::GameObject>& chosen = challengeButton ? skipLevelChallengeUI : skipLevelUI;
    engine::Ref<engine::GameObject>& other = challengeButton ? skipLevelUI : skipLevelChallengeUI;
    if (other) other->SetActive(false);
    if (chosen) chosen->SetActive(v);
    skipLevelActive = v;
}

void GameManager::CheckUIButtons(bool start) {
    if (!start) return;
    const bool keys = levelType == LevelType::NORMAL || levelType == LevelType::EX_LEVEL;
    const bool collected = keys || levelType == LevelType::BONUS || levelType == LevelType::SUPER_BONUS;
    engine::GameObject* keyCounter =
        keysUI && keysUI->transform()->childCount() > 0 ? keysUI->transform()->GetChild(0)->gameObject() : nullptr;
    if (keyCounter) keyCounter->SetActive(keys);
    if (coinCollectedText)
        if (engine::Transform* parent = coinCollectedText->transform()->parent()) parent->gameObject()->SetActive(collected);
    if (keyCounter)
        for (engine::Image* image : keyCounter->GetComponentsInChildren<engine::Image>(true)) image->color.a = 1.0f;
}

void GameManager::ShowExelentMenuUI(int id) { ShowAlternative(exelentMenuUI.get(), id); }

void GameManager::ShowInfoMenuUI(int id) { ShowAlternative(infoMenuUI.get(), id); }

void GameManager::ShowCoinInfoMenuUI(int coin) {
    engine::GameObject* panel = coinInfoMenuUI.get();
    if (!panel) return;
    if (engine::Transform* holder = Alternatives(panel); holder && holder->childCount() > 0) {
        engine::GameObject* label = holder->GetChild(0)->gameObject();
        if (auto* text = label->GetComponent<engine::Text>()) text->text(Plus(coin));
        label->SetActive(true);
    }
    Replay(panel);
}

void GameManager::ShowExelentMenuUIWait(int coin) {
    exelentMenuUICoin += coin;
    StopCoroutine(exelentMenuRoutine);
    exelentMenuRoutine = StartCoroutine(ExelentMenuRoutine());
}

engine::Routine GameManager::ExelentMenuRoutine() {
    co_await engine::WaitForSeconds(0.75f);
    const int sum = exelentMenuUICoin;
    const int praise = sum > 70 ? 3 : sum > 40 ? 2 : sum > 30 ? 1 : sum > 10 ? 0 : -1;
    if (praise >= 0) ShowExelentMenuUI(praise);
    ShowCoinInfoMenuUI(sum);
    exelentMenuUICoin = 0;
}

}  // namespace com::quivo::game
