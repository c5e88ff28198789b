// GameManager: the menu router. SetMenuUI(id) plays the interface's transition clips, switches
// the screens by menu id (MenuId.h), pauses and resumes time and sound, and opens the
// bookkeeping of a new level attempt (LevelDatas, analytics, adverts).
//
// The clips move and fade screens (alpha, position, scale) and never switch objects on or
// off; the router does that. So besides the four layouts, each clip transition switches on
// the screen it leads to (the in-level screen at a level start, the complete screen at the
// finish) and the return from the complete screen applies the start menu's switches.
#include "engine/anim/Animation.h"
#include "engine/core/Log.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Transform.h"
#include "engine/time/Time.h"
#include "game/economy/CoinManager.h"
#include "game/flow/GameManager.h"
#include "game/flow/LevelManager.h"
#include "game/flow/MenuId.h"
#include "game/presentation/LevelThemeManager.h"
#include "game/presentation/SoundManager.h"
#include "game/services/AppMetrica.h"
#include "game/services/ApplovinController.h"
#include "game/skins/Character.h"
#include "game/skins/CharacterManager.h"
#include "game/skins/CharacterSky.h"

namespace com::quivo::game {

namespace {

void Show(const engine::Ref<engine::GameObject>& go, bool visible) {
    if (go) go->SetActive(visible);
}

engine::GameObject* Child(const engine::Ref<engine::GameObject>& parent, int i) {
    if (!parent || i < 0 || i >= parent->transform()->childCount()) return nullptr;
    return parent->transform()->GetChild(i)->gameObject();
}

void ShowChild(const engine::Ref<engine::GameObject>& parent, int i, bool visible) {
    if (engine::GameObject* child = Child(parent, i)) child->SetActive(visible);
}

std::string SkinName(engine::GameObject* skin) {
    if (!skin) return "";
    if (auto* character = skin->GetComponent<Character>()) return character->characterName;
    return skin->name();
}

void PauseSound(bool paused) {
    if (SoundManager* sound = SoundManager::Instance()) sound->pause(paused);
}

// One row of the layouts table: -1 leaves the object as it is.
struct LayoutRow {
    int tapToPlay, main, gameBar, pause, continueMenu;
    int sound;        // 1 paused, 0 resumed, -1 untouched
    int timer;        // level timer runs: 1, stopped: 0, untouched: -1
    float timeScale;  // < 0: untouched
};

constexpr LayoutRow kMenuLayout{1, 1, 0, 0, 0, -1, -1, -1.0f};
constexpr LayoutRow kReadyLayout{1, 0, 1, 1, 0, 0, 1, 1.0f};
constexpr LayoutRow kPauseLayout{-1, 0, 1, 0, 1, 1, 0, 0.0f};
constexpr LayoutRow kResumeLayout{-1, 0, 1, 1, 0, 0, 1, 1.0f};

// The plain clip transitions: from one menu to another by playing one clip. The level start,
// the complete screen and the way back from it are code in SetMenuUI.
struct ClipTransition {
    int from, to;
    const char* clip;
};

constexpr ClipTransition kClipTransitions[] = {
    {MenuId::Start, MenuId::Skins, "Menu_03"},
    {MenuId::Skins, MenuId::Start, "Menu_04"},
    {MenuId::Start, MenuId::Settings, "Menu_05"},
    {MenuId::Settings, MenuId::Start, "Menu_06"},
    {MenuId::Start, MenuId::Levels, "Menu_07"},
    {MenuId::Levels, MenuId::Start, "Menu_08"},
    {MenuId::Start, MenuId::ExtraLevelChooser, "Menu_09"},
    {MenuId::ExtraLevelChooser, MenuId::Start, "Menu_10"},
    {MenuId::CompleteChestRoom, MenuId::Complete, "Menu_02_ChestRoom_02"},
};

const ClipTransition* FindClipTransition(int from, int to) {
    for (const ClipTransition& t : kClipTransitions)
        if (t.from == from && t.to == to) return &t;
    return nullptr;
}

bool IsInLevel(int id) { return id == MenuId::Ready || id == MenuId::Playing; }

}  // namespace

void GameManager::ApplyMenuLayout(MenuLayout layout) {
    const LayoutRow& row = layout == MenuLayout::Menu    ? kMenuLayout
                           : layout == MenuLayout::Ready ? kReadyLayout
                           : layout == MenuLayout::Pause ? kPauseLayout
                                                         : kResumeLayout;
    auto apply = [](const engine::Ref<engine::GameObject>& go, int v) {
        if (v >= 0) Show(go, v == 1);
    };
    Show(characterSelectionUI, false);
    apply(tapToPlayUI, row.tapToPlay);
    apply(mainUI, row.main);
    Show(coinsUI, true);
    Show(keysUI, true);
    apply(gameBarUI, row.gameBar);
    apply(pauseUI, row.pause);
    apply(continueUI, row.continueMenu);
    Show(completeUI, false);
    if (row.sound >= 0) PauseSound(row.sound == 1);
    if (row.timer >= 0) levelTimeStart = row.timer == 1;
    if (row.timeScale >= 0.0f) engine::Time::timeScale(row.timeScale);
    if (layout == MenuLayout::Pause) {
        Show(skipLevelUI, false);
        Show(skipLevelChallengeUI, false);
    } else if (layout == MenuLayout::Resume) {
        RestoreSkipButtons();
    }
}

void GameManager::RestoreSkipButtons() {
    const bool challengeButton = static_cast<int>(levelType) >= static_cast<int>(LevelType::SUPER_BONUS);
    Show(skipLevelChallengeUI, challengeButton && skipLevelActive);
    Show(skipLevelUI, !challengeButton && skipLevelActive);
}

void GameManager::RevealFirstLevels(int id) {
    const int index = levelId();
    if (index == 0) {
        // The very first level shows only what it needs: no extra buttons, no counters.
        for (int i = 2; i <= 4; ++i) ShowChild(mainUI, i, false);
        ShowChild(keysUI, 0, false);
        ShowChild(coinsUI, 0, false);
    } else if (index == 1 && id == MenuId::Complete) {
        ShowChild(keysUI, 0, false);
        ShowChild(coinsUI, 0, true);
    } else if (index == 1) {
        if (mainUI)
            for (int i = 0; i < mainUI->transform()->childCount(); ++i)
                if (i != 8) ShowChild(mainUI, i, true);
        ShowChild(keysUI, 0, true);
        ShowChild(coinsUI, 0, true);
    }
}

void GameManager::LeavePauseMenu() {
    // The pause menu stopped time and sound; every way out of it other than the Ready and
    // Resume layouts (home, restart) must bring them back, or the next level would start
    // frozen and silent. A freeze frame (level rebuild) restores time itself.
    PauseSound(false);
    if (!Restart_UI || !Restart_UI->activeSelf()) engine::Time::timeScale(1.0f);
}

void GameManager::ShowInLevelScreen(bool waitingForTap) {
    Show(gameBarUI, true);
    Show(pauseUI, true);
    Show(continueUI, false);
    // A rebuilt level waits for a tap at its start.
    if (waitingForTap) Show(tapToPlayUI, true);
}

void GameManager::StartAttempt(bool replay) {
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
    if (ApplovinController* ads = ApplovinController::Instance()) {
        ads->LevelStart();
        ads->LoadInterstitial(false);
        ads->LoadRewardedAd(false);
    }
}

void GameManager::StartLevelMenu(bool fromRequest, bool replay) {
    levelTimeStart = true;
    levelTime = 0.0f;
    ShowInLevelScreen(fromRequest);
    if (!fromRequest) {
        menuClips.Play(animationUI.get(), "Menu_01");
        if (CoinManager* wallet = CoinManager::Instance()) coins = wallet->coins();
        RedrawCoins();
    }
    StartAttempt(replay);
}

void GameManager::SetMenuUI(int id) {
    int cur = uiID;
    RevealFirstLevels(id);
    if (id == cur) return;

    bool fromRequest = false;
    bool replay = false;
    if (id == MenuId::RestartRequest || id == MenuId::ReplayRequest || id == MenuId::GiveUpRestartRequest) {
        if (cur == MenuId::Pause) LeavePauseMenu();
        if (id == MenuId::RestartRequest)
            menuClips.Play(animationUI.get(), "Menu_11");
        else
            menuClips.Snap(animationUI.get(), "Menu_01");
        replay = id == MenuId::ReplayRequest          ? attemptStarted
                 : id == MenuId::GiveUpRestartRequest ? (attemptStarted && levelDatas.level_replay)
                                                      : false;
        fromRequest = true;
        cur = MenuId::Start;
        id = MenuId::Playing;
    }

    int next = id;
    engine::Animation* clips = animationUI.get();
    if (const ClipTransition* transition = FindClipTransition(cur, id)) {
        menuClips.Play(clips, transition->clip);
    } else if (cur == MenuId::Start && IsInLevel(id)) {
        StartLevelMenu(fromRequest, replay);
    } else if (IsInLevel(cur) && id == MenuId::Complete) {
        Show(completeUI, true);
        const bool chestRoom = _keysCurrent >= 3;
        menuClips.Play(clips, chestRoom ? "Menu_02_ChestRoom_01" : "Menu_02");
        next = chestRoom ? MenuId::CompleteChestRoom : MenuId::Complete;
    } else if ((cur == MenuId::Complete || cur == MenuId::AfterComplete) && id == MenuId::Start) {
        if (CoinManager* wallet = CoinManager::Instance()) coins = wallet->coins();
        RedrawCoins();
        menuClips.Snap(clips, "Menu_04");
        // The snap gives the start menu's look; its switches are the Menu layout's.
        ApplyMenuLayout(MenuLayout::Menu);
        Show(customUI, false);
        uiID = MenuId::Start;
        MenuChanged.Raise(uiID);
        RateusMenuForce();
        return;
    } else if (IsInLevel(cur) && id == MenuId::Pause) {
        ApplyMenuLayout(MenuLayout::Pause);
    } else if (cur == MenuId::Ready && id != MenuId::Start) {
        // Stored only: the ready prompt stays as it is.
    } else if (cur == MenuId::Pause && id == MenuId::Playing) {
        ApplyMenuLayout(MenuLayout::Resume);
    } else if ((cur == MenuId::Playing || cur == MenuId::Pause) && id == MenuId::Ready) {
        ApplyMenuLayout(MenuLayout::Ready);
    } else if (id == MenuId::Start) {
        if (cur == MenuId::Pause) LeavePauseMenu();
        ApplyMenuLayout(MenuLayout::Menu);
        engine::Log::Error("FirstOpen");
    }

    Show(customUI, false);
    uiID = next;
    MenuChanged.Raise(uiID);
}

}  // namespace com::quivo::game
